/*
 * Turns a parsed recipe into engine objects: parts are grouped by node and name, each group is
 * baked into one mesh with a slot per material, and objects with renderers are laid out under the
 * caller's parent. The baked meshes are kept for the run under the recipe's name, while objects
 * and renderers are made anew for each build. BuildModel gets its recipe from LoadRecipe and
 * relies on what the parser settled: a node's parent stands before it, and a part's node exists.
 * BuildProp wraps BuildModel and measures the model for a collider before it moves the prop.
 */
#include "world/models/ModelBuilder.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/engine/Statics.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Shapes.h"
#include "world/models/VehicleLights.h"
#include "world/models/WheelEffects.h"

namespace velmorin::models {

namespace {

using engine::Mat4;
using engine::Vec3;
namespace shapes = engine::shapes;

// The right-hand factor acts first: a part turns about its own origin and is then moved to `at`.
// The other order would swing it about the model's origin.
Mat4 Pose(Vec3 at, Vec3 eulerDegrees) {
    return glm::translate(Mat4(1.f), at) * glm::mat4_cast(engine::EulerDegrees(eulerDegrees));
}

void AddPart(shapes::MeshBuilder& b, const PartSpec& p, const Mat4& place) {
    b.SetTransform(place * Pose(p.at, p.rotate));
    if (p.shape == "box") shapes::BevelBox(b, p.size, 0);
    else if (p.shape == "bevelBox") shapes::BevelBox(b, p.size, p.bevel);
    else if (p.shape == "cylinder") shapes::Cylinder(b, p.radius, p.height, p.segments, p.bevel);
    else if (p.shape == "tyre") shapes::Tyre(b, p.radius, p.width, p.segments);
    else if (p.shape == "lathe") shapes::Lathe(b, p.points, p.segments, p.smooth);
    else if (p.shape == "sphere") {
        std::vector<engine::Vec2> profile;
        // The profile is a half circle of (radius, height) points from the bottom pole to the top.
        // With 16 segments there are 8 rings and so 9 points, the fifth at full radius. The floor
        // of 3 matters for low counts: 4 segments would give 2 rings, which is just two cones set
        // base to base.
        const int rings = std::max(3, p.segments / 2);
        for (int i = 0; i <= rings; ++i) {
            const float a = 3.14159265f * (float(i) / rings - 0.5f);
            profile.push_back({p.radius * std::cos(a), p.radius * std::sin(a)});
        }
        shapes::Lathe(b, profile, p.segments, true);
    } else if (p.shape == "extrude") {
        if (p.axis == "x") {
            // The outline's x runs along the model's length (+Z), its y up; the depth is the width.
            const Mat4 swap(engine::Vec4(0, 0, 1, 0), engine::Vec4(0, 1, 0, 0), engine::Vec4(1, 0, 0, 0), engine::Vec4(0, 0, 0, 1));
            // This replaces the transform set at the top. The swap acts on the outline first,
            // taking (2, 1, 0.5) to (0.5, 1, 2), and the part's own rotation and place follow.
            b.SetTransform(place * Pose(p.at, p.rotate) * swap);
        }
        shapes::Extrude(b, p.points, p.depth);
    }
}

// Meshes and materials of one recipe, made on first use in a run. Every mesh is in the space of
// the node it hangs on (its pivot at the origin), so its renderer sits on the node itself.
struct Piece {
    std::string node, name;  // node id ("" the root); name "" for the node's merged parts
    std::shared_ptr<const engine::Mesh> mesh;
    std::vector<std::string> materials;  // material names by slot
};
struct Made {
    std::vector<Piece> pieces;
    std::shared_ptr<const engine::Mesh> wheelMesh;
    std::vector<std::string> wheelMaterials;
};

// Bakes the parts into one mesh, or gives null when they add no geometry. `slots` comes back with
// material names in order of first use, and Draw lists its materials in that same order: parts in
// paint, glass, paint get slots 0, 1, 0.
std::shared_ptr<const engine::Mesh> MeshOf(const std::vector<const PartSpec*>& parts, std::vector<std::string>& slots,
                                           const Mat4& place) {
    shapes::MeshBuilder b;
    for (const PartSpec* p : parts) {
        auto it = std::find(slots.begin(), slots.end(), p->material);
        if (it == slots.end()) it = slots.insert(slots.end(), p->material);
        b.SetSlot(static_cast<int>(it - slots.begin()));
        AddPart(b, *p, place);
    }
    return b.empty() ? nullptr : b.Build();
}

Vec3 PivotOf(const Recipe& r, const std::string& node) {
    for (const NodeSpec& n : r.nodes)
        if (n.id == node) return n.pivot;
    return Vec3(0.f);
}

const Made& MadeFor(const Recipe& r) {
    static engine::RunStatic<std::map<std::string, Made>> cache;
    auto& map = cache.Get();
    if (auto it = map.find(r.name); it != map.end()) return it->second;
    Made m;
    // Pieces in the order their first part is listed: a node's merged parts, then each named part.
    std::vector<std::pair<std::string, std::string>> keys;
    // This map sorts by key, so `keys` beside it keeps the recipe's order. Parts that share both
    // node and name end up in one mesh.
    std::map<std::pair<std::string, std::string>, std::vector<const PartSpec*>> byPiece;
    for (const PartSpec& p : r.parts) {
        const auto key = std::make_pair(p.node, p.name);
        if (!byPiece.count(key)) keys.push_back(key);
        byPiece[key].push_back(&p);
    }
    for (const auto& key : keys) {
        Piece piece{key.first, key.second, nullptr, {}};
        // Part places are given in the model's space; taking off the pivot puts the hinge at the
        // mesh's origin. A part at x = 1.2 on a node with its pivot at x = 1 is baked at x = 0.2.
        const Mat4 place = glm::translate(Mat4(1.f), -PivotOf(r, key.first));
        piece.mesh = MeshOf(byPiece[key], piece.materials, place);
        if (piece.mesh) m.pieces.push_back(std::move(piece));
    }
    std::vector<const PartSpec*> wheel;
    for (const PartSpec& p : r.wheel) wheel.push_back(&p);
    if (!wheel.empty()) m.wheelMesh = MeshOf(wheel, m.wheelMaterials, Mat4(1.f));
    return map.emplace(r.name, std::move(m)).first->second;
}

std::shared_ptr<engine::Material> MaterialOf(const Recipe& r, const std::string& name) {
    const MaterialSpec* look = nullptr;
    for (const MaterialSpec& m : r.materials)
        if (m.name == name) look = &m;
    // A name the recipe does not define, such as the empty one ParseRecipe leaves for an unknown
    // material, gets one common grey.
    if (!look) return engine::Materials::Define("Model/Grey", "Standard", [](engine::Material& m) { m.SetColor({0.7f, 0.7f, 0.7f, 1}); });
    const std::string id = look->shared.empty() ? "Model/" + r.name + "/" + look->name : look->shared;
    return engine::Materials::Define(id, "Standard", [look](engine::Material& m) {
        m.SetColor(look->color);
        if (look->emission.r + look->emission.g + look->emission.b > 0) m.SetEmissionColor(look->emission);
        if (!look->texture.empty()) m.SetMainTexture(look->texture);
        if (look->tile > 0) m.SetFloat(engine::kWorldTileProperty, look->tile);
        if (look->gloss > 0) m.SetFloat(engine::kGlossinessProperty, look->gloss);
    });
}

void Draw(engine::GameObject& o, const Recipe& r, const std::shared_ptr<const engine::Mesh>& mesh,
          const std::vector<std::string>& slots, const MaterialOverrides* overrides) {
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (const std::string& s : slots) {
        // The empty iterator is never compared, since `overrides` is tested first below. An
        // override that is present but null falls back to the recipe's own material.
        auto it = overrides ? overrides->find(s) : MaterialOverrides::const_iterator{};
        mats.push_back(overrides && it != overrides->end() && it->second ? it->second : MaterialOf(r, s));
    }
    renderer.SetSharedMaterials(std::move(mats));
}

}  // namespace

BuiltModel BuildModel(engine::Engine& e, const std::string& name, engine::GameObject& parent,
                      const std::vector<engine::GameObject*>& wheelMounts, const std::string& objectName,
                      const MaterialOverrides* materials) {
    // The model's components wake once it is whole.
    engine::Engine::BuildScope scope(e);
    const Recipe& r = LoadRecipe(name);
    const Made& made = MadeFor(r);
    BuiltModel out;
    out.root = &e.CreateObject(objectName, &parent);
    // Pivots are given in the model's space; each node sits at its pivot under its parent.
    std::map<std::string, engine::GameObject*> byId{{"", out.root}};
    std::map<std::string, Vec3> pivots{{"", Vec3(0.f)}};
    for (const NodeSpec& n : r.nodes) {
        // operator[] would add a null entry for an unknown parent. ParseRecipe keeps a node only
        // when its parent is listed earlier, so the parent object is already here.
        engine::GameObject& o = e.CreateObject(n.name, byId[n.parent]);
        // Both pivots are in the model's space, so their difference is the place under the parent:
        // (1, 1, 0.5) under a parent at (1, 1, 0) gives (0, 0, 0.5).
        o.transform().localPosition = n.pivot - pivots[n.parent];
        pivots[n.id] = n.pivot;
        o.transform().SetLocalEulerAngles(n.rotate);
        byId[n.id] = &o;
    }
    for (const Piece& piece : made.pieces) {
        engine::GameObject* o = byId[piece.node];
        if (!piece.name.empty()) o = &e.CreateObject(piece.name, o);
        Draw(*o, r, piece.mesh, piece.materials, materials);
        ++out.renderers;
    }
    out.nodes = std::move(byId);
    // Tail lights and beacons light up by themselves; head lamps when the scene switches them on.
    const bool lamps = std::any_of(r.materials.begin(), r.materials.end(), [](const MaterialSpec& m) {
        return m.name == "taillight" || m.name == "lightred" || m.name == "lightblue" || m.name == "headlight";
    });
    if (lamps) out.root->AddComponent<VehicleLights>();
    if (made.wheelMesh && !wheelMounts.empty()) {
        // Smoke, dust and spray from the rear wheels (those behind the middle).
        auto& fx = out.root->AddComponent<WheelEffects>();
        for (engine::GameObject* mount : wheelMounts)
            if (mount && mount->transform().localPosition.z < 0) fx.rearWheels.emplace_back(mount);
    }
    if (made.wheelMesh)
        for (engine::GameObject* mount : wheelMounts) {
            if (!mount) continue;
            engine::GameObject& w = e.CreateObject("Wheel", mount);
            // Right-hand wheels are the left ones turned about, so the hub faces out on both sides.
            if (mount->transform().localPosition.x > 0) w.transform().SetLocalEulerAngles({0, 180, 0});
            Draw(w, r, made.wheelMesh, made.wheelMaterials, materials);
            ++out.renderers;
        }
    return out;
}

engine::GameObject& BuildProp(engine::Engine& e, const std::string& name, engine::GameObject& parent,
                              const std::string& objectName, Vec3 at, float yaw, bool solid,
                              const MaterialOverrides* materials) {
    engine::Engine::BuildScope scope(e);
    engine::GameObject& o = e.CreateObject(objectName, &parent);
    const BuiltModel built = BuildModel(e, name, o, {}, "Model", materials);
    if (solid) {
        // The model's box in the prop's own space, before the prop is put in its place.
        engine::Bounds box;
        // The first renderer's box replaces the default one, which could otherwise stretch the
        // result to where the model does not reach. With no renderer there is no collider.
        bool any = false;
        const Mat4 toProp = o.transform().WorldToLocal();
        for (const engine::Renderer* r : built.root->GetComponentsInChildren<engine::Renderer>(true)) {
            const engine::Bounds b = r->bounds().Transformed(toProp);
            if (!any) box = b;
            box.Encapsulate(b.min());
            box.Encapsulate(b.max());
            any = true;
        }
        if (any) o.AddComponent<engine::BoxCollider>(box.extents * 2.f, box.center);
    }
    // The prop turns only after measuring because bounds are axis-aligned: a 4 by 2 m model
    // measured at a yaw of 45 degrees would get a box about 4.24 m square.
    o.transform().localPosition = at;
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    return o;
}

// Takes every child in its order without looking at names. A car without "Wheel Models" gives an
// empty list, and BuildModel then adds no wheels.
std::vector<engine::GameObject*> WheelMounts(engine::GameObject& car) {
    std::vector<engine::GameObject*> out;
    engine::Transform* models = car.transform().Find("Wheel Models");
    if (!models) return out;
    for (engine::GameObject* w : models->children()) out.push_back(w);
    return out;
}

}  // namespace velmorin::models
