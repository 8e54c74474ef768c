/*
 * Plays random input into a running game and tallies what happens. Run loads a scene and calls
 * Event again and again; an event rolls one kind of input, queues it on the Input system and lets
 * time pass through Frames, the one place that advances the harness. Frames calls Check after each
 * frame, so an error line or soft lock is booked while its event is still current. Check talks
 * back to Run through restart_, which ends the inner loop. The random choices share rng_, so
 * adding, dropping or reordering a draw changes everything that follows for a given seed.
 */
#include "harness/Monkey.h"

#include <algorithm>
#include <array>

#include "platform/engine/input/Input.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/SoftLockWatchdog.h"
#include "scenes/GameScenes.h"

namespace harness {

namespace {

// Limits the stored messages only; errorLines goes on counting past it.
constexpr std::size_t kMaxFindings = 20;
// The captured console is read after each event and emptied now and then, so a long run stays flat.
constexpr std::size_t kClearLinesAt = 2000;
// Transport levels a run may pick (the level table has 21).
constexpr int kTransportLevels = 21;

constexpr std::array kKeys = {engine::Key::Up,     engine::Key::Down,     engine::Key::Left,  engine::Key::Right,
                              engine::Key::W,      engine::Key::A,        engine::Key::S,     engine::Key::D,
                              engine::Key::Space,  engine::Key::Enter,    engine::Key::Escape, engine::Key::R,
                              engine::Key::PageUp, engine::Key::PageDown, engine::Key::Tab,   engine::Key::Backspace};
constexpr std::array kPad = {engine::GamepadButton::A, engine::GamepadButton::B, engine::GamepadButton::X,
                             engine::GamepadButton::Y};

engine::Input& In(Harness& h) { return h.engine().GetSystem<engine::Input>(); }

}  // namespace

Monkey::Monkey(Harness& h, std::uint32_t seed) : h_(h), rng_(seed) {
    velmorin::RegisterScenes(h_.engine());
    // The returned reference is dropped here; Check fetches the watchdog again whenever it needs
    // the count.
    h_.engine().GetSystem<engine::ui::SoftLockWatchdog>();
}

// Both ends are included, so an index into n items is drawn with Uniform(0, n - 1). lo must not
// exceed hi.
int Monkey::Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

// Braces evaluate their parts left to right, so x takes its draw before y and a seed gives the
// same point.
engine::Vec2 Monkey::RandomPoint() {
    const engine::Vec2 screen = In(h_).screenSize();
    return {std::uniform_real_distribution<float>(0.f, screen.x)(rng_),
            std::uniform_real_distribution<float>(0.f, screen.y)(rng_)};
}

// n and done advance together: 5000 events at 2000 per scene make stretches of 2000, 2000 and
// 1000. eventsPerScene must be at least 1, since done moves only in the inner loop, and at least
// one scene must be registered.
void Monkey::Run(std::int64_t events, std::int64_t eventsPerScene, const std::string& scene) {
    auto& scenes = h_.engine().scenes();
    int next = scene.empty() ? Uniform(0, scenes.SceneCount() - 1) : scenes.BuildIndexOf(scene);
    // A name that gives a negative index starts the run at scene 0.
    if (next < 0) next = 0;
    for (std::int64_t done = 0; done < events;) {
        StartScene(next);
        next = (next + 1) % scenes.SceneCount();
        // Cleared after StartScene because its two frames run Check as well; a lock reported there
        // is counted but does not cut the new stretch short.
        restart_ = false;
        for (std::int64_t n = 0; n < eventsPerScene && done < events && !restart_; ++n, ++done) Event();
    }
}

void Monkey::StartScene(int buildIndex) {
    auto& scenes = h_.engine().scenes();
    // The player picked some transport level before; the scene reads the choice when it is built.
    h_.store().SetInt("SelectedLevelIndex", Uniform(0, kTransportLevels - 1));
    // The scene before may have been left paused or slowed.
    h_.engine().time().SetTimeScale(1.f);
    scenes.LoadScene(buildIndex);
    Frames(2);
}

void Monkey::Event() {
    // Counted before the input is made, so a finding names the event in progress, starting at 1.
    ++result_.events;
    // Shares out of 100: control tap 40, tap anywhere 20, drag 8, keys 20, pad 3, focus loss 1,
    // waiting 8. Of the waiting rolls, 92 to 97 last up to 60 frames, 98 and 99 up to 400.
    const int roll = Uniform(0, 99);
    if (roll < 40) TapControl();
    else if (roll < 60) TapSomewhere();
    else if (roll < 68) DragSomewhere();
    else if (roll < 88) Keys();
    else if (roll < 91) {
        // A game-pad press.
        const auto b = kPad[static_cast<std::size_t>(Uniform(0, kPad.size() - 1))];
        In(h_).QueueGamepadButton(b, true);
        Frames(1);
        // Released in a later frame than the press, so the game gets a frame with the button down.
        In(h_).QueueGamepadButton(b, false);
        Frames(1);
    } else if (roll < 92) {
        // The window loses focus for a moment.
        In(h_).QueueFocus(false);
        Frames(Uniform(1, 30));
        In(h_).QueueFocus(true);
        Frames(1);
    } else {
        // The player waits and watches.
        Frames(Uniform(1, roll < 98 ? 60 : 400));
    }
}

void Monkey::TapSomewhere() {
    const engine::Vec2 p = RandomPoint();
    In(h_).QueueMouseMove(p);
    In(h_).QueueMouseButton(engine::MouseButton::Left, true);
    Frames(Uniform(1, 3));
    In(h_).QueueMouseButton(engine::MouseButton::Left, false);
    Frames(1);
}

void Monkey::TapControl() {
    // A tap on a live control, where it shows: covered or not, the tap goes to what is on top.
    auto* es = h_.engine().FindSystem<engine::ui::EventSystem>();
    std::vector<engine::ui::Selectable*> live;
    if (es)
        for (engine::ui::Selectable* s : es->selectables())
            if (s && s->enabled() && s->gameObject().activeInHierarchy()) live.push_back(s);
    // Also taken when there is no event system. Going on with an empty list would ask Uniform for
    // the range 0 to -1.
    if (live.empty()) {
        TapSomewhere();
        return;
    }
    engine::ui::Selectable* s = live[static_cast<std::size_t>(Uniform(0, static_cast<int>(live.size()) - 1))];
    const engine::ui::Rect r = s->rectTransform().ScreenRect();
    // The distribution needs its lower bound not above its upper one. An inverted rectangle, say
    // min.x 100 and max.x 90, is narrowed to x = 100.
    const engine::Vec2 p{std::uniform_real_distribution<float>(r.min.x, std::max(r.min.x, r.max.x))(rng_),
                         std::uniform_real_distribution<float>(r.min.y, std::max(r.min.y, r.max.y))(rng_)};
    In(h_).QueueMouseMove(p);
    In(h_).QueueMouseButton(engine::MouseButton::Left, true);
    // Mostly a tap; now and then a long press (hold buttons act while held).
    Frames(Uniform(0, 9) == 0 ? Uniform(5, 90) : 1);
    In(h_).QueueMouseButton(engine::MouseButton::Left, false);
    Frames(1);
}

void Monkey::DragSomewhere() {
    const engine::Vec2 from = RandomPoint(), to = RandomPoint();
    const int steps = Uniform(2, 12);
    In(h_).QueueMouseMove(from);
    In(h_).QueueMouseButton(engine::MouseButton::Left, true);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps the pointer stands at 1/4, 2/4, 3/4 and then exactly at the end point
        // before the release.
        In(h_).QueueMouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Frames(1);
    }
    In(h_).QueueMouseButton(engine::MouseButton::Left, false);
    Frames(1);
}

void Monkey::Keys() {
    // One to three keys held together for a while (driving holds the arrows for seconds).
    const int count = Uniform(1, 3);
    std::array<engine::Key, 3> held{};
    for (int i = 0; i < count; ++i) {
        // The same key can be drawn twice; it is then queued down twice and up twice, so nothing
        // stays held after the event.
        held[static_cast<std::size_t>(i)] = kKeys[static_cast<std::size_t>(Uniform(0, kKeys.size() - 1))];
        In(h_).QueueKey(held[static_cast<std::size_t>(i)], true);
    }
    // One time in four a long hold of 30 to 240 frames, otherwise 1 to 6.
    Frames(Uniform(0, 3) == 0 ? Uniform(30, 240) : Uniform(1, 6));
    for (int i = 0; i < count; ++i) In(h_).QueueKey(held[static_cast<std::size_t>(i)], false);
    Frames(1);
}

void Monkey::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Read before the frame, so a load that happens during it shows as a changed count.
        // Several loads in one frame count as one.
        const int loads = h_.engine().scenes().loadCount();
        h_.Frame();
        ++result_.frames;
        if (h_.engine().scenes().loadCount() != loads) {
            ++result_.sceneLoads;
            const std::string& name = h_.engine().scenes().activeSceneName();
            if (std::find(result_.scenesSeen.begin(), result_.scenesSeen.end(), name) == result_.scenesSeen.end())
                result_.scenesSeen.push_back(name);
        }
        Check();
    }
}

void Monkey::Check() {
    engine::Console& console = h_.console();
    const auto& lines = console.Lines();
    // linesRead_ is the index of the first unread line and survives between calls, so a line is
    // counted once.
    for (; linesRead_ < lines.size(); ++linesRead_) {
        if (lines[linesRead_].level != engine::LogLevel::Error) continue;
        ++result_.errorLines;
        if (result_.findings.size() < kMaxFindings)
            result_.findings.push_back("event " + std::to_string(result_.events) + ", scene '" +
                                       h_.engine().scenes().activeSceneName() + "': " + lines[linesRead_].text);
    }
    if (lines.size() >= kClearLinesAt) {
        console.ClearLines();
        // Must go with the clearing: an old index of 2000 would skip the next 2000 lines.
        linesRead_ = 0;
    }
    const std::int64_t locks = h_.engine().GetSystem<engine::ui::SoftLockWatchdog>().reports();
    if (locks != locksSeen_) {
        // reports() is taken as a running total, so only the growth is added: 3 reported with 2
        // seen adds 1.
        result_.softLocks += locks - locksSeen_;
        locksSeen_ = locks;
        restart_ = true;  // nothing more can happen here; go on from the next scene
    }
}

std::string Monkey::Summary() const {
    std::string scenes;
    for (const auto& s : result_.scenesSeen) scenes += (scenes.empty() ? "" : ", ") + s;
    return std::to_string(result_.events) + " events, " + std::to_string(result_.frames) + " frames, " +
           std::to_string(result_.softLocks) + " soft locks, " + std::to_string(result_.errorLines) +
           " error lines, " + std::to_string(result_.sceneLoads) + " scene loads (" + scenes + ")";
}

}  // namespace harness
