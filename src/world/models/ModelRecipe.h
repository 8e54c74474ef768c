#pragma once
// Model recipes: what a vehicle, person or prop is made of, as data (data/models/<name>.json).
// A recipe lists materials, nodes (the moving joints: doors, a ramp, limbs; each with a pivot) and
// parts (a shape with its size, place, turn and material, on a node). A vehicle recipe also has a
// wheel: the parts of one wheel, built at each of the vehicle's wheel mounts so the wheels turn and
// steer with the car.
//
//   {"name": "taxi",
//    "materials": {"paint": {"color": [1, 0.8, 0.1], "gloss": 0.6, "shared": "TaxiPaint"}, ...},
//    "nodes": [{"name": "DoorL", "parent": "", "pivot": [-0.9, 0.5, 0.9]},
//              {"name": "Knee", "id": "KneeL", "parent": "LegL", "pivot": [-0.1, 0.47, 0]}],
//    "parts": [{"shape": "bevelBox", "size": [1.8, 0.6, 4.2], "bevel": 0.08, "at": [0, 0.7, 0],
//               "material": "paint"},
//              {"shape": "extrude", "outline": [[-2, 0], [2, 0], [1.5, 0.6]], "depth": 1.7, "axis": "x", ...}],
//    "wheel": [{"shape": "tyre", "radius": 0.36, "width": 0.26, "material": "tyre"}]}
//
// Shapes: "box" / "bevelBox" (size, bevel), "cylinder" (radius, height, bevel, segments),
// "tyre" (radius, width, segments), "lathe" (profile of [radius, height] points, smooth),
// "extrude" (outline of [x, y] points, depth; "axis": "x" lays the outline's x along the model's
// length, for side profiles), "sphere" (radius). Every number is bounded; a bad field is reported as
// "<file>: <where>: <field>: <problem>" and that part is left out, so a broken recipe still builds.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace velmorin::models {

struct MaterialSpec {
    std::string name;
    engine::Color color{0.8f, 0.8f, 0.8f, 1.f};
    engine::Color emission{0.f, 0.f, 0.f, 1.f};
    std::string texture;
    float tile = 0;   ///< metres per texture tile in world space (0: the shape's own coordinates)
    float gloss = 0;  ///< 0..1
    /// A run-wide material name this one is (a paint the outfit screen changes); empty: the recipe's own.
    std::string shared;
};

struct NodeSpec {
    std::string name;    ///< the object's name (several nodes may share one: a knee on each leg)
    std::string id;      ///< how parts and other nodes name this one; the name unless given
    std::string parent;  ///< a node's id; empty: the model's root
    engine::Vec3 pivot{0.f};  ///< in the model's space
    engine::Vec3 rotate{0.f};  ///< Euler degrees
};

struct PartSpec {
    std::string shape;
    /// A named part is an object of its own under its node, drawn alone (a sleeve that takes the
    /// shirt's cloth, a hand that stays bare); unnamed parts are merged into their node's mesh.
    std::string name;
    std::string node;  ///< a node's id; empty: the model's root
    std::string material;
    engine::Vec3 at{0.f}, rotate{0.f};  ///< in the node's space (Euler degrees)
    engine::Vec3 size{1.f};
    float radius = 0.5f, height = 1, width = 0.3f, depth = 1, bevel = 0;
    int segments = 16;
    bool smooth = true;
    std::string axis;  ///< extrude: "" (outline in XY, depth along Z) or "x" (outline in ZY, depth along X)
    std::vector<engine::Vec2> points;  ///< lathe profile or extrude outline
};

struct Recipe {
    std::string name;
    std::vector<MaterialSpec> materials;
    std::vector<NodeSpec> nodes;
    std::vector<PartSpec> parts;
    std::vector<PartSpec> wheel;
    /// Problems found while reading (each also logged); the recipe holds what was good.
    std::vector<std::string> problems;
};

/// Reads a recipe from JSON text; `file` names it in messages.
Recipe ParseRecipe(const std::string& text, const std::string& file);
/// data/models/<name>.json, read once per run; a missing or unreadable file gives an empty recipe
/// with the problem logged.
const Recipe& LoadRecipe(const std::string& name);
/// The recipe names in data/models (file names without .json), sorted.
std::vector<std::string> RecipeNames();

}  // namespace velmorin::models
