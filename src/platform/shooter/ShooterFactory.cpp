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
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = 4;
    canvas.scaleMode = engine::ui::ScaleMode::Fit;  // on screen whole at any window shape
    engine::ui::RectOf(root);
    using engine::ui::PadLook;
    using engine::ui::PadWidget;
    auto button = [](engine::GameObject& o) -> engine::ui::Button& {
        auto& b = o.AddComponent<engine::ui::Button>();
        b.colors.pressed = engine::ui::kPadPressedTint;
        b.navigable = false;  // held with a finger, never a stop for keyboard navigation
        return b;
    };

    // Dragging anywhere on the right half turns the view; the buttons sit on top of it.
    engine::GameObject& look = e.CreateObject("Look", &root);
    auto& lookRect = engine::ui::RectOf(look);
    lookRect.SetAnchors(Vec2(0.5f, 0), Vec2(1, 1));
    lookRect.SetSizeDelta(Vec2(0));
    look.AddComponent<engine::ui::Image>().color = engine::Color::Clear();
    auto& lookPad = look.AddComponent<LookPad>();

    // The walk stick under the left thumb; fire under the right with aim, reload and jump about it.
    engine::GameObject& stick =
        PadWidget(e, "Move", root, Vec2(0, 0), Vec2(180, 170), Vec2(260, 260), {{0.12f, 0.13f, 0.17f, 0.45f}, "circle"});
    engine::GameObject& knob = PadWidget(e, "Knob", stick, Vec2(0.5f), Vec2(0), Vec2(110, 110),
                                         {{0.92f, 0.94f, 0.96f, 0.85f}, "circle", "arrow_up", {0.2f, 0.22f, 0.28f, 0.8f}, 0.45f});
    knob.GetComponent<engine::ui::Image>()->raycastTarget = false;
    auto& moveStick = stick.AddComponent<TouchStick>();
    moveStick.knob = &knob;

    const PadLook dark{{0.12f, 0.13f, 0.17f, 0.5f}, "circle", "", {1.f, 1.f, 1.f, 0.92f}, 0.56f};
    PadLook fireLook{{0.85f, 0.2f, 0.15f, 0.65f}, "circle", "fire", {1.f, 1.f, 1.f, 0.95f}, 0.55f};
    auto& fireButton = button(PadWidget(e, "Fire", root, Vec2(1, 0), Vec2(-130, 150), Vec2(180, 180), fireLook));
    PadLook aimLook = dark;
    aimLook.icon = "aim";
    auto& aimButton = button(PadWidget(e, "Aim", root, Vec2(1, 0), Vec2(-310, 265), Vec2(116, 116), aimLook));
    PadLook reloadLook = dark;
    reloadLook.icon = "reload";
    auto& reloadButton = button(PadWidget(e, "Reload", root, Vec2(1, 0), Vec2(-130, 310), Vec2(100, 100), reloadLook));
    PadLook jumpLook = dark;
    jumpLook.icon = "jump";
    auto& jumpButton = button(PadWidget(e, "Jump", root, Vec2(1, 0), Vec2(-320, 95), Vec2(120, 120), jumpLook));
    engine::GameObject& cross = ImageWidget(e, "Crosshair", root, Vec2(0.5f), Vec2(0), Vec2(40, 40), {1.f, 1.f, 1.f, 0.85f});
    cross.GetComponent<engine::ui::Image>()->sprite = "icon:aim";
    cross.GetComponent<engine::ui::Image>()->raycastTarget = false;

    if (FpsControls* c = character.GetComponent<FpsControls>()) {
        c->moveStick = &moveStick;
        c->lookPad = &lookPad;
        c->fireButton = &fireButton;
        c->jumpButton = &jumpButton;
        c->reloadButton = &reloadButton;
        c->aimButton = &aimButton;
    }
    return root;
}

}  // namespace shooter
