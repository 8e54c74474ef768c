#pragma once
// The ground of one fight on foot. When it starts (or when Bake is called) it bakes a navigation
// mesh of its rectangle: the ground as the physics world has it, found by rays straight down on a
// grid (what stands taller than a person's chest blocks the way), and its cover boxes exactly. It
// hands the mesh, and the spots beside the cover where a person is hidden from one side, to its
// enemies, which then walk round the cover and hide behind it.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Math.h"

namespace nav {
class NavMesh;
}

namespace shooter {

class EnemyAI;

class FightArea : public engine::Component {
public:
    struct CoverBox {
        engine::Vec3 center{0.f};
        engine::Vec3 size{1.f};
        float yaw = 0;
    };
    /// The middle of the rectangle at ground height, its turn about the vertical, and its size
    /// across (x) and along (z) in metres.
    engine::Vec3 center{0.f};
    float yaw = 0;
    engine::Vec2 size{40.f, 40.f};
    /// Metres between the ground rays.
    float step = 0.5f;
    /// Boxes a person can hide behind; each is baked exactly, so the ground rays pass through
    /// the objects under `cover` (what these boxes are drawn and collide as).
    std::vector<CoverBox> cover;
    engine::Ref<engine::GameObject> coverRoot;
    std::vector<engine::Ref<EnemyAI>> enemies;

    void Start() override;
    /// Bakes the mesh now (again) and hands it out; false, with a warning logged, when nothing
    /// walkable came of it (the enemies then steer by feel, as without a mesh).
    bool Bake();
    const std::shared_ptr<const nav::NavMesh>& mesh() const { return mesh_; }
    const std::vector<engine::Vec3>& coverSpots() const { return spots_; }

private:
    std::shared_ptr<const nav::NavMesh> mesh_;
    std::vector<engine::Vec3> spots_;
};

}  // namespace shooter
