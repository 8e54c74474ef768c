#include "platform/shooter/FightArea.h"

#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/nav/NavMesh.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsCharacter.h"

namespace shooter {

using engine::Vec3;

namespace {
/// Above this height over the area's ground a hit counts as a wall, not as floor to walk under.
constexpr float kHeadroom = 2.2f;
/// Cover lower than this hides no standing person.
constexpr float kHidingHeight = 1.7f;
}  // namespace

void FightArea::Start() {
    if (!mesh_) Bake();
}

bool FightArea::Bake() {
    const float a = yaw * engine::kDeg2Rad;
    const Vec3 right(std::cos(a), 0, -std::sin(a)), forward(std::sin(a), 0, std::cos(a));
    const int nx = std::max(2, int(std::ceil(size.x / step)) + 1), nz = std::max(2, int(std::ceil(size.y / step)) + 1);
    const engine::Transform* skip = coverRoot ? &coverRoot->transform() : nullptr;

    // The ground, one ray per grid point: the first thing it meets that stays put (not loose
    // crates or cars, not people, not the cover baked below).
    nav::Geometry g;
    std::vector<int> index(size_t(nx) * size_t(nz), -1);
    std::vector<engine::RaycastHit> hits;
    engine::Physics& physics = engine::Physics::Get();
    const float top = center.y + 30;
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) {
            const float u = -size.x * 0.5f + size.x * float(i) / float(nx - 1);
            const float v = -size.y * 0.5f + size.y * float(k) / float(nz - 1);
            const Vec3 p = center + right * u + forward * v;
            physics.RaycastAll(Vec3(p.x, top, p.z), Vec3(0, -1, 0), hits, 60.f, engine::kAllLayers,
                               engine::QueryTriggers::Ignore);
            for (const engine::RaycastHit& h : hits) {
                if (skip && h.transform()->IsChildOf(*skip)) continue;
                if (engine::Rigidbody* rb = h.rigidbody; rb && !rb->isKinematic()) continue;
                engine::GameObject& root = h.transform()->root().gameObject();
                if (root.GetComponent<EnemyAI>() || root.GetComponent<FpsCharacter>()) continue;
                // A roof, a crown or a lamp overhead stands in for a wall: nobody walks under it
                // on this grid, which keeps building insides out of the mesh.
                index[size_t(i) * size_t(nz) + size_t(k)] = int(g.vertices.size());
                g.vertices.push_back(Vec3(p.x, std::min(h.point.y, center.y + kHeadroom + 3.f), p.z));
                break;
            }
        }
    for (int i = 0; i + 1 < nx; ++i)
        for (int k = 0; k + 1 < nz; ++k) {
            const int c[4] = {index[size_t(i) * size_t(nz) + size_t(k)], index[size_t(i + 1) * size_t(nz) + size_t(k)],
                              index[size_t(i + 1) * size_t(nz) + size_t(k + 1)],
                              index[size_t(i) * size_t(nz) + size_t(k + 1)]};
            if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[3] < 0) continue;
            for (int t : {0, 2, 1, 0, 3, 2}) g.triangles.push_back(c[t]);
        }
    for (const CoverBox& b : cover) g.AddBox(b.center, b.size, b.yaw);
    // Standing boxes of the scenery (walls, fences, containers) go in exactly too: a thin fence
    // could fall between two rays.
    std::vector<engine::Collider*> near;
    physics.OverlapSphere(center, 0.5f * std::hypot(size.x, size.y), near, engine::kAllLayers,
                          engine::QueryTriggers::Ignore);
    for (engine::Collider* c : near) {
        auto* box = dynamic_cast<engine::BoxCollider*>(c);
        if (!box || box->isTrigger()) continue;
        if (skip && box->transform().IsChildOf(*skip)) continue;
        if (engine::Rigidbody* rb = box->attachedRigidbody(); rb && !rb->isKinematic()) continue;
        engine::GameObject& root = box->transform().root().gameObject();
        if (root.GetComponent<EnemyAI>() || root.GetComponent<FpsCharacter>()) continue;
        const engine::Transform& tr = box->transform();
        const Vec3 s = box->size() * tr.lossyScale();
        const Vec3 mid = tr.TransformPoint(box->center());
        // Floors and kerbs are the rays' part; long slabs (a road, the ground) would stretch the
        // grid past the area.
        if (mid.y + s.y * 0.5f < center.y + 0.4f || s.x > 40.f || s.z > 40.f) continue;
        const Vec3 f = tr.forward();
        g.AddBox(mid, s, std::atan2(f.x, f.z) * engine::kRad2Deg);
    }

    std::string why;
    std::shared_ptr<nav::NavMesh> mesh = nav::NavMesh::Build(g, {}, &why);
    mesh_ = mesh;
    spots_.clear();
    if (!mesh) {
        engine::LogWarning("fight area '" + gameObject().name + "': no walkable ground (" + why +
                           "); its enemies steer by feel");
    } else {
        // Beside each tall box: the middle of each side and each corner, a person's width out.
        for (const CoverBox& b : cover) {
            if (b.size.y < kHidingHeight) continue;
            const float by = b.yaw * engine::kDeg2Rad;
            const Vec3 bx(std::cos(by), 0, -std::sin(by)), bz(std::sin(by), 0, std::cos(by));
            const float hx = b.size.x * 0.5f + 0.6f, hz = b.size.z * 0.5f + 0.6f;
            for (int sx = -1; sx <= 1; ++sx)
                for (int sz = -1; sz <= 1; ++sz) {
                    if (sx == 0 && sz == 0) continue;
                    const Vec3 want = Vec3(b.center.x, center.y, b.center.z) + bx * (hx * float(sx)) + bz * (hz * float(sz));
                    Vec3 at;
                    if (mesh->Nearest(want, at, 0.5f) && glm::length(Vec3(at.x - want.x, 0, at.z - want.z)) < 0.45f)
                        spots_.push_back(at);
                }
        }
    }
    for (const engine::Ref<EnemyAI>& r : enemies)
        if (EnemyAI* ai = r.Get()) {
            ai->navMesh = mesh_;
            ai->coverSpots = spots_;
        }
    engine::Log("fight area '" + gameObject().name + "': " +
                (mesh ? std::to_string(mesh->polygonCount()) + " walkable polygons, " + std::to_string(spots_.size()) +
                            " cover spots"
                      : std::string("no mesh")));
    return bool(mesh);
}

}  // namespace shooter
