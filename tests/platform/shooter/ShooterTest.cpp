/*
 * Plays the shooter through the harness: simulated time is stepped, input is queued or methods are
 * called directly, and health, ammo, enemy state and cursor are read back. Arena supplies the
 * common start, a ground, a character with a gun, and counters fed by the two death hooks. A
 * queued input needs a frame before its effect can be read, which is why so many steps end in
 * Frame or Seconds. Most tests set the gun's spread or the enemy's damage to 0, to take chance or
 * an early death out of the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/AudioSource.h"
#include "harness/UiDriver.h"
#include "platform/engine/input/Bindings.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "harness/Harness.h"
#include "platform/engine/Connection.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/FpsControls.h"
#include "platform/shooter/Health.h"
#include "platform/shooter/Hooks.h"
#include "platform/shooter/ShooterFactory.h"
#include "platform/shooter/Weapon.h"

using engine::Vec3;
using shooter::EnemyAI;
using shooter::FpsCharacter;
using shooter::ShooterHooks;

namespace {

// Members are set up in the order they are declared: the base world first, then player, then hero
// found on it, then gun taken from hero. Reordering the fields would read one before it is set.
// The comma expression lays the ground before the character is created.
struct Arena : phystest::World {
    engine::GameObject& player;
    FpsCharacter* hero;
    shooter::Weapon* gun;
    int enemyDeaths = 0, heroDeaths = 0;
    engine::Connection enemyDied, heroDied;
    explicit Arena(float heroYaw = 0)
        : player((Ground(), shooter::CreateCharacter(e, {0, 0, 0}, heroYaw))),
          hero(player.GetComponent<FpsCharacter>()),
          gun(hero->weapon.Get()) {
        // The callbacks hold this Arena's address, so it must stay where it is while they are
        // connected.
        enemyDied = ShooterHooks::enemyDied().Connect([this](EnemyAI&) { ++enemyDeaths; });
        heroDied = ShooterHooks::characterDied().Connect([this](FpsCharacter&) { ++heroDeaths; });
    }
    EnemyAI& Enemy(Vec3 at, float yaw) {
        return *shooter::CreateEnemy(e, at, yaw).GetComponent<EnemyAI>();
    }
    /// Fires once the gun is ready again.
    void Shoot() {
        // A failed ASSERT leaves this helper but not the test that called it, which then goes on
        // to its own checks.
        ASSERT_TRUE(h.RunUntil([&] { return gun->canFire(); }, 3));
        ASSERT_TRUE(gun->Fire());
    }
};

}  // namespace

TEST(ShooterHooks, AConnectionListensUntilItsObjectGoesAndMayOutliveTheHook) {
    harness::Harness h;
    auto& e = h.engine();
    int heard = 0;
    engine::GameObject& listener = e.CreateObject("Listener");
    // Keep ties the connection to the listener object, so destroying that object is enough to end
    // it.
    listener.AddComponent<engine::Listening>().Keep(ShooterHooks::enemyDied().Connect([&](EnemyAI&) { ++heard; }));
    auto& died = ShooterHooks::enemyDied();
    ASSERT_EQ(died.size(), 1u);
    EnemyAI& enemy = *shooter::CreateEnemy(e, {0, 0, 0}, 0).GetComponent<EnemyAI>();
    died.Invoke(enemy);
    EXPECT_EQ(heard, 1);
    e.Destroy(&listener);
    // Destruction is given a frame to take effect before the count is checked.
    h.Frame();
    EXPECT_EQ(died.size(), 0u) << "the listener went with its object";
    died.Invoke(enemy);
    EXPECT_EQ(heard, 1);

    // A listener that disconnects another during the call: the other is not called.
    engine::Connection second;
    // It is connected before second and so is called first. The lambda refers to the variable
    // second, which gets its connection on the next line, before the hook is invoked.
    engine::Connection first = died.Connect([&](EnemyAI&) { second.Disconnect(); });
    second = died.Connect([&](EnemyAI&) { ++heard; });
    died.Invoke(enemy);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(second.connected());

    // A connection that outlives its hook disconnects harmlessly.
    engine::Connection late;
    {
        // The hook dies at the closing brace while late lives on. Its one call brings heard from 1
        // to 2.
        shooter::Hook<int> local;
        late = local.Connect([&](int) { ++heard; });
        local.Invoke(1);
    }
    EXPECT_EQ(heard, 2);
    late.Disconnect();
    EXPECT_FALSE(late.connected());
}

TEST(Shooter, ShotsKillAnEnemyAndTheDeathHookFiresOnce) {
    Arena a;
    // No spread makes each shot go exactly where the character looks, so the damage sums below are
    // certain.
    a.gun->spread = 0;
    EnemyAI& enemy = a.Enemy({0, 0, 12}, 180);
    enemy.fireRate = 0;  // a target that does not shoot back
    enemy.damage = 0;
    a.h.Seconds(0.5);
    shooter::Health* hp = enemy.health();
    ASSERT_FLOAT_EQ(hp->current(), 100.f);
    a.Shoot();
    // A hit takes 34, so 100 goes to 66, then 32, and the third hit ends it. The remaining 2
    // points are not carried below zero.
    EXPECT_FLOAT_EQ(hp->current(), 66.f);
    EXPECT_TRUE(a.gun->muzzleFlash->isPlaying());
    EXPECT_EQ(a.gun->audio->oneShotCount(), 1);
    EXPECT_EQ(a.gun->ammo, 11);
    a.Shoot();
    EXPECT_EQ(a.enemyDeaths, 0);
    EXPECT_NE(enemy.state(), EnemyAI::State::Dead);
    a.Shoot();
    EXPECT_TRUE(hp->isDead());
    EXPECT_EQ(enemy.state(), EnemyAI::State::Dead);
    EXPECT_EQ(a.enemyDeaths, 1);
    // More hits on the body count for nothing.
    a.Shoot();
    // Gives the body time to tip over, and a second death time to show if the extra hit had caused
    // one.
    a.h.Seconds(1);
    EXPECT_EQ(a.enemyDeaths, 1);
    EXPECT_EQ(hp->current(), 0.f);
    // It falls, and is gone a few seconds later.
    EXPECT_LT(enemy.transform().up().y, 0.9f);
    // This wait comes on top of the second already spent, so it ends after the removal is due.
    a.h.Seconds(enemy.removeAfter);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
    EXPECT_EQ(a.h.Logged("enemy 'Enemy' died"), true);
}

TEST(Shooter, ShotsStopAtWallsAndMissWhenAimedAway) {
    Arena a;
    a.gun->spread = 0;
    EnemyAI& enemy = a.Enemy({0, 0, 12}, 180);
    enemy.fireRate = 0;
    a.Box("Wall", {0, 1, 6}, {4, 3, 0.3f});
    a.Shoot();
    EXPECT_FLOAT_EQ(enemy.health()->current(), 100.f);
    // With the wall gone, the next miss can only come from the aim.
    a.e.Find("Wall")->SetActive(false);
    a.hero->Look(90, 0);  // looking along +X now
    a.Shoot();
    EXPECT_FLOAT_EQ(enemy.health()->current(), 100.f);
    // Look adds to the current angles, so -90 undoes the turn and the enemy is in front again.
    a.hero->Look(-90, 0);
    a.Shoot();
    // One hit of 34 in three shots: the wall and the turn took the other two.
    EXPECT_FLOAT_EQ(enemy.health()->current(), 66.f);
}

TEST(Shooter, RateOfFireMagazineAndReload) {
    Arena a;
    a.gun->fireRate = 5;
    a.gun->magazineSize = 6;
    a.gun->ammo = 6;
    a.gun->reserveAmmo = 8;
    a.gun->reloadTime = 1;
    // Held trigger for one second: five shots, not sixty.
    int fired = 0;
    // Fire returns whether a shot went off, so the sum counts shots. At 5 a second they are 0.2 s
    // apart, which is 12 of the 60 frames.
    for (int i = 0; i < 60; ++i) {
        fired += a.gun->Fire();
        a.h.Frame();
    }
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(a.gun->ammo, 1);
    a.Shoot();
    EXPECT_EQ(a.gun->ammo, 0);
    EXPECT_TRUE(a.gun->isReloading());  // an empty magazine reloads by itself
    EXPECT_FALSE(a.gun->Fire());
    // Slightly more than the reload time of 1 s, so the result does not hang on a single frame.
    a.h.Seconds(1.1);
    EXPECT_FALSE(a.gun->isReloading());
    // A full load of 6 leaves 8 - 6 = 2 in reserve. The next reload finds just those 2, so the
    // magazine is filled in part.
    EXPECT_EQ(a.gun->ammo, 6);
    EXPECT_EQ(a.gun->reserveAmmo, 2);
    // Shoot waits for the gun each time, so these six go off at the rate of fire and empty the
    // magazine, which starts the next reload.
    for (int i = 0; i < 6; ++i) a.Shoot();
    a.h.Seconds(1.1);
    EXPECT_EQ(a.gun->ammo, 2);
    EXPECT_EQ(a.gun->reserveAmmo, 0);
    a.Shoot();
    a.Shoot();
    a.h.Seconds(1.1);
    EXPECT_EQ(a.gun->ammo, 0);  // nothing left to load
    EXPECT_FALSE(a.gun->Fire());
}

TEST(Shooter, AnEnemyInRangeShootsTheCharacterUntilTheDeathHookFiresOnce) {
    Arena a;
    EnemyAI& enemy = a.Enemy({0, 0, 9}, 180);
    enemy.accuracy = 1;
    enemy.damage = 10;
    enemy.fireRate = 2;
    shooter::Health* hp = a.hero->health();
    // Long enough to be seen, too short for the enemy to open fire: noticing comes before
    // shooting.
    a.h.Seconds(0.3);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Notice);
    EXPECT_FLOAT_EQ(hp->current(), 100.f);
    // 100 health at 10 a hit needs ten hits. At 2 shots a second that is about 5 s, well inside
    // the limit of 12.
    ASSERT_TRUE(a.h.RunUntil([&] { return hp->isDead(); }, 12));
    EXPECT_EQ(a.heroDeaths, 1);
    EXPECT_GE(enemy.shotsFired(), 10);
    EXPECT_TRUE(a.h.Logged("on-foot character 'Player' died"));
    // The fight is over: no more shots, no second death.
    const int shots = enemy.shotsFired();
    a.h.Seconds(3);
    EXPECT_EQ(enemy.shotsFired(), shots);
    // With its target dead the enemy drops back to Idle instead of hunting on.
    EXPECT_EQ(enemy.state(), EnemyAI::State::Idle);
    EXPECT_EQ(a.heroDeaths, 1);
    // A dead character does not walk.
    a.hero->moveInput = {0, 1};
    const Vec3 at = a.player.transform().position();
    a.h.Seconds(1);
    EXPECT_LT(glm::length(a.player.transform().position() - at), 0.05f);
}

TEST(Shooter, EnemiesNoticeOnlyWhatTheyCanSeeAndChaseIntoRange) {
    struct Case {
        const char* name;
        Vec3 at;
        float yaw;
        bool wall;
        EnemyAI::State after;  // state after 2 s
    };
    const Case cases[] = {
        {"facing, in range", {0, 0, 10}, 180, false, EnemyAI::State::Shoot},
        {"facing away", {0, 0, 10}, 0, false, EnemyAI::State::Idle},
        {"behind a wall", {0, 0, 10}, 180, true, EnemyAI::State::Idle},
        {"too far", {0, 0, 40}, 180, false, EnemyAI::State::Idle},
        {"seen beyond attack range: it comes closer", {0, 0, 22}, 180, false, EnemyAI::State::Chase},
    };
    for (const Case& c : cases) {
        // A fresh Arena for each case keeps one enemy's state and walls out of the next. The trace
        // names the case when a check fails.
        SCOPED_TRACE(c.name);
        Arena a;
        EnemyAI& enemy = a.Enemy(c.at, c.yaw);
        // The character must survive the whole wait, since an enemy goes idle once its target is
        // dead.
        enemy.damage = 0;
        if (c.wall) a.Box("Wall", {0, 1, 5}, {6, 4, 0.3f});
        a.h.Seconds(2);
        EXPECT_EQ(enemy.state(), c.after);
        // After 2 s it is still on its way from z = 22. Three more seconds must bring it past z =
        // 17 and within range to shoot.
        if (c.after == EnemyAI::State::Chase) {
            a.h.Seconds(3);
            EXPECT_LT(enemy.transform().position().z, c.at.z - 5.f);
            EXPECT_EQ(enemy.state(), EnemyAI::State::Shoot);
        }
    }
    // One shot at an enemy looking away alerts it.
    Arena a;
    a.gun->spread = 0;
    // Yaw 0 faces +Z, away from the character at the origin, so sight alone leaves it idle.
    EnemyAI& enemy = a.Enemy({0, 0, 10}, 0);
    enemy.damage = 0;
    a.h.Seconds(0.5);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Idle);
    a.Shoot();
    a.h.Seconds(1.5);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Shoot);
}

TEST(Shooter, AChasingEnemyWalksRoundAWallInsteadOfIntoIt) {
    // A wall straight across its way; it was alerted behind it and cannot see the character.
    Arena a;
    EnemyAI& enemy = a.Enemy({0.4f, 0, 14}, 180);
    enemy.damage = 0;
    // The wall covers x from -4 to 4. Starting at x = 0.4 the enemy is nearly central, so walking
    // straight on would run into it.
    a.Box("Wall", {0, 1, 7}, {8, 3, 0.4f});
    // The wall hides the character, so without this call the enemy would have no reason to set
    // off.
    enemy.Alert();
    a.h.Seconds(1);
    EXPECT_EQ(enemy.state(), EnemyAI::State::Chase);
    ASSERT_TRUE(a.h.RunUntil([&] { return enemy.state() == EnemyAI::State::Shoot; }, 12))
        << "stuck at " << enemy.transform().position().x << ", " << enemy.transform().position().z;
    const Vec3 p = enemy.transform().position();
    // Past the wall's plane at z = 7, or beyond one of its ends at x = 4 or -4: either way it has
    // left the shadow it started in.
    EXPECT_TRUE(p.z < 7.f || std::abs(p.x) > 4.f) << "it came out from behind the wall";
}

TEST(Shooter, CharacterWalksLooksAndJumps) {
    Arena a;
    a.player.GetComponent<shooter::FpsControls>()->SetEnabled(false);  // driven by hand here
    a.h.Seconds(0.5);
    a.hero->moveInput = {0, 1};
    a.h.Seconds(1);
    // One second at walkSpeed covers walkSpeed metres. The tolerance leaves room for getting up to
    // speed.
    EXPECT_NEAR(a.player.transform().position().z, a.hero->walkSpeed, 0.4f);
    EXPECT_NEAR(a.player.transform().position().x, 0.f, 0.05f);
    a.hero->Look(90, 30);
    EXPECT_NEAR(a.hero->pitch(), 30.f, 1e-4f);
    // 30 + 100 would be 130 degrees, so the pitch has to stop at maxPitch.
    a.hero->Look(0, 100);
    EXPECT_NEAR(a.hero->pitch(), a.hero->maxPitch, 1e-4f);
    const float x = a.player.transform().position().x;
    a.h.Seconds(1);
    // The move input is still straight ahead, but after the turn by 90 degrees ahead means +X.
    // Looking steeply down must not slow the walk.
    EXPECT_NEAR(a.player.transform().position().x - x, a.hero->walkSpeed, 0.4f);
    a.hero->moveInput = {0, 0};
    // Lets the character come to rest on the ground before it jumps.
    a.h.Seconds(0.3);
    ASSERT_TRUE(a.hero->isGrounded());
    a.hero->Jump();
    a.h.Seconds(0.3);
    EXPECT_GT(a.player.transform().position().y, 0.8f);
    EXPECT_FALSE(a.hero->isGrounded());
    a.h.Seconds(1.5);
    EXPECT_TRUE(a.hero->isGrounded());
    EXPECT_NEAR(a.player.transform().position().y, 0.f, 0.05f);
}

TEST(Shooter, KeyboardMouseAndTouchControls) {
    Arena a;
    a.gun->spread = 0;
    engine::Input& in = engine::Input::Get();
    a.h.Seconds(0.3);
    in.QueueKey(engine::Key::W, true);
    a.h.Seconds(1);
    in.QueueKey(engine::Key::W, false);
    EXPECT_GT(a.player.transform().position().z, 3.f);
    // A free cursor (Escape lets go of it): look while the right button is held, fire with the left.
    harness::PressKey(a.h, engine::Key::Escape);
    // Sets a known pointer position before the button goes down, so that the later move is a drag
    // of exactly 50 pixels.
    in.QueueMouseMove({640, 360});
    a.h.Frame();
    in.QueueMouseButton(engine::MouseButton::Right, true);
    a.h.Frame();
    in.QueueMouseMove({690, 360});
    a.h.Frame();
    in.QueueMouseButton(engine::MouseButton::Right, false);
    a.h.Frame();
    EXPECT_GT(a.hero->yaw(), 5.f);
    const int shots = a.gun->shotsFired();
    in.QueueMouseButton(engine::MouseButton::Left, true);
    a.h.Seconds(1);
    in.QueueMouseButton(engine::MouseButton::Left, false);
    a.h.Frame();
    EXPECT_GE(a.gun->shotsFired() - shots, 4);
    // Touch: the HUD's fire button held, and a drag on the look pad turns the view.
    shooter::CreateShooterHud(a.e, a.player);
    // The HUD needs a frame before its rectangles are read for the touch positions.
    a.h.Frame();
    const engine::Vec2 fire = engine::ui::RectOf(*a.h.FindPath("RFPScanvas/Fire")).ScreenRect().center();
    const int before = a.gun->shotsFired();
    in.QueueTouchBegin(1, fire);
    a.h.Seconds(1);
    in.QueueTouchEnd(1, fire);
    a.h.Frame();
    EXPECT_GE(a.gun->shotsFired() - before, 4);
    const float yaw = a.hero->yaw();
    // A finger on the look pad, with its own touch id. Dragging 100 pixels at 0.2 degrees each
    // should turn the view by 20 degrees.
    in.QueueTouchBegin(2, {900, 400});
    a.h.Frame();
    in.QueueTouchMove(2, {1000, 400});
    a.h.Frame();
    in.QueueTouchEnd(2, {1000, 400});
    a.h.Frame();
    EXPECT_NEAR(a.hero->yaw() - yaw, 100 * 0.2f, 1.f);
    // The move stick walks it.
    const engine::Vec2 stick = engine::ui::RectOf(*a.h.FindPath("RFPScanvas/Move")).ScreenRect().center();
    const Vec3 at = a.player.transform().position();
    // The finger lands 120 pixels from the stick's centre, so the stick is pushed over from the
    // first touch and no drag is needed.
    in.QueueTouchBegin(3, stick + engine::Vec2(0, 120));
    a.h.Seconds(1);
    in.QueueTouchEnd(3, stick + engine::Vec2(0, 120));
    EXPECT_GT(glm::length(a.player.transform().position() - at), 2.5f);
}

TEST(Shooter, ThePadAndRemappedKeysWalkLookFireAndReload) {
    Arena a;
    a.gun->spread = 0;
    engine::Input& in = engine::Input::Get();
    auto& keys = engine::Bindings::Get();
    // Binding to slot 0 replaces the key that was there, which is why W must stop working below.
    ASSERT_TRUE(keys.BindKey(engine::Action::WalkForward, 0, engine::Key::I).done);
    ASSERT_TRUE(keys.BindKey(engine::Action::Reload, 0, engine::Key::T).done);
    a.h.Seconds(0.3);
    // W walks no more; I does.
    in.QueueKey(engine::Key::W, true);
    a.h.Seconds(0.5);
    in.QueueKey(engine::Key::W, false);
    EXPECT_NEAR(a.player.transform().position().z, 0.f, 0.05f);
    in.QueueKey(engine::Key::I, true);
    a.h.Seconds(1);
    in.QueueKey(engine::Key::I, false);
    EXPECT_GT(a.player.transform().position().z, 3.f);
    // The right stick looks, the right trigger fires, the reload key reloads a part-empty magazine.
    const float yaw = a.hero->yaw();
    in.QueueGamepadAxis(engine::GamepadAxis::RightX, 1.f);
    a.h.Seconds(0.5);
    in.QueueGamepadAxis(engine::GamepadAxis::RightX, 0.f);
    a.h.Frame();
    // Half a second at full deflection turns about 75 degrees, so the stick looks at a rate of 150
    // degrees a second.
    EXPECT_NEAR(a.hero->yaw() - yaw, 75.f, 5.f);
    const int shots = a.gun->shotsFired();
    in.QueueGamepadAxis(engine::GamepadAxis::RightTrigger, 1.f);
    // A short burst leaves rounds in the magazine. Emptying it would start a reload by itself and
    // spoil the check on R below.
    a.h.Seconds(0.5);
    in.QueueGamepadAxis(engine::GamepadAxis::RightTrigger, 0.f);
    a.h.Frame();
    EXPECT_GE(a.gun->shotsFired() - shots, 2);
    harness::PressKey(a.h, engine::Key::R);
    EXPECT_FALSE(a.gun->isReloading()) << "R is no longer reload";
    harness::PressKey(a.h, engine::Key::T);
    EXPECT_TRUE(a.gun->isReloading());
}

TEST(Shooter, OnFootTheCursorIsHeldEscapeFreesItAndAClickTakesItBack) {
    Arena a;
    a.h.Seconds(0.2);
    auto& in = a.e.GetSystem<engine::Input>();
    auto* controls = a.player.GetComponent<shooter::FpsControls>();
    EXPECT_TRUE(in.cursorLocked()) << "held from the start on foot";
    // Held: the mouse looks without a button.
    const float yaw = a.hero->yaw();
    // Relative motion, as a held cursor gives. The pointer position queued further down is a
    // different input and must be ignored while the cursor is held.
    in.QueueMouseLook({50, 0});
    a.h.Frame();
    EXPECT_GT(a.hero->yaw(), yaw + 1.f);
    // A pointer that jumps (a press on a button somewhere) is no look.
    const float heldYaw = a.hero->yaw();
    in.QueueMouseMove({1100, 100});
    a.h.Frame();
    EXPECT_FLOAT_EQ(a.hero->yaw(), heldYaw);
    // The right button aims: the view narrows, and looking slows.
    auto* cam = a.hero->cameraRig->GetComponent<engine::Camera>();
    // Kept to show that letting go of the button restores the same view.
    const float wide = cam->fieldOfView;
    in.QueueMouseButton(engine::MouseButton::Right, true);
    // The view narrows over time, so the check waits for it to settle.
    a.h.Seconds(0.5);
    EXPECT_TRUE(controls->aiming());
    EXPECT_NEAR(cam->fieldOfView, controls->aimFieldOfView, 0.5f);
    in.QueueMouseButton(engine::MouseButton::Right, false);
    a.h.Seconds(0.5);
    EXPECT_FALSE(controls->aiming());
    EXPECT_NEAR(cam->fieldOfView, wide, 0.5f);

    harness::PressKey(a.h, engine::Key::Escape);
    EXPECT_FALSE(in.cursorLocked()) << "Escape frees the cursor";
    // Free, a plain move does not turn the view.
    const float freeYaw = a.hero->yaw();
    in.QueueMouseMove({800, 400});
    a.h.Frame();
    EXPECT_FLOAT_EQ(a.hero->yaw(), freeYaw);
    // A click on the game takes it back and does not fire.
    ASSERT_TRUE(a.h.RunUntil([&] { return a.gun->canFire(); }, 3));
    // The gun was made ready first, so an unchanged count means that the click was used up by
    // taking the cursor and not held back by the rate of fire.
    const int shots = a.gun->shotsFired();
    in.QueueMouseButton(engine::MouseButton::Left, true);
    a.h.Frame();
    in.QueueMouseButton(engine::MouseButton::Left, false);
    a.h.Frame();
    EXPECT_TRUE(in.cursorLocked());
    EXPECT_EQ(a.gun->shotsFired(), shots);
    // A paused game has its cursor; switching the controls off gives it back too.
    a.e.time().SetTimeScale(0);
    // Frames still run at time scale 0, and the cursor is released on one of them.
    a.h.Frame();
    EXPECT_FALSE(in.cursorLocked());
    a.e.time().SetTimeScale(1);
    a.h.Frame();
    // Coming back from a pause takes the cursor again without a click, unlike after Escape.
    EXPECT_TRUE(in.cursorLocked());
    controls->SetEnabled(false);
    a.h.Frame();
    EXPECT_FALSE(in.cursorLocked());
}

TEST(Shooter, TheAimButtonTogglesAim) {
    Arena a;
    shooter::CreateShooterHud(a.e, a.player);
    a.h.Seconds(0.2);
    auto& in = a.e.GetSystem<engine::Input>();
    auto* controls = a.player.GetComponent<shooter::FpsControls>();
    const engine::Vec2 aim = engine::ui::RectOf(*a.h.FindPath("RFPScanvas/Aim")).ScreenRect().center();
    // Two equal taps: the first switches aiming on and it stays on after the finger lifts, the
    // second switches it off.
    for (bool expected : {true, false}) {
        in.QueueTouchBegin(4, aim);
        // A frame between touch and release lets the button see them as two separate events.
        a.h.Frame();
        in.QueueTouchEnd(4, aim);
        a.h.Seconds(0.3);
        EXPECT_EQ(controls->aiming(), expected);
    }
}
