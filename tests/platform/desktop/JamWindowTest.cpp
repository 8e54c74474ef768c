// The parking-jam scene in a real window: every car of a fresh lot is drawn where it stands (the
// same view without the cars looks different there), a swiped car is seen on its road, and the
// win screen comes up over the empty lot.
#include <gtest/gtest.h>

#include "ImageChecks.h"
#include "CaptureWindow.h"
#include "XDisplay.h"
#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "jam/Car.h"
#include "jam/GameManager.h"
#include "jam/JamSolver.h"
#include "jam/LevelManager.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/SoundSynth.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "scenes/ParkingJamScene.h"

namespace {

using desktoptest::CountPixels;
using desktoptest::LumaVariance;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Each test drives the scene through simulated frames: SetUp opens the window and loads level 0,
// Swipe feeds mouse input, Until waits on game state, and ScreenOf with Mean ties a car's world
// position to pixels of a captured frame.
struct JamWindow : ::testing::Test {
    void SetUp() override {
        REQUIRE_X_DISPLAY();
        ASSERT_TRUE(desktoptest::OpenCaptureWindow(h.engine(), game));
        engine::RegisterGeneratedClips(h.engine().GetSystem<engine::Audio>());
        h.engine().scenes().Register(velmorin::kJamSceneName, velmorin::BuildParkingJamScene);
        Load(0);
    }
    void Load(int level) {
        // Levels count from zero here, while trace messages and picture names add one. Both keys
        // are written before LoadScene, so the scene is built with them already in the store.
        h.store().SetInt("ParkingJamlevel", level);
        h.store().SetInt("LevelNo", level);
        ASSERT_TRUE(h.engine().scenes().LoadScene(velmorin::kJamSceneName));
        Frames(3);
    }
    // The window draws the harness's engine, so it is released while `h` is still alive.
    void TearDown() override { game.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->RunFrame(1.0 / 60.0);
    }
    // Seconds are simulated, not wall-clock: 4.0 allows at most 240 frames. The condition is
    // tested before each frame, so one that already holds costs none, and once more after the last
    // frame.
    template <class Pred>
    bool Until(Pred pred, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }
    bool Shown(const std::string& path) {
        GameObject* o = h.FindPath(path);
        return o && o->activeInHierarchy();
    }
    // Looked up afresh on each call because Load replaces the scene. Nothing is checked for null,
    // so the jam scene must be loaded first.
    velmorin::LevelManager& Level() { return *velmorin::GameManager::Get()->level->GetComponent<velmorin::LevelManager>(); }
    GameObject& CarObject(int i) { return *Level().ParkingCars[static_cast<size_t>(i)].Get(); }
    // Aims 0.6 above the car's origin, at its body and not the ground. Depth is dropped, so a
    // point behind the camera would not be noticed.
    Vec2 ScreenOf(GameObject& o) {
        const Vec3 p = engine::Camera::main()->WorldToScreenPoint(o.transform().position() + Vec3(0, 0.6f, 0));
        return {p.x, p.y};
    }
    /// Press on car `i` and swipe it `d` along its axis, as a finger would, a frame per step.
    void Swipe(int i, int d) {
        GameObject& o = CarObject(i);
        const Vec2 from = ScreenOf(o);
        const bool across = o.GetComponent<velmorin::Car>()->horizontal;
        // The sign of `d` picks the way: a `horizontal` car at (400, 300) with d = -1 is dragged
        // to (240, 300).
        const Vec2 to = from + (across ? Vec2(static_cast<float>(d), 0) : Vec2(0, static_cast<float>(d))) * 160.f;
        auto& in = engine::Input::Get();
        // The pointer is moved before the press so that the press lands on the car, and a frame
        // runs before the drag begins.
        in.QueueMouseMove(from);
        in.QueueMouseButton(engine::MouseButton::Left, true);
        Frames(1);
        for (int k = 1; k <= 6; ++k) {
            in.QueueMouseMove(from + (to - from) * (static_cast<float>(k) / 6.f));
            Frames(1);
        }
        in.QueueMouseButton(engine::MouseButton::Left, false);
        Frames(2);
    }
    // Average colour of a square around `c`. CountPixels serves only as a clipped pixel walk, its
    // count ignored; a square wholly outside the image gives zero instead of dividing by zero.
    static Vec3 Mean(const desktop::Image& img, Vec2 c, float r) {
        Vec3 sum(0.f);
        int n = 0;
        CountPixels(img, c.x - r, c.y - r, c.x + r, c.y + r, [&](const uint8_t* p) {
            sum += Vec3(p[0], p[1], p[2]);
            ++n;
            return true;
        });
        return n ? sum / static_cast<float>(n) : sum;
    }
    harness::Harness h;
    std::unique_ptr<desktop::DesktopGame> game;
};

TEST_F(JamWindow, EveryCarOfAFreshLotIsDrawnWhereItStands) {
    const int last = velmorin::jam::LoadJamTable().totalLevels - 1;
    for (int level : {0, last}) {  // the smallest lot and the biggest
        SCOPED_TRACE("level " + std::to_string(level + 1));
        Load(level);
        ASSERT_TRUE(harness::Click(h, "Canvas/StartScreen/Play"));
        Frames(20);
        const desktop::Image lot = game->lastFrame();
        desktoptest::KeepPicture(lot, level == 0 ? "jam_fresh_lot" : "jam_fresh_lot_level" + std::to_string(level + 1),
                                 h.dataDir());
        EXPECT_GT(LumaVariance(lot), 200.0);
        const int n = static_cast<int>(Level().ParkingCars.size());
        std::vector<Vec2> at;
        for (int i = 0; i < n; ++i) {
            // Positions are taken before hiding, and no frame runs inside the loop, so the next
            // picture lacks all the cars at once.
            const Vec2 p = ScreenOf(CarObject(i));
            EXPECT_TRUE(p.x > 40 && p.y > 40 && p.x < 1240 && p.y < 680) << "car " << i + 1 << " inside the window";
            at.push_back(p);
            CarObject(i).SetActive(false);
        }
        Frames(2);
        const desktop::Image empty = game->lastFrame();
        // Compares mean colours as a distance in 0..255 RGB: a shift of 20 in every channel gives
        // about 34.6 and passes, one of 17 gives about 29.4 and fails.
        for (int i = 0; i < n; ++i)
            EXPECT_GT(glm::length(Mean(lot, at[static_cast<size_t>(i)], 8) - Mean(empty, at[static_cast<size_t>(i)], 8)), 30.f)
                << "car " << i + 1 << " is not seen where it stands";
    }
}

TEST_F(JamWindow, ASwipedCarIsSeenOnItsRoadAndTheWinScreenFollowsTheLastOne) {
    ASSERT_TRUE(harness::Click(h, "Canvas/StartScreen/Play"));
    Frames(5);
    const velmorin::jam::JamTable table = velmorin::jam::LoadJamTable();
    // The solver's moves are replayed in order as real swipes, so the level is won through input
    // alone.
    const auto solution = velmorin::jam::testing::Solve(table.levels[0]);
    ASSERT_TRUE(solution);
    const auto& moves = solution->moves;
    Swipe(moves[0].car, moves[0].direction);
    velmorin::Car* first = CarObject(moves[0].car).GetComponent<velmorin::Car>();
    ASSERT_TRUE(Until([&] { return !first->play; }, 4.0));
    Frames(75);  // lined up, turned, on the road
    const desktop::Image leaving = game->lastFrame();
    desktoptest::KeepPicture(leaving, "jam_car_leaving", h.dataDir());
    const Vec2 onRoad = ScreenOf(first->gameObject());
    EXPECT_TRUE(onRoad.x > 0 && onRoad.y > 0 && onRoad.x < 1280 && onRoad.y < 720) << "the leaving car is in view";
    // Starts at 1 because move 0 was played above for the picture. Each car's `play` must drop
    // before the next swipe.
    for (size_t k = 1; k < moves.size(); ++k) {
        Swipe(moves[k].car, moves[k].direction);
        velmorin::Car* c = CarObject(moves[k].car).GetComponent<velmorin::Car>();
        ASSERT_TRUE(Until([&] { return !c->play; }, 4.0)) << "car " << moves[k].car + 1;
    }
    ASSERT_TRUE(Until([&] { return Shown("Canvas/levelWinScreen"); }, 40.0));
    Frames(20);
    const desktop::Image win = game->lastFrame();
    desktoptest::KeepPicture(win, "jam_win", h.dataDir());
    const engine::ui::Rect next = engine::ui::RectOf(*h.FindPath("Canvas/levelWinScreen/Next")).ScreenRect();
    // The green NEXT button is drawn where it stands.
    const int green = CountPixels(win, next.min.x, next.min.y, next.max.x, next.max.y,
                                  [](const uint8_t* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; });
    // At least two fifths of the button must be green, which leaves room for its lettering: a
    // 200x50 box needs more than 4000 such pixels.
    EXPECT_GT(green, static_cast<int>((next.max.x - next.min.x) * (next.max.y - next.min.y) * 0.4f));
}

}  // namespace
