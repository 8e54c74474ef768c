// Enemies on a fight area's navigation mesh: round cover, into cover, and a person's aim.
#include <gtest/gtest.h>

#include <cmath>

#include "harness/Harness.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FightArea.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/Health.h"
#include "platform/shooter/ShooterFactory.h"
#include "platform/shooter/Weapon.h"

using engine::Vec3;
using shooter::EnemyAI;
using shooter::FightArea;

namespace {

struct Fight : phystest::World {
    engine::GameObject& player;
    shooter::FpsCharacter* hero;
    engine::GameObject& coverRoot = e.CreateObject("Cover");
    FightArea& area = e.CreateObject("Area").AddComponent<FightArea>();
    Fight() : player((Ground(), shooter::CreateCharacter(e, {0, 0, 0}, 0))), hero(player.GetComponent<shooter::FpsCharacter>()) {
        area.center = Vec3(0, 0, 8);
        area.size = {30, 30};
        area.coverRoot = &coverRoot;
    }
    /// A static box the area knows as cover.
    void Cover(Vec3 center, Vec3 size, float yaw = 0) {
        engine::GameObject& b = Box("CoverBox", center, size, 0, false, &coverRoot);
        b.transform().localRotation = engine::EulerDegrees(Vec3(0, yaw, 0));
        area.cover.push_back({center, size, yaw});
    }
    EnemyAI& Enemy(Vec3 at, float yaw) {
        EnemyAI& ai = *shooter::CreateEnemy(e, at, yaw).GetComponent<EnemyAI>();
        area.enemies.emplace_back(&ai);
        return ai;
    }
};

}  // namespace

TEST(FightArea, AnEnemyWalksOutOfAPocketAndRoundItsWallAlongTheMesh) {
    // The enemy stands in a pocket of walls open at the far side only: the way to the character
    // is out backwards and round, which a walker feeling ahead of itself never finds.
    Fight f;
    f.Cover({0, 1.5f, 10}, {10, 3, 0.5f});
    f.Cover({-5, 1.5f, 13.5f}, {0.5f, 3, 7});
    f.Cover({5, 1.5f, 13.5f}, {0.5f, 3, 7});
    EnemyAI& enemy = f.Enemy({0, 0, 13}, 180);
    enemy.damage = 0;
    f.h.Frame();
    ASSERT_TRUE(f.area.mesh()) << "the area baked its ground";
    EXPECT_EQ(enemy.navMesh, f.area.mesh());
    std::vector<Vec3> way;
    EXPECT_FALSE(f.area.mesh()->StraightWalk({0, 0, 13}, {0, 0, 0}));
    ASSERT_TRUE(f.area.mesh()->FindPath({0, 0, 13}, {0, 0, 0}, way));
    enemy.Alert();
    bool walkedAPath = false;
    ASSERT_TRUE(f.h.RunUntil(
        [&] {
            walkedAPath |= enemy.path().size() >= 3;
            return enemy.state() == EnemyAI::State::Shoot;
        },
        20))
        << "stuck at " << enemy.transform().position().x << ", " << enemy.transform().position().z;
    EXPECT_TRUE(walkedAPath);
    const Vec3 p = enemy.transform().position();
    EXPECT_TRUE(std::abs(p.x) > 5.2f || p.z < 9.7f || p.z > 17.2f) << "it is out of the pocket";
}

TEST(FightArea, ItsGroundComesFromTheSceneryAndLeavesLooseThingsOut) {
    Fight f;
    // A container of the scenery (not cover) across the way, and a thin fence the rays could miss.
    f.Box("Container", {0, 1.3f, 8}, {8, 2.6f, 2.5f});
    f.Box("Fence", {-9, 1, 8}, {8, 2, 0.1f});
    f.Box("LooseCrate", {6, 0.6f, 2}, {1.2f, 1.2f, 1.2f}, 50.f);
    f.h.Frame();
    const auto& mesh = f.area.mesh();
    ASSERT_TRUE(mesh);
    Vec3 at;
    EXPECT_FALSE(mesh->Nearest({0, 0, 8}, at, 0.3f)) << "no floor inside the container";
    EXPECT_FALSE(mesh->StraightWalk({-9, 0, 4}, {-9, 0, 12})) << "the fence stands in the way";
    EXPECT_TRUE(mesh->Nearest({6, 0, 2}, at, 0.3f)) << "a loose crate is pushed aside, not walked round";
    EXPECT_TRUE(f.area.coverSpots().empty()) << "scenery is not cover the area was given";
}

TEST(FightArea, AfterABurstAnEnemyHidesWhereTheCharacterCannotSeeItThenComesOut) {
    Fight f;
    f.Cover({3, 1.25f, 9}, {2.5f, 2.5f, 1.2f});
    f.Cover({-4, 1.25f, 12}, {1.2f, 2.5f, 3.f});
    EnemyAI& enemy = f.Enemy({1, 0, 12}, 180);
    enemy.damage = 0;
    enemy.burst = 3;
    enemy.coverMin = enemy.coverMax = 1.5f;
    f.h.Frame();
    ASSERT_FALSE(f.area.coverSpots().empty());
    EXPECT_EQ(enemy.coverSpots.size(), f.area.coverSpots().size());
    ASSERT_TRUE(f.h.RunUntil([&] { return enemy.state() == EnemyAI::State::Shoot; }, 5));
    const int before = enemy.shotsFired();
    ASSERT_TRUE(f.h.RunUntil([&] { return enemy.state() == EnemyAI::State::Cover; }, 8));
    EXPECT_EQ(enemy.shotsFired() - before, 3);
    EXPECT_EQ(enemy.coverTaken(), 1);
    // It gets there, and the character's eyes do not reach its chest.
    const Vec3 spot = enemy.coverSpot();
    ASSERT_TRUE(f.h.RunUntil([&] { return glm::length(enemy.transform().position() - spot) < 0.7f; }, 6));
    const Vec3 eye = f.player.transform().position() + Vec3(0, 1.6f, 0);
    const Vec3 chest = enemy.transform().position() + Vec3(0, 1.2f, 0);
    engine::RaycastHit hit;
    ASSERT_TRUE(shooter::FirstHitExcept(eye, chest - eye, glm::length(chest - eye), engine::kAllLayers, &f.player, hit));
    EXPECT_TRUE(hit.transform()->IsChildOf(f.coverRoot.transform()))
        << "a cover box is in between, not " << hit.gameObject()->name << "; spot " << spot.x << ", " << spot.z << " at "
        << enemy.transform().position().x << ", " << enemy.transform().position().z;
    const int shots = enemy.shotsFired();
    f.h.Seconds(1.0);
    EXPECT_EQ(enemy.shotsFired(), shots) << "no shots from cover";
    // Then it comes out and fights again.
    ASSERT_TRUE(f.h.RunUntil([&] { return enemy.shotsFired() > shots; }, 8));
}

TEST(FightArea, AnEnemysAimErrsLikeAPersonsFartherOffAndOnTheFirstShot) {
    // Shots at a standing character from 10 m and 25 m, counted over many bursts.
    const auto hitShare = [](float distance, bool firstShotsOnly) {
        Fight f;
        EnemyAI& enemy = f.Enemy({0, 0, distance}, 180);
        enemy.accuracy = 0.6f;
        enemy.damage = 1;
        enemy.fireRate = 4;
        enemy.moveSpeed = 0;  // it keeps its distance
        enemy.noticeRange = enemy.attackRange = enemy.loseRange = 40;
        shooter::Health* hp = f.hero->health();
        int shots = 0, hits = 0;
        for (int round = 0; round < (firstShotsOnly ? 40 : 6) && shots < 200; ++round) {
            const int s0 = enemy.shotsFired();
            const float h0 = hp->current();
            f.h.RunUntil([&] { return enemy.shotsFired() > s0 + (firstShotsOnly ? 0 : 20); }, 12);
            shots += enemy.shotsFired() - s0;
            hits += int(std::lround(h0 - hp->current()));
            hp->Heal(100);
            if (firstShotsOnly) {
                // It loses sight for a moment: its next shot starts a new aim.
                f.player.transform().localPosition = Vec3(0, 0, -60);
                f.h.Seconds(0.6);
                f.player.transform().localPosition = Vec3(0, 0, 0);
            }
        }
        return shots > 0 ? float(hits) / float(shots) : -1.f;
    };
    const float settled10 = hitShare(10, false), settled25 = hitShare(25, false), first10 = hitShare(10, true);
    // About its accuracy at 10 m; a little more, as a person is taller than the round spread is wide.
    EXPECT_GT(settled10, 0.5f);
    EXPECT_LT(settled10, 0.85f);
    EXPECT_LT(settled25, settled10 - 0.2f);
    EXPECT_LT(first10, settled10 - 0.15f);
    EXPECT_GT(settled25, 0.f) << "it still hits now and then";
}
