#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "scenes/TransportHud.h"
#include "state/Constants.h"
#include "state/newpick.h"
#include "transport/CarTransUiManager.h"

using engine::Vec3;

namespace {

// A car with the pickup collector on the transport HUD, and pickups in a row along +Z that the car
// is moved through one at a time, so the real trigger contacts drive the collector.
struct Road {
    harness::Harness h;
    engine::GameObject* car = nullptr;
    velmorin::newpick* picker = nullptr;
    std::vector<engine::GameObject*> pickups;

    explicit Road(std::vector<const char*> tags, bool withHud = true) {
        auto& e = h.engine();
        engine::Engine::BuildScope build(e);
        velmorin::TransportHudParts parts;
        if (withHud) velmorin::BuildTransportHud(e, {}, &parts);
        car = &e.CreateObject("Car");
        car->tag = "Player";
        car->transform().localPosition = Vec3(0, 1, -20);
        auto& body = car->AddComponent<engine::Rigidbody>(1200.f);
        body.SetUseGravity(false);
        car->AddComponent<engine::BoxCollider>(Vec3(2, 1.5f, 4));
        picker = &car->AddComponent<velmorin::newpick>();
        if (parts.ui) velmorin::ConnectPickups(*picker, *parts.ui);
        for (size_t i = 0; i < tags.size(); ++i) {
            auto& p = e.CreateObject(std::string("Pickup") + std::to_string(i));
            p.tag = tags[i];
            p.transform().localPosition = Vec3(0, 1, 20.f * static_cast<float>(i));
            p.AddComponent<engine::BoxCollider>(Vec3(1.5f)).SetTrigger(true);
            pickups.push_back(&p);
        }
    }
    /// Drives through pickup i (the contact arrives after the next physics step).
    void Through(size_t i) {
        car->transform().SetPosition(pickups[i]->transform().position());
        h.Frames(2);
    }
    bool Shown(const char* path) {
        auto* o = h.FindPath(path);
        return o && o->activeInHierarchy();
    }
    velmorin::CarTransUiManager& hud() { return *velmorin::CarTransUiManager::instance.Get().Get(); }
};

constexpr const char* kCoin = "TransportHud/Hud/CoinImage";
constexpr const char* kHealth = "TransportHud/Hud/HealthImage";
constexpr const char* kGlow = "TransportHud/Hud/PowerParticles";

}  // namespace

TEST(newpick, ASecondCoinRestartsTheIconsTwoSeconds) {
    Road road({"coin", "coin"});
    road.h.Frame();
    road.Through(0);
    EXPECT_TRUE(road.Shown(kCoin));
    EXPECT_TRUE(road.Shown(kGlow));
    EXPECT_FALSE(road.pickups[0]->activeSelf()) << "the pickup is taken";
    EXPECT_EQ(road.hud().levelCash, 100);

    road.h.Seconds(1.0);
    road.Through(1);
    EXPECT_EQ(road.hud().levelCash, 200);
    EXPECT_EQ(road.h.store().GetInt("levelCash"), 0) << "the running count is the HUD's";
    road.h.Seconds(1.5);  // 2.5 s after the first coin
    EXPECT_TRUE(road.Shown(kCoin)) << "the first coin's hide was cancelled";
    road.h.Seconds(0.6);  // 2.1 s after the second coin
    EXPECT_FALSE(road.Shown(kCoin));
    EXPECT_FALSE(road.Shown(kGlow));
}

TEST(newpick, HealthCancelsNothingAndChangesNoValue) {
    Road road({"coin", "health"});
    road.h.Frame();
    road.Through(0);
    road.h.Seconds(1.0);
    road.Through(1);
    EXPECT_TRUE(road.Shown(kHealth));
    EXPECT_EQ(road.hud().levelCash, 100);
    road.h.Seconds(1.05);  // just past 2 s after the coin: its hide takes both icons
    EXPECT_FALSE(road.Shown(kCoin));
    EXPECT_FALSE(road.Shown(kHealth));

    road.h.FindPath(kHealth)->SetActive(true);  // shown again by hand; the health pickup's own hide follows
    road.h.Seconds(1.0);
    EXPECT_FALSE(road.Shown(kHealth));
}

TEST(newpick, OtherTagsAreIgnoredAndNoHudAddsNothing) {
    Road road({"Untagged", "coin"}, /*withHud=*/false);
    road.h.Frame();
    road.Through(0);
    EXPECT_TRUE(road.pickups[0]->activeSelf());
    road.Through(1);
    EXPECT_FALSE(road.pickups[1]->activeSelf()) << "taken even where no HUD counts it";
    EXPECT_EQ(road.h.Errors(), 0);
}
