#pragma once
// Builds a model from its recipe under a parent object: one object per recipe node (at its pivot,
// so a door or a ramp turns about its hinge), each drawn with one mesh of all its unnamed parts (a
// sub-mesh per material, so a whole car body is a handful of draws), an object of its own for each
// named part, and the recipe's wheel at each mount
// the caller gives (the vehicle's wheel model objects, which the vehicle turns and steers).
// Meshes are made once per recipe and shared by every copy.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Material.h"
#include "world/models/ModelRecipe.h"

namespace velmorin::models {

/// Materials to use in place of the recipe's own, by the recipe's material names (a person's
/// shirt and trousers from the outfit screen).
using MaterialOverrides = std::map<std::string, std::shared_ptr<engine::Material>>;

struct BuiltModel {
    engine::GameObject* root = nullptr;
    /// The recipe's nodes by id ("" the root).
    std::map<std::string, engine::GameObject*> nodes;
    /// Renderers made (nodes with parts, and one per wheel).
    int renderers = 0;
};

/// Builds recipe `name` as an object named `objectName` under `parent` (at its origin).
/// `wheelMounts` get one wheel each when the recipe has one. A recipe that cannot be read builds
/// an empty object (the problem is logged), so the caller's scene still works.
BuiltModel BuildModel(engine::Engine& e, const std::string& name, engine::GameObject& parent,
                      const std::vector<engine::GameObject*>& wheelMounts = {},
                      const std::string& objectName = "Model", const MaterialOverrides* materials = nullptr);

/// A prop of the scenery from its recipe: an object named `objectName` under `parent` at `at`
/// turned by `yaw` degrees, the model under it, and (when `solid`) a box collider around the
/// whole model, so cars stop at a house and bump a barrier.
engine::GameObject& BuildProp(engine::Engine& e, const std::string& name, engine::GameObject& parent,
                              const std::string& objectName, engine::Vec3 at, float yaw, bool solid = true,
                              const MaterialOverrides* materials = nullptr);

/// The child objects named FL, FR, RL and RR of `car`'s "Wheel Models" (the vehicle factory's mounts).
std::vector<engine::GameObject*> WheelMounts(engine::GameObject& car);

}  // namespace velmorin::models
