/*
 * Sets up the runner scene for the tests and plays it through clicks, taps and keys. The
 * constructor registers clips and scenes, which has to come before Load(); SkipIntro() and
 * StartRun() then follow in that order, and LoadAndStart() does all three. The lookups search the
 * scene again on each call, so they keep up with a car that has been removed. PlayTo() repeats
 * BotStep(), which asks WantsTurn() whether a bend is due and remembers the last one taken.
 */
#include "runner/RunnerFixture.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/HeadlessAudioBackend.h"
#include "platform/engine/input/Input.h"
#include "runner/KRTGameController.h"
#include "runner/KRTPlayer.h"
#include "runner/PathFollow.h"
#include "scenes/RunnerScene.h"

namespace runnertest {

using namespace velmorin;

RunnerWorld::RunnerWorld() {
    auto& audio = h.engine().GetSystem<engine::Audio>();
    for (const char* clip : {"coin", "level_complete", "level_fail", "countdown_beep", "whoosh", "button_click"})
        audio.RegisterClip(engine::AudioClip::Create(clip, 0.5f));
    auto& scenes = h.engine().scenes();
    // One bare object is enough for tests that only ask which scene is active.
    scenes.Register("MainMenuVelmorin", [](engine::Engine& e) { e.CreateObject("MainMenuRoot"); });
    scenes.Register(std::string(kRunnerSceneName), BuildRunnerScene);
}

void RunnerWorld::Load() {
    h.engine().scenes().LoadScene(kRunnerSceneName);
    h.Frames(2);
}

bool RunnerWorld::SkipIntro() {
    // The button is not there at once, so the click waits for it, for up to six seconds.
    if (!h.RunUntil([&] { return Shown("IntroRig/IntroCanvas/Skip"); }, 6.0)) return false;
    return harness::Click(h, "IntroRig/IntroCanvas/Skip");
}

bool RunnerWorld::StartRun() {
    if (!harness::Click(h, "StartCanvas/TapToStart")) return false;
    h.Frame();
    return Player() && Player()->isPlay;
}

// A failed ASSERT leaves only this function: the failure is recorded, but the calling test carries
// on.
void RunnerWorld::LoadAndStart() {
    Load();
    ASSERT_TRUE(SkipIntro());
    ASSERT_TRUE(StartRun());
}

KRTGameController& RunnerWorld::Controller() {
    engine::GameObject* gc = h.FindPath("GameController");
    EXPECT_NE(gc, nullptr);
    return *gc->GetComponent<KRTGameController>();
}

PathFollow* RunnerWorld::Intro() {
    engine::GameObject* car = h.FindPath("IntroRig/IntroCar");
    return car ? car->GetComponent<PathFollow>() : nullptr;
}

engine::GameObject* RunnerWorld::Car() { return Controller().CurrentCar(); }

KRTPlayer* RunnerWorld::Player() {
    engine::GameObject* car = Car();
    return car ? car->GetComponent<KRTPlayer>() : nullptr;
}

bool RunnerWorld::Shown(const std::string& path) {
    engine::GameObject* o = h.FindPath(path);
    return o && o->activeInHierarchy();
}

int RunnerWorld::Money() { return h.store().GetInt("Money", 0); }

int RunnerWorld::Played(const std::string& clip) {
    auto* recorder = h.engine().GetSystem<engine::Audio>().recorder();
    // Without a recorder the answer is -1, so a test expecting 0 plays cannot pass by accident.
    return recorder ? recorder->Count(engine::AudioOp::PlayOneShot, clip) : -1;
}

bool RunnerWorld::WantsTurn() {
    KRTPlayer* player = Player();
    if (!player) return false;
    const engine::Vec3 at = Car()->transform().position();
    const bool alongZ = player->turnDirection == 0.f;
    const float half = static_cast<float>(runner_scene::kRoadSize) * 0.5f;
    const std::string bendName = std::string(runner_scene::kTurn) + "(Clone)";
    engine::GameObject* bend = nullptr;
    float best = 1e9f;
    for (engine::GameObject* o : h.engine().RootObjects()) {
        // The bend just taken is still within reach after the turn and would otherwise trigger a
        // second one.
        if (o->name != bendName || o == lastBend_.Get()) continue;
        const engine::Vec3 d = o->transform().position() - at;
        const float ahead = alongZ ? d.z : d.x;
        const float side = alongZ ? d.x : d.z;
        // Keeps the nearest bend on the car's own lane, including one up to half a road piece
        // behind.
        if (std::fabs(side) < half && ahead > -half && ahead < best) {
            best = ahead;
            bend = o;
        }
    }
    // The turn takes effect in the next frame, before that frame's move: turn when the centre of
    // the bend is within half a frame's travel.
    const float step = player->speed * (1.f / 60.f) * h.engine().time().timeScale();
    if (!bend || best > step * 0.5f) return false;
    lastBend_ = bend;
    return true;
}

// False means there is no car left, not that no turn was made.
bool RunnerWorld::BotStep(bool turn) {
    if (!Player()) return false;
    if (turn && WantsTurn()) {
        // Taps and the keyboard take turns, so both ways in are played.
        if (++turns % 2)
            harness::Tap(h, 640, 300);
        else
            harness::PressKey(h, engine::Key::Space);
        return true;
    }
    h.Frame();
    return true;
}

bool RunnerWorld::PlayTo(int score, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += 1.0 / 60.0) {
        if (Controller().score >= score) return true;
        if (!BotStep()) return false;
    }
    // Counts the points gained in the very last step, which the check inside the loop no longer
    // sees.
    return Controller().score >= score;
}

}  // namespace runnertest
