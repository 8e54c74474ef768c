#include "world/Ground.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Mesh.h"
#include "world/Build.h"
#include "world/Kit.h"

namespace velmorin::world {

using engine::Mesh;

GameObject& BuildRoad(engine::Engine& e, const RoadLook& look, const Road& r, GameObject& parent, int id) {
    auto mat = r.surface == "dirt" ? look.dirt : r.surface == "bridge" ? look.bridge : look.asphalt;
    GameObject& road = Empty(e, "Road" + std::to_string(id), &parent);
    for (size_t i = 0; i + 1 < r.points.size(); ++i) {
        const Vec3 a = r.points[i], b = r.points[i + 1];
        const Vec3 d = b - a;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // Where two level stretches meet they overlap by half the width, so bends have no gaps; next
        // to a slope the slab stops at the joint, or its edge would stand up out of the slope.
        const auto level = [&](size_t k) { return std::abs(r.points[k + 1].y - r.points[k].y) < 0.01f; };
        const bool here = level(i);
        const float back = here && (i == 0 || level(i - 1)) ? r.width * 0.5f : 0.3f;
        const float ahead = here && (i + 2 == r.points.size() || level(i + 1)) ? r.width * 0.5f : 0.3f;
        const float len = glm::length(d) + back + ahead;
        const Vec3 dir = glm::normalize(d);
        GameObject& seg =
            Empty(e, "Segment" + std::to_string(i), &road, (a + b) * 0.5f + dir * ((ahead - back) * 0.5f));
        seg.transform().LookAt(seg.transform().position() + dir);
        seg.tag = "Road";
        GameObject& slab = Block(e, "Slab", &seg, {r.width, 0.3f, len}, mat, {0, -0.13f, 0});
        slab.tag = "Road";
        if (r.surface != "dirt")
            kit::Prop(e, "Line", Mesh::Box({0.25f, 0.02f, std::max(1.f, len - r.width)}), look.line,
                      {0, 0.03f, 0}, {}, &seg);
        if (r.surface == "bridge" || a.y > 1 || b.y > 1) {
            // Railings and piers where the road leaves the ground.
            // Railings stop short of the bends so they never cross the next stretch of road.
            const float railLen = glm::length(d) - r.width;
            if (railLen > 1.f)
                for (float x : {-0.5f, 0.5f})
                    Block(e, "Rail", &seg, {0.25f, 0.6f, railLen}, look.concrete,
                          {x * (r.width - 0.25f), 0.3f, 0});
            const int piers = std::max(1, static_cast<int>(flat / 18.f));
            for (int k = 0; k <= piers; ++k) {
                const Vec3 at = glm::mix(a, b, float(k) / float(piers));
                if (at.y < 1.f && r.surface != "bridge") continue;
                const float h = std::max(1.f, at.y + 1.f);
                kit::Prop(e, "Pier", Mesh::Box({1.2f, h, 1.2f}), look.concrete,
                          at - Vec3(0, h * 0.5f + 0.3f, 0), {}, &road);
            }
        }
    }
    // A round patch at each bend, so the corner reads as one road.
    for (size_t i = 1; i + 1 < r.points.size(); ++i)
        kit::Prop(e, "Bend", Mesh::Cylinder(r.width * 0.5f, 0.3f, 18), mat, r.points[i] + Vec3(0, -0.125f, 0),
                  {}, &road);
    return road;
}

GameObject& BuildHeightfield(engine::Engine& e, const std::string& name, int cells, float cell,
                             const std::vector<float>& heights, std::shared_ptr<engine::Material> m,
                             Vec3 corner, GameObject& parent) {
    GameObject& o = kit::Prop(e, name, Mesh::Terrain(cells, cells, {cell, cell}, heights), std::move(m),
                              corner, {}, &parent);
    const float side = cell * float(cells);
    o.AddComponent<engine::TerrainCollider>().SetHeights(cells + 1, cells + 1, heights, side, side);
    return o;
}

GameObject& BuildHill(engine::Engine& e, const Hill& h, GameObject& parent,
                      std::shared_ptr<engine::Material> m, int id) {
    const int n = 16;
    const float cell = 2 * h.radius / float(n);
    std::vector<float> heights(static_cast<size_t>((n + 1) * (n + 1)));
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float dx = float(x) * cell - h.radius, dz = float(z) * cell - h.radius;
            const float t = std::max(0.f, 1.f - (dx * dx + dz * dz) / (h.radius * h.radius));
            heights[static_cast<size_t>(z * (n + 1) + x)] = h.height * t * t * (3 - 2 * t);
        }
    return BuildHeightfield(e, "Hill" + std::to_string(id), n, cell, heights, std::move(m),
                            {h.x - h.radius, -0.05f, h.z - h.radius}, parent);
}

GameObject& BuildVolume(engine::Engine& e, const std::string& name, const std::string& sheetName,
                        const Box& b, float sheetY, float sheetThickness, std::shared_ptr<engine::Material> m,
                        GameObject& parent) {
    GameObject& v = Trigger(e, name, &parent, b.size, b.position);
    kit::Prop(e, sheetName, Mesh::Box({b.size.x, sheetThickness, b.size.z}), std::move(m), {0, sheetY, 0}, {},
              &v);
    return v;
}

}  // namespace velmorin::world
