#include "world/Ground.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/Shapes.h"
#include "platform/engine/Statics.h"
#include "world/Build.h"
#include "world/Kit.h"

namespace velmorin::world {

using engine::Mat4;
using engine::Mesh;

namespace {

bool Asphalt(const Road& r) { return r.surface != "dirt" && r.surface != "gravel" && r.surface != "bridge"; }

/// Stretch `i` of `r` gets its kerbs and lines from RoadEdges: asphalt, level and on the ground.
bool Painted(const RoadLook& look, const Road& r, size_t i) {
    const Vec3 a = r.points[i], b = r.points[i + 1];
    return look.kerb && Asphalt(r) && std::abs(b.y - a.y) < 0.01f && a.y < 1.f;
}

}  // namespace

GameObject& BuildRoad(engine::Engine& e, const RoadLook& look, const Road& r, GameObject& parent, int id) {
    auto mat = r.surface == "dirt"     ? look.dirt
               : r.surface == "gravel" ? (look.gravel ? look.gravel : look.dirt)
               : r.surface == "bridge" ? look.bridge
                                       : look.asphalt;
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
        if (r.surface != "dirt" && r.surface != "gravel" && !Painted(look, r, i))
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

namespace {

/// Whether the point (x, z) at height `y` lies on a road's surface grown by `margin`: a stretch
/// (with the half width it reaches past each end) or a bend's round patch. Surfaces more than a
/// metre and a half above or below do not count (a bridge passes over). `skipRoad` (and, when
/// `skipStretch` is not -1, only that stretch of it) is left out.
bool OnRoad(const std::vector<Road>& roads, float x, float z, float y, float margin, size_t skipRoad,
            int skipStretch) {
    for (size_t k = 0; k < roads.size(); ++k) {
        const Road& r = roads[k];
        const float half = r.width * 0.5f;
        for (size_t i = 0; i + 1 < r.points.size(); ++i) {
            if (k == skipRoad && (skipStretch < 0 || size_t(skipStretch) == i)) continue;
            const Vec3 a = r.points[i], b = r.points[i + 1];
            const float dx = b.x - a.x, dz = b.z - a.z, len = std::sqrt(dx * dx + dz * dz);
            if (len < 1e-3f) continue;
            const float ux = dx / len, uz = dz / len;
            const float px = x - a.x, pz = z - a.z;
            const float along = px * ux + pz * uz, across = std::abs(px * uz - pz * ux);
            const float t = std::clamp(along / len, 0.f, 1.f);
            if (std::abs(a.y + (b.y - a.y) * t - y) > 1.5f) continue;
            if (across < half + margin && along > -half - margin && along < len + half + margin) return true;
        }
        if (k == skipRoad && skipStretch < 0) continue;
        for (size_t i = 1; i + 1 < r.points.size(); ++i) {
            const Vec3 c = r.points[i];
            const float dx = x - c.x, dz = z - c.z;
            if (std::abs(c.y - y) < 1.5f && dx * dx + dz * dz < (half + margin) * (half + margin)) return true;
        }
    }
    return false;
}

constexpr float kKerbWidth = 0.3f, kKerbHeight = 0.2f, kStep = 0.5f;

/// The runs of [from, to] along a line (in steps of kStep) for which `clear(s)` holds, each given
/// to `run(s0, s1)`.
template <typename Clear, typename Run>
void Runs(float from, float to, Clear clear, Run run) {
    float start = 0;
    bool open = false;
    const int n = std::max(1, static_cast<int>(std::ceil((to - from) / kStep)));
    for (int k = 0; k <= n; ++k) {
        const float s = std::min(to, from + float(k) * kStep);
        const bool ok = clear(s);
        if (ok && !open) start = s, open = true;
        if (open && (!ok || k == n)) {
            const float end = ok ? s : s - kStep;
            if (end - start > 0.2f) run(start, end);
            open = false;
        }
    }
}

}  // namespace

void BuildRoads(engine::Engine& e, const RoadLook& look, const std::vector<Road>& roads, GameObject& parent) {
    for (size_t i = 0; i < roads.size(); ++i) BuildRoad(e, look, roads[i], parent, static_cast<int>(i));
    if (!look.kerb) return;
    engine::shapes::MeshBuilder kerbs;
    for (size_t k = 0; k < roads.size(); ++k) {
        const Road& r = roads[k];
        const float half = r.width * 0.5f;
        for (size_t i = 0; i + 1 < r.points.size(); ++i) {
            if (!Painted(look, r, i)) continue;
            const Vec3 a = r.points[i], b = r.points[i + 1];
            const Vec3 d(b.x - a.x, 0, b.z - a.z);
            const float len = glm::length(d);
            if (len < 1.f) continue;
            const Vec3 u = d / len, side(u.z, 0, -u.x);
            const float yaw = std::atan2(u.x, u.z);
            // A box of `size` standing along the stretch from s0 to s1 at `across` from its middle.
            const auto piece = [&](float s0, float s1, float across, float y, Vec3 size) {
                const Vec3 at = a + u * ((s0 + s1) * 0.5f) + side * across + Vec3(0, y, 0);
                Mat4 m = glm::translate(Mat4(1.f), at);
                m = glm::rotate(m, yaw, Vec3(0, 1, 0));
                kerbs.SetTransform(m);
                engine::shapes::BevelBox(kerbs, {size.x, size.y, s1 - s0 + size.z}, std::min(size.x, size.y) * 0.2f);
            };
            const auto at = [&](float s, float across) { return a + u * s + side * across; };
            // Paint: a flat strip from s0 to s1, `width` wide, just above the road's top.
            const auto paint = [&](float s0, float s1, float across, float width) {
                kerbs.SetTransform(Mat4(1.f));
                const Vec3 up(0, 1, 0), y(0, 0.035f, 0);
                const uint32_t q0 = kerbs.Vertex(at(s0, across - width * 0.5f) + y, up);
                const uint32_t q1 = kerbs.Vertex(at(s1, across - width * 0.5f) + y, up);
                const uint32_t q2 = kerbs.Vertex(at(s1, across + width * 0.5f) + y, up);
                const uint32_t q3 = kerbs.Vertex(at(s0, across + width * 0.5f) + y, up);
                kerbs.Quad(q0, q1, q2, q3, up);
            };
            // Past a bend the kerb runs on round the outside of the corner; the next stretch's
            // surface cuts it on the inside. At the road's own ends it stops with the slab.
            const float back = i == 0 ? half : half + kKerbWidth + 0.05f;
            const float ahead = i + 2 == r.points.size() ? half : half + kKerbWidth + 0.05f;
            kerbs.SetSlot(0);
            for (float sgn : {-1.f, 1.f}) {
                const float across = sgn * (half + kKerbWidth * 0.5f + 0.05f);
                Runs(-back, len + ahead,
                     [&](float s) {
                         const Vec3 p = at(s, across);
                         return !OnRoad(roads, p.x, p.z, a.y, kKerbWidth * 0.5f, k, static_cast<int>(i));
                     },
                     [&](float s0, float s1) {
                         piece(s0, s1, across, kKerbHeight * 0.5f - 0.05f, {kKerbWidth, kKerbHeight, 0});
                     });
            }
            if (r.width < 5.f) continue;
            // Paint: a solid line along each edge, a dashed one down the middle. Lines stop where
            // another road crosses; the edge lines also at the bends, where the next stretch lies.
            kerbs.SetSlot(1);
            for (float sgn : {-1.f, 1.f}) {
                const float across = sgn * (half - 0.45f);
                Runs(0, len,
                     [&](float s) {
                         const Vec3 p = at(s, across);
                         return !OnRoad(roads, p.x, p.z, a.y, 0.1f, k, static_cast<int>(i));
                     },
                     [&](float s0, float s1) { paint(s0, s1, across, 0.15f); });
            }
            for (float s = 1.5f; s + 3.f < len; s += 6.f)
                Runs(s, s + 3.f,
                     [&](float t) {
                         const Vec3 p = at(t, 0);
                         return !OnRoad(roads, p.x, p.z, a.y, 0.1f, k, -1);
                     },
                     [&](float s0, float s1) { paint(s0, s1, 0, 0.15f); });
        }
    }
    if (kerbs.empty()) return;
    GameObject& edges = Empty(e, "RoadEdges", &parent);
    auto& renderer = edges.AddComponent<engine::MeshRenderer>();
    renderer.mesh = kerbs.Build();
    renderer.SetSharedMaterials({look.kerb, look.line});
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

namespace {

std::vector<Water*>& LiveWater() {
    static engine::RunStatic<std::vector<Water*>> live;
    return live.Get();
}

}  // namespace

void Water::OnEnable() { LiveWater().push_back(this); }

void Water::OnDisable() {
    auto& live = LiveWater();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool Water::Under(const Vec3& p) {
    for (const Water* w : LiveWater()) {
        const auto* box = w->gameObject().GetComponent<engine::BoxCollider>();
        if (!box) continue;
        const Vec3 local = w->transform().InverseTransformPoint(p) - box->center();
        const Vec3 half = box->size() * 0.5f;
        if (std::abs(local.x) <= half.x && std::abs(local.z) <= half.z && local.y <= half.y + 0.5f &&
            local.y >= -half.y)
            return true;
    }
    return false;
}

GameObject& BuildVolume(engine::Engine& e, const std::string& name, const std::string& sheetName,
                        const Box& b, float sheetY, float sheetThickness, std::shared_ptr<engine::Material> m,
                        GameObject& parent) {
    GameObject& v = Trigger(e, name, &parent, b.size, b.position);
    kit::Prop(e, sheetName, Mesh::Box({b.size.x, sheetThickness, b.size.z}), std::move(m), {0, sheetY, 0}, {},
              &v);
    return v;
}

namespace {

// Height of the walls: above any jump's arc near the edge.
constexpr float kWallHeight = 12.f;
constexpr float kWallThickness = 2.f;

// A small deterministic spread, so the edge of one level looks the same every time it is built.
float Spread(int i, float lo, float hi) {
    const unsigned h = static_cast<unsigned>(i) * 2654435761u;
    return lo + (hi - lo) * float(h % 1000u) / 999.f;
}

}  // namespace

GameObject& BuildBounds(engine::Engine& e, const EdgeLook& look, const Bounds& b, GameObject& parent) {
    GameObject& root = Empty(e, "Bounds", &parent);
    const float w = b.maxX - b.minX, l = b.maxZ - b.minZ;
    const Vec3 mid((b.minX + b.maxX) * 0.5f, 0, (b.minZ + b.maxZ) * 0.5f);
    // Each side: its middle on the line, the outward direction and its length.
    struct Side {
        Vec3 at, out;
        float length;
    };
    const Side sides[4] = {{{mid.x, 0, b.minZ}, {0, 0, -1}, w},
                           {{b.maxX, 0, mid.z}, {1, 0, 0}, l},
                           {{mid.x, 0, b.maxZ}, {0, 0, 1}, w},
                           {{b.minX, 0, mid.z}, {-1, 0, 0}, l}};
    for (int i = 0; i < 4; ++i) {
        const Side& s = sides[i];
        const bool alongX = s.out.z != 0;
        // The walls overlap at the corners, so there is no gap to squeeze through.
        const float len = s.length + 2 * kWallThickness;
        const Vec3 size = alongX ? Vec3(len, kWallHeight, kWallThickness) : Vec3(kWallThickness, kWallHeight, len);
        GameObject& wall = Empty(e, "Wall" + std::to_string(i), &root, s.at + s.out * (kWallThickness * 0.5f) +
                                                                         Vec3(0, kWallHeight * 0.5f - 1.f, 0));
        wall.AddComponent<engine::BoxCollider>(size);
        // Along the side: t runs over its length, `u` is the unit step along it.
        const Vec3 u = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
        const float yaw = alongX ? 0.f : 90.f;
        const std::string& kind = b.edges[i];
        if (kind == "fence") {
            kit::Prop(e, "Wire", Mesh::Box({s.length, 2.4f, 0.06f}), look.fence, s.at + Vec3(0, 1.2f, 0) + s.out * 0.2f,
                      {0, yaw, 0}, &root);
            const int posts = std::max(2, static_cast<int>(s.length / 15.f));
            for (int k = 0; k <= posts; ++k) {
                const float t = -s.length * 0.5f + s.length * float(k) / float(posts);
                kit::Prop(e, "Post", Mesh::Box({0.2f, 2.6f, 0.2f}), look.quay, s.at + u * t + Vec3(0, 1.3f, 0) + s.out * 0.2f,
                          {}, &root);
            }
            // Trees beyond the fence, so it does not stand against an empty field.
            for (float t = -s.length * 0.5f + 12.f; t < s.length * 0.5f; t += 30.f) {
                const int n = static_cast<int>(t) + i * 131;
                const Vec3 at = s.at + u * (t + Spread(n, -6, 6)) + s.out * Spread(n + 7, 12, 30);
                kit::Prop(e, "Hedge", Mesh::Sphere(Spread(n + 3, 4, 7), 8), look.hill, at + Vec3(0, 2.5f, 0), {}, &root);
            }
        } else if (kind == "buildings") {
            float t = -s.length * 0.5f - 10.f;
            int n = i * 97;
            while (t < s.length * 0.5f + 10.f) {
                const float front = Spread(n, 16, 28), height = Spread(n + 1, 9, 30), depth = Spread(n + 2, 14, 22);
                const auto& m = look.buildings[static_cast<size_t>(n) % std::max<size_t>(1, look.buildings.size())];
                const Vec3 box = alongX ? Vec3(front, height, depth) : Vec3(depth, height, front);
                kit::Prop(e, "EdgeBuilding", Mesh::Box(box), m,
                          s.at + u * (t + front * 0.5f) + s.out * (depth * 0.5f + 1.f) + Vec3(0, height * 0.5f, 0), {}, &root);
                t += front + 1.5f;
                ++n;
            }
        } else if (kind == "hills") {
            int n = i * 53;
            for (float t = -s.length * 0.5f - 30.f; t < s.length * 0.5f + 40.f; t += 55.f, ++n) {
                const float radius = Spread(n, 40, 60), height = Spread(n + 1, 14, 30);
                // Their foot stays outside the wall: a hill must not rise through the road by it.
                const Vec3 at = s.at + u * (t + Spread(n + 2, -10, 10)) + s.out * (radius * 0.92f);
                // Seen only (the wall stops the car), so no collider.
                const int cells = 12;
                const float cell = 2 * radius / float(cells);
                std::vector<float> heights(static_cast<size_t>((cells + 1) * (cells + 1)));
                for (int z = 0; z <= cells; ++z)
                    for (int x = 0; x <= cells; ++x) {
                        const float dx = float(x) * cell - radius, dz = float(z) * cell - radius;
                        const float k = std::max(0.f, 1.f - (dx * dx + dz * dz) / (radius * radius));
                        heights[static_cast<size_t>(z * (cells + 1) + x)] = height * k * k * (3 - 2 * k);
                    }
                kit::Prop(e, "EdgeHill", Mesh::Terrain(cells, cells, {cell, cell}, heights), look.hill,
                          at - Vec3(radius, 0.05f, radius), {}, &root);
            }
        } else if (kind == "water") {
            // A quay wall, then open water as far as the eye goes.
            kit::Prop(e, "Quay", Mesh::Box({alongX ? s.length + 4 : 1.2f, 1.2f, alongX ? 1.2f : s.length + 4}), look.quay,
                      s.at + s.out * 0.6f + Vec3(0, 0.3f, 0), {}, &root);
            const float far = 600.f, span = s.length + 2 * far;
            kit::Prop(e, "Sea", Mesh::Box({alongX ? span : far, 0.05f, alongX ? far : span}), look.water,
                      s.at + s.out * (far * 0.5f + 1.2f) + Vec3(0, 0.15f, 0), {}, &root);
        }
    }
    return root;
}

}  // namespace velmorin::world
