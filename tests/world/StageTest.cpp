#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/Harness.h"
#include "platform/engine/render/Camera.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "world/Stage.h"

namespace world = velmorin::world;

TEST(Stage, OnlyThePlayedLevelIsBuiltAndAStoredIndexOutsideTheTablePlaysAnEnd) {
    const std::vector<std::string> levels = {"a", "b", "c", "d"};
    struct Case {
        int stored;
        size_t played;
    };
    for (const Case& c : {Case{2, 2}, Case{0, 0}, Case{-5, 0}, Case{99, 3}}) {
        const size_t played = world::PlayedLevel(c.stored, levels.size());
        EXPECT_EQ(played, c.played) << "stored " << c.stored;
        std::vector<std::string> calls;
        const std::vector<const std::string*> built =
            world::BuildPlayedOnly(levels, played, [&](const std::string& L) {
                calls.push_back(L);
                return &L;
            });
        ASSERT_EQ(built.size(), levels.size()) << "every level keeps its place";
        EXPECT_EQ(calls, std::vector<std::string>{levels[c.played]});
        for (size_t i = 0; i < built.size(); ++i) EXPECT_EQ(built[i], i == c.played ? &levels[i] : nullptr);
    }
    EXPECT_EQ(world::PlayedLevel(3, 0), 0u) << "an empty table";
}

TEST(Stage, TheVehicleCameraRigIsThePlayersChaseCameraWithTheSeatViewOff) {
    harness::Harness h;
    auto& e = h.engine();
    world::VehicleCameraRig rig;
    {
        engine::Engine::BuildScope build(e);
        rig = world::BuildVehicleCamera(e, {1, 3, -7}, {7.f, 4.5f, 20.f});
    }
    h.Frame();
    ASSERT_NE(rig.root, nullptr);
    EXPECT_EQ(rig.root->tag, "MainCamera");
    EXPECT_EQ(rig.root->transform().position(), engine::Vec3(1, 3, -7));
    ASSERT_NE(rig.chase, nullptr);
    EXPECT_EQ(vehicle::VehicleSceneManager::Get().activePlayerCamera.Get(), rig.chase);
    EXPECT_FLOAT_EQ(rig.chase->height, 4.5f);
    EXPECT_FLOAT_EQ(rig.chase->pitchAngle, 20.f);
    ASSERT_NE(rig.inner, nullptr);
    EXPECT_EQ(&rig.inner->transform().parent()->gameObject(), rig.root);
    auto* seat = rig.inner->GetComponent<engine::Camera>();
    ASSERT_NE(seat, nullptr);
    EXPECT_FALSE(seat->enabled()) << "the seat view waits to be chosen";
    EXPECT_TRUE(rig.root->GetComponent<engine::Camera>()->enabled());
}
