#include "world/models/ModelBuilder.h"

#include <memory>

#include "platform/engine/Statics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Shapes.h"

namespace velmorin::models {

namespace {

using engine::Mat4;
using engine::Vec3;
namespace shapes = engine::shapes;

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
            b.SetTransform(place * Pose(p.at, p.rotate) * swap);
        }
        shapes::Extrude(b, p.points, p.depth);
    }
}

// Meshes and materials of one recipe, made on first use in a run.
struct Made {
    std::map<std::string, std::shared_ptr<const engine::Mesh>> nodeMeshes;  // "" for the root
    std::map<std::string, std::vector<std::string>> nodeMaterials;        // material names by slot
    std::shared_ptr<const engine::Mesh> wheelMesh;
    std::vector<std::string> wheelMaterials;
};

std::shared_ptr<const engine::Mesh> MeshOf(const std::vector<const PartSpec*>& parts, std::vector<std::string>& slots) {
    shapes::MeshBuilder b;
    for (const PartSpec* p : parts) {
        auto it = std::find(slots.begin(), slots.end(), p->material);
        if (it == slots.end()) it = slots.insert(slots.end(), p->material);
        b.SetSlot(static_cast<int>(it - slots.begin()));
        AddPart(b, *p, Mat4(1.f));
    }
    return b.empty() ? nullptr : b.Build();
}

const Made& MadeFor(const Recipe& r) {
    static engine::RunStatic<std::map<std::string, Made>> cache;
    auto& map = cache.Get();
    if (auto it = map.find(r.name); it != map.end()) return it->second;
    Made m;
    std::map<std::string, std::vector<const PartSpec*>> byNode;
    for (const PartSpec& p : r.parts) byNode[p.node].push_back(&p);
    for (auto& [node, parts] : byNode) m.nodeMeshes[node] = MeshOf(parts, m.nodeMaterials[node]);
    std::vector<const PartSpec*> wheel;
    for (const PartSpec& p : r.wheel) wheel.push_back(&p);
    if (!wheel.empty()) m.wheelMesh = MeshOf(wheel, m.wheelMaterials);
    return map.emplace(r.name, std::move(m)).first->second;
}

std::shared_ptr<engine::Material> MaterialOf(const Recipe& r, const std::string& name) {
    const MaterialSpec* look = nullptr;
    for (const MaterialSpec& m : r.materials)
        if (m.name == name) look = &m;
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
          const std::vector<std::string>& slots) {
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    renderer.mesh = mesh;
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (const std::string& s : slots) mats.push_back(MaterialOf(r, s));
    renderer.SetSharedMaterials(std::move(mats));
}

}  // namespace

BuiltModel BuildModel(engine::Engine& e, const std::string& name, engine::GameObject& parent,
                      const std::vector<engine::GameObject*>& wheelMounts, const std::string& objectName) {
    const Recipe& r = LoadRecipe(name);
    const Made& made = MadeFor(r);
    BuiltModel out;
    out.root = &e.CreateObject(objectName, &parent);
    out.nodes[""] = out.root;
    // Pivots are given in the model's space; each node sits at its pivot under its parent.
    std::map<std::string, Vec3> pivots{{"", Vec3(0.f)}};
    for (const NodeSpec& n : r.nodes) {
        engine::GameObject& o = e.CreateObject(n.name, out.nodes[n.parent]);
        o.transform().localPosition = n.pivot - pivots[n.parent];
        pivots[n.name] = n.pivot;
        o.transform().SetLocalEulerAngles(n.rotate);
        out.nodes[n.name] = &o;
    }
    for (const auto& [node, mesh] : made.nodeMeshes) {
        if (!mesh) continue;
        engine::GameObject* o = out.nodes[node];
        // Parts are placed in the model's space; a node's own pivot is taken back out.
        if (!node.empty()) {
            engine::GameObject& shape = e.CreateObject("Shape", o);
            shape.transform().localPosition = -pivots[node];
            o = &shape;
        }
        Draw(*o, r, mesh, made.nodeMaterials.at(node));
        ++out.renderers;
    }
    if (made.wheelMesh)
        for (engine::GameObject* mount : wheelMounts) {
            if (!mount) continue;
            engine::GameObject& w = e.CreateObject("Wheel", mount);
            // Right-hand wheels are the left ones turned about, so the hub faces out on both sides.
            if (mount->transform().localPosition.x > 0) w.transform().SetLocalEulerAngles({0, 180, 0});
            Draw(w, r, made.wheelMesh, made.wheelMaterials);
            ++out.renderers;
        }
    return out;
}

std::vector<engine::GameObject*> WheelMounts(engine::GameObject& car) {
    std::vector<engine::GameObject*> out;
    engine::Transform* models = car.transform().Find("Wheel Models");
    if (!models) return out;
    for (engine::GameObject* w : models->children()) out.push_back(w);
    return out;
}

}  // namespace velmorin::models
