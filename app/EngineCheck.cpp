/*
 * Builds a self-running demo scene and wires its controls. BuildEngineCheck makes the yard and the
 * interface, adds two sound sources and hands references to all of them to one EngineCheckDriver.
 * From then on the driver's Update moves the car and refreshes the interface each frame, while
 * button clicks reach it through listeners. Each reference is tested before use, so a missing part
 * is skipped and the rest goes on.
 */
#include "EngineCheck.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/desktop/DemoScenes.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace velmorin::app {

namespace {

// Drives the demo car along the road, turns the timer and keeps the status line current.
class EngineCheckDriver final : public engine::Component {
public:
    // Shared because BuildEngineCheck returns long before the driver stops reading the timer and
    // the status text.
    std::shared_ptr<desktop::demo::InterfaceScreen> screen;
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::AudioSource> sfx;
    engine::Ref<engine::AudioSource> music;

    void Start() override {
        // The source is created with playOnAwake off, so the music begins here, once its clip,
        // loop and volume are set.
        if (auto* m = music.Get()) {
            m->SetClip(engine::Audio::Get().FindClip("music_menu"));
            m->SetLoop(true);
            m->SetVolume(0.6f);
            m->Play();
        }
    }

    void Update() override {
        const float dt = engine::GameTime().deltaTime();
        if (engine::GameObject* c = car.Get()) {
            // Up the road to the ramp and back, turning round at each end.
            z_ += direction_ * speed_ * dt;
            if (z_ > 18.f || z_ < -12.f) direction_ = -direction_;
            // z_ decides the place along the road: x and y stay as they are, but a z set elsewhere
            // is overwritten on the next frame.
            c->transform().localPosition = engine::Vec3(c->transform().localPosition.x, c->transform().localPosition.y, z_);
            c->transform().SetLocalEulerAngles({0, direction_ > 0 ? 0.f : 180.f, 0});
            // Distance divided by the radius 0.42 gives radians, and 57.3 turns them into degrees:
            // at 60 frames a second the car moves 0.1, so a wheel turns about 13.6 degrees. The
            // spin needs no sign for the way back because the whole car is turned by 180 degrees.
            for (int i = 0; i < 4; ++i)
                if (engine::Transform* w = c->transform().Find("Wheel" + std::to_string(i)))
                    w->Rotate({speed_ * dt / 0.42f * 57.3f, 0, 0}, true);
        }
        // Fills once every 6 seconds and starts again: at 15 seconds, 2.5 leaves 0.5, half full.
        if (auto* timer = screen ? screen->timer.Get() : nullptr)
            timer->SetFillAmount(std::fmod(engine::GameTime().unscaledTime() / 6.f, 1.f));
        ++frames_;
        sinceStatus_ += engine::GameTime().unscaledDeltaTime();
        // Averages over at least half a second, so the figure stays readable and the divisor is
        // never zero: 30 frames in 0.5 seconds show 60 fps. The counters restart even when there
        // is no status text.
        if (sinceStatus_ >= 0.5f) {
            if (auto* status = screen ? screen->status.Get() : nullptr) {
                char line[96];
                std::snprintf(line, sizeof line, "Engine check  %.0f fps  Esc: quit", frames_ / sinceStatus_);
                status->text = line;
            }
            frames_ = 0;
            sinceStatus_ = 0;
        }
        if (engine::Input::Get().GetKeyDown(engine::Key::Escape)) engine::Device::Quit();
    }

    void Click() {
        if (auto* s = sfx.Get()) s->PlayOneShot(engine::Audio::Get().FindClip("button_click"));
    }
    // Start has already called Play, so resuming with UnPause is enough.
    void ToggleMusic() {
        Click();
        if (auto* m = music.Get()) {
            if (m->isPlaying())
                m->Pause();
            else
                m->UnPause();
        }
    }
    void Coin() {
        if (auto* s = sfx.Get()) s->PlayOneShot(engine::Audio::Get().FindClip("coin"));
    }

private:
    float z_ = 6.f, direction_ = 1.f, speed_ = 6.f;
    int frames_ = 0;
    float sinceStatus_ = 0;
};

void BuildEngineCheck(engine::Engine& e) {
    desktop::demo::Yard yard = desktop::demo::BuildYard(e, 400);
    auto screen = std::make_shared<desktop::demo::InterfaceScreen>();
    desktop::demo::BuildInterfaceScreen(e, *screen, /*transparentBackdrop=*/true);

    engine::Engine::BuildScope scope(e);
    if (engine::GameObject* cam = yard.camera.Get()) cam->AddComponent<engine::AudioListener>();
    // The panel to the left, so the car drives up the road beside it rather than behind it.
    if (engine::GameObject* canvas = screen->canvas.Get())
        if (engine::Transform* panel = canvas->transform().Find("Panel"))
            engine::ui::RectOf(panel->gameObject()).SetAnchoredPosition({-330, -30});
    engine::GameObject& sound = e.CreateObject("Engine Check");
    auto& sfx = sound.AddComponent<engine::AudioSource>();
    sfx.playOnAwake = false;
    sfx.ignoreListenerPause = true;
    // Music has its own source, so pausing it leaves the button sounds alone.
    engine::GameObject& musicObj = e.CreateObject("Music", &sound);
    auto& music = musicObj.AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    auto& driver = sound.AddComponent<EngineCheckDriver>();
    // These fields must be set before Start runs; with an empty music reference it would do
    // nothing and the music would stay silent.
    driver.screen = screen;
    driver.car = yard.car;
    driver.sfx = sfx;
    driver.music = music;

    // The listeners hold a Ref and ask it on each click, so a click does nothing once the driver
    // is gone.
    const engine::Ref<EngineCheckDriver> ref(driver);
    if (auto* b = screen->play.Get()) b->onClick.AddListener([ref] { if (auto* d = ref.Get()) d->ToggleMusic(); });
    if (auto* b = screen->settings.Get()) b->onClick.AddListener([ref] { if (auto* d = ref.Get()) d->Coin(); });
    if (auto* s = screen->volume.Get()) {
        // Shows the current master volume without raising a change; only later moves of the slider
        // set it.
        s->SetValueWithoutNotify(engine::AudioListener::volume());
        s->onValueChanged.AddListener([](float v) { engine::AudioListener::SetVolume(v); });
    }
}

}  // namespace

// Only records the name and the builder; the objects are made when the scene is loaded.
void RegisterEngineCheck(engine::Engine& engine) { engine.scenes().Register(kEngineCheckScene, BuildEngineCheck); }

}  // namespace velmorin::app
