// The transport levels' maps: every world is closed, and everything the player must reach lies on
// roads that join up with the start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "harness/Harness.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/TransportFixture.h"
#include "scenes/TransportLevels.h"
#include "world/RoadGraph.h"

namespace {

using engine::Vec3;
using velmorin::TransportLevel;
using velmorin::world::RoadGraph;

std::string At(const Vec3& p) {
    return "(" + std::to_string(int(std::round(p.x))) + ", " + std::to_string(int(std::round(p.y))) + ", " +
           std::to_string(int(std::round(p.z))) + ")";
}

// Every route point, marker, truck, bay and pallet of every level can be driven to from the start
// on the road network; the route itself never leaves the roads.
TEST(TransportMaps, EveryGoalLiesOnRoadsJoinedToTheStart) {
    harness::Harness h;
    const auto table = velmorin::LoadTransportLevels();
    ASSERT_TRUE(table.errors.empty()) << table.errors.front();
    for (const TransportLevel& L : table.levels) {
        SCOPED_TRACE("level index " + std::to_string(L.index));
        const RoadGraph g(L.roads);
        const Vec3 start = (L.hasHandover ? L.handover.start : L.start).position;
        ASSERT_GE(g.RoadAt(start), 0) << "the car starts on a road";
        const auto reach = [&](const Vec3& p, float slack, const std::string& what) {
            EXPECT_TRUE(g.Reachable(start, p, slack)) << what << " at " << At(p) << " is not on a road joined to the start";
        };
        for (size_t i = 0; i < L.route.size(); ++i) reach(L.route[i], 0, "route point " + std::to_string(i));
        // Along the route, every 2 m: on a road (a jump's flight included: the road runs on below).
        for (size_t i = 0; i + 1 < L.route.size(); ++i) {
            const Vec3 a = L.route[i], b = L.route[i + 1];
            const int steps = std::max(1, int(glm::length(b - a) / 2.f));
            for (int k = 1; k < steps; ++k) {
                const Vec3 p = glm::mix(a, b, float(k) / float(steps));
                if (g.RoadAt(p, 0.5f) < 0) {
                    ADD_FAILURE() << "the route leaves the roads at " << At(p) << " between points " << i << " and " << i + 1;
                    break;
                }
            }
        }
        reach(L.truck.pose.position, 0, "the truck's loading point");
        for (size_t i = 0; i < L.onFoot.size(); ++i) {
            const auto& f = L.onFoot[i];
            reach(f.marker.position, 0, "on-foot marker " + std::to_string(i));
            reach(f.car.position, 0, "the car's pose after on-foot part " + std::to_string(i));
            // Walked to, so beside the road will do.
            reach(f.returnMarker, 15, "return marker " + std::to_string(i));
        }
        for (const auto& p : L.props)
            if (p.type == "checkpoint") reach(p.position, 0, "a checkpoint");
        if (L.hasHandover) {
            for (const Vec3& p : L.handover.route) reach(p, 3, "the jeep's route");
            reach(L.handover.bay.position, 10, "the jeep's bay");
        }
        if (L.hasLift) {
            reach(L.lift.pallet.position, 6, "the pallet");
            reach(L.lift.drop.position, 10, "the pallet's square");
        }
        // And the world's edge holds all of it.
        EXPECT_TRUE(L.bounds.Contains(start, 2) && L.bounds.Contains(L.truck.pose.position, 2));
        // Levels start in their own places or ways.
        const auto& here = L.hasHandover ? L.handover.start : L.start;
        for (const TransportLevel& other : table.levels) {
            const auto& there = other.hasHandover ? other.handover.start : other.start;
            if (other.index < L.index) {
                EXPECT_FALSE(glm::length(there.position - here.position) < 5.f && std::abs(there.yaw - here.yaw) < 10.f)
                    << "starts like level index " << other.index;
            }
        }
    }
}

// Each built level is closed by four solid walls along its bounds, taller than a car, and a car
// driven flat out at each side stops inside.
TEST(TransportMaps, NoLevelCanBeDrivenOffItsMap) {
    for (int level = 0; level < 21; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        velmorin::testing::TransportRun run(level, level);
        const auto& b = run.L().bounds;
        engine::GameObject* bounds = run.h.FindPath("Levels/Level" + std::to_string(level + 1) + "/Bounds");
        ASSERT_NE(bounds, nullptr);
        // The walls: each covers its whole side.
        for (int side = 0; side < 4; ++side) {
            engine::GameObject* wall = run.h.FindPath("Levels/Level" + std::to_string(level + 1) + "/Bounds/Wall" + std::to_string(side));
            ASSERT_NE(wall, nullptr) << side;
            auto* box = wall->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isTrigger());
            const Vec3 c = wall->transform().position(), s = box->size();
            EXPECT_GT(s.y, 6.f);
            const bool alongX = side % 2 == 0;
            if (alongX) {
                EXPECT_LE(c.x - s.x / 2, b.minX);
                EXPECT_GE(c.x + s.x / 2, b.maxX);
                EXPECT_NEAR(side == 0 ? c.z + s.z / 2 : c.z - s.z / 2, side == 0 ? b.minZ : b.maxZ, 0.01f);
            } else {
                EXPECT_LE(c.z - s.z / 2, b.minZ);
                EXPECT_GE(c.z + s.z / 2, b.maxZ);
                EXPECT_NEAR(side == 3 ? c.x + s.x / 2 : c.x - s.x / 2, side == 3 ? b.minX : b.maxX, 0.01f);
            }
        }
        ASSERT_TRUE(run.PassIntro());
        engine::GameObject* car = run.Driven();
        ASSERT_NE(car, nullptr);
        auto* ctl = car->GetComponent<vehicle::VehicleController>();
        auto* rb = car->GetComponent<engine::Rigidbody>();
        ASSERT_TRUE(ctl && rb);
        // Flat out at the middle of each side from 40 m in, wherever the way there is open.
        const Vec3 mid((b.minX + b.maxX) / 2, 0, (b.minZ + b.maxZ) / 2);
        const Vec3 outs[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
        int drivenAtWalls = 0;
        for (int side = 0; side < 4; ++side) {
            const Vec3 out = outs[side];
            const float half = side % 2 ? (b.maxX - b.minX) / 2 : (b.maxZ - b.minZ) / 2;
            const Vec3 across = side % 2 ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
            const float span = side % 2 ? (b.maxZ - b.minZ) / 2 : (b.maxX - b.minX) / 2;
            for (float t = -0.8f; t <= 0.8f; t += 0.2f) {
                const Vec3 from = mid + out * (half - 40.f) + across * (t * span) + Vec3(0, 1.5f, 0);
                std::vector<engine::RaycastHit> hits;
                engine::Physics::Get().RaycastAll(from, out, hits, 60.f, engine::kAllLayers, engine::QueryTriggers::Ignore);
                const engine::RaycastHit* first = nullptr;
                for (const auto& hit : hits)
                    if (hit.rigidbody != rb && (!first || hit.distance < first->distance)) first = &hit;
                ASSERT_NE(first, nullptr) << "nothing closes side " << side << " at " << At(from);
                if (first->collider->gameObject().name != "Wall" + std::to_string(side)) continue;
                rb->SetPosition(from + Vec3(0, -0.8f, 0));
                rb->SetRotation(engine::EulerDegrees(Vec3(0, std::atan2(out.x, out.z) * engine::kRad2Deg, 0)));
                rb->SetVelocity(out * 25.f);
                rb->SetAngularVelocity(Vec3(0.f));
                for (int f = 0; f < 360; ++f) {
                    ctl->throttleInput = 1;
                    ctl->steerInput = 0;
                    run.h.Frame();
                }
                EXPECT_TRUE(b.Contains(car->transform().position(), -1.f))
                    << "driven off side " << side << " to " << At(car->transform().position());
                ++drivenAtWalls;
                break;
            }
        }
        EXPECT_GE(drivenAtWalls, 2) << "the walls were driven at on at least two sides";
    }
}

}  // namespace
