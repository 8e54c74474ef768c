#include "platform/shooter/ShooterFactory.h"

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/FpsCharacter.h"
#include "platform/shooter/FpsControls.h"
#include "platform/shooter/Health.h"
#include "platform/shooter/Weapon.h"

namespace shooter {

using engine::Vec2;
using engine::Vec3;

namespace {

// Generated sounds: a shot is a sharp noise burst over a low thump; a reload two metal clicks.
engine::AudioClipPtr Noise(const char* name, float seconds, float decay, float thumpHz, float clickAt) {
    const int rate = 22050;
    const int n = int(seconds * float(rate));
    std::vector<float> s(size_t(n), 0.f);
    uint32_t r = 0x9e3779b9u;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(rate);
        r = r * 1664525u + 1013904223u;
        const float white = float(r >> 8) / float(1u << 23) - 1.f;
        float v = 0;
        if (thumpHz > 0) v = (0.7f * white + 0.5f * std::sin(2 * 3.14159265f * thumpHz * t)) * std::exp(-t * decay);
        if (clickAt > 0)
            for (float at : {0.f, clickAt}) {
                const float u = t - at;
                if (u >= 0 && u < 0.04f) v += 0.6f * white * std::exp(-u * 120.f);
            }
        s[size_t(i)] = std::clamp(v, -1.f, 1.f);
    }
    return engine::AudioClip::FromFloat(name, std::move(s), 1, rate);
}

const engine::AudioClipPtr& ShotClip() {
    static const engine::AudioClipPtr c = Noise("gunshot", 0.35f, 14.f, 70.f, 0.f);
    return c;
}
const engine::AudioClipPtr& ReloadClip() {
    static const engine::AudioClipPtr c = Noise("reload", 0.6f, 0.f, 0.f, 0.45f);
    return c;
}
const engine::AudioClipPtr& EmptyClip() {
    static const engine::AudioClipPtr c = Noise("empty_click", 0.06f, 0.f, 0.f, 0.001f);
    return c;
}

engine::ParticleSystem& MuzzleFlash(engine::GameObject& at) {
    auto& fx = at.AddComponent<engine::ParticleSystem>();
    fx.playOnAwake = false;
    fx.loop = false;
    fx.duration = 0.05f;
    fx.rateOverTime = 0;
    fx.bursts.push_back({0.f, 8, 1, 0.01f});
    fx.startLifetime = {0.04f, 0.08f};
    fx.startSpeed = {2.f, 5.f};
    fx.startSize = {0.08f, 0.16f};
    fx.startColor = {1.f, 0.85f, 0.4f, 1.f};
    fx.shape = engine::ParticleShape::Cone;
    fx.shapeAngle = 15;
    fx.shapeRadius = 0.02f;
    fx.endAlphaFactor = 0;
    return fx;
}

using engine::ui::ImageWidget;

}  // namespace

engine::GameObject& CreateCharacter(engine::Engine& e, Vec3 position, float yaw, const std::string& name) {
    engine::Engine::BuildScope scope(e);
    engine::GameObject& root = e.CreateObject(name);
    root.tag = "Player";
    root.transform().SetPosition(position);
    root.transform().SetRotation(engine::EulerDegrees(Vec3(0, yaw, 0)));
    root.AddComponent<engine::Rigidbody>(80.f);
    root.AddComponent<engine::CapsuleCollider>(0.35f, 1.8f).SetCenter(Vec3(0, 0.9f, 0));
    root.AddComponent<Health>(100.f);

    engine::GameObject& cam = e.CreateObject("PlayerCamera", &root);
    cam.transform().localPosition = Vec3(0, 1.6f, 0);
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 65;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 200;

    engine::GameObject& gunObj = e.CreateObject("Weapon", &cam);
    gunObj.transform().localPosition = Vec3(0.25f, -0.2f, 0.45f);
    engine::GameObject& muzzle = e.CreateObject("Muzzle", &gunObj);
    muzzle.transform().localPosition = Vec3(0, 0.02f, 0.35f);
    auto& gun = gunObj.AddComponent<Weapon>();
    gun.aimFrom = &cam;
    gun.owner = &root;
    gun.muzzleFlash = &MuzzleFlash(muzzle);
    gun.audio = &gunObj.AddComponent<engine::AudioSource>();
    gun.audio->playOnAwake = false;
    gun.fireClip = ShotClip();
    gun.reloadClip = ReloadClip();
    gun.emptyClip = EmptyClip();

    auto& character = root.AddComponent<FpsCharacter>();
    character.cameraRig = &cam;
    character.weapon = &gun;
    root.AddComponent<FpsControls>().character = &character;
    return root;
}

engine::GameObject& CreateEnemy(engine::Engine& e, Vec3 position, float yaw, const std::string& name) {
    engine::Engine::BuildScope scope(e);
    engine::GameObject& root = e.CreateObject(name);
    root.tag = "Enemy";
    root.transform().SetPosition(position);
    root.transform().SetRotation(engine::EulerDegrees(Vec3(0, yaw, 0)));
    root.AddComponent<engine::Rigidbody>(70.f);
    root.AddComponent<engine::CapsuleCollider>(0.35f, 1.8f).SetCenter(Vec3(0, 0.9f, 0));
    root.AddComponent<Health>(100.f);
    engine::GameObject& gun = e.CreateObject("Gun", &root);
    gun.transform().localPosition = Vec3(0.25f, 1.4f, 0.5f);
    auto& ai = root.AddComponent<EnemyAI>();
    ai.muzzleFlash = &MuzzleFlash(gun);
    ai.audio = &gun.AddComponent<engine::AudioSource>();
    ai.audio->playOnAwake = false;
    ai.audio->spatialBlend = 1;
    ai.fireClip = ShotClip();
    return root;
}

engine::GameObject& CreateShooterHud(engine::Engine& e, engine::GameObject& character, const std::string& name) {
    engine::Engine::BuildScope scope(e);
    engine::GameObject& root = e.CreateObject(name);
    root.AddComponent<engine::ui::Canvas>().sortingOrder = 4;
    engine::ui::RectOf(root);
    const engine::Color pad{0.1f, 0.1f, 0.12f, 0.45f};
    const engine::Color fire{0.85f, 0.2f, 0.15f, 0.6f};

    engine::GameObject& look = e.CreateObject("Look", &root);
    auto& lookRect = engine::ui::RectOf(look);
    lookRect.SetAnchors(Vec2(0.5f, 0), Vec2(1, 1));
    lookRect.SetSizeDelta(Vec2(0));
    look.AddComponent<engine::ui::Image>().color = engine::Color::Clear();
    auto& lookPad = look.AddComponent<LookPad>();

    engine::GameObject& stick = ImageWidget(e, "Move", root, Vec2(0, 0), Vec2(190, 170), Vec2(260, 260), pad);
    engine::GameObject& knob = ImageWidget(e, "Knob", stick, Vec2(0.5f), Vec2(0), Vec2(100, 100), pad);
    knob.GetComponent<engine::ui::Image>()->raycastTarget = false;
    auto& moveStick = stick.AddComponent<TouchStick>();
    moveStick.knob = &knob;

    auto& fireButton = ImageWidget(e, "Fire", root, Vec2(1, 0), Vec2(-130, 150), Vec2(170, 170), fire).AddComponent<engine::ui::Button>();
    auto& jumpButton = ImageWidget(e, "Jump", root, Vec2(1, 0), Vec2(-320, 90), Vec2(120, 120), pad).AddComponent<engine::ui::Button>();
    auto& reloadButton = ImageWidget(e, "Reload", root, Vec2(1, 0), Vec2(-130, 340), Vec2(120, 100), pad).AddComponent<engine::ui::Button>();
    engine::GameObject& cross = ImageWidget(e, "Crosshair", root, Vec2(0.5f), Vec2(0), Vec2(12, 12), engine::Color::White());
    cross.GetComponent<engine::ui::Image>()->raycastTarget = false;

    if (FpsControls* c = character.GetComponent<FpsControls>()) {
        c->moveStick = &moveStick;
        c->lookPad = &lookPad;
        c->fireButton = &fireButton;
        c->jumpButton = &jumpButton;
        c->reloadButton = &reloadButton;
    }
    return root;
}

}  // namespace shooter
