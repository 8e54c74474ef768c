/*
 * Builds the shooter's scene objects in code: the player with camera and gun, an armed enemy, a
 * figure without body, health or AI, and the on-screen interface. Each builder works inside a
 * BuildScope, creates a root, adds children and components, hands references between them and
 * returns the root. Shared helpers supply the pistol, flash, particles and generated sounds, so
 * player and enemy guns look alike and fire with the same sound. CreateShooterHud links its touch
 * widgets into the FpsControls of the object it is given, so the character has to be built first.
 */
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
#include "platform/engine/ui/PromptStrip.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/Figure.h"
#include "platform/shooter/ShooterHud.h"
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
    // Mono samples are computed one by one; 0.35 s at this rate gives 7717 of them. A thumpHz of 0
    // leaves out the shot part and a clickAt of 0 leaves out the clicks, so one function makes all
    // three sounds.
    const int rate = 22050;
    const int n = int(seconds * float(rate));
    std::vector<float> s(size_t(n), 0.f);
    // The fixed seed makes the noise, and so each clip, the same on every run. Unsigned overflow
    // in the step below wraps by definition and is part of the generator.
    uint32_t r = 0x9e3779b9u;
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(rate);
        r = r * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 span 0 to just under 2, and subtracting 1 centres them:
        // 0 gives -1, 0x800000 gives 0.
        const float white = float(r >> 8) / float(1u << 23) - 1.f;
        float v = 0;
        // Noise and thump fade together. With a decay of 14 the level is down to about a quarter
        // after 0.1 s.
        if (thumpHz > 0) v = (0.7f * white + 0.5f * std::sin(2 * 3.14159265f * thumpHz * t)) * std::exp(-t * decay);
        if (clickAt > 0)
            for (float at : {0.f, clickAt}) {
                // Each click starts at its own time and is cut after 0.04 s, when the exponential
                // has fallen to under one percent, so the cut is not heard as a step.
                const float u = t - at;
                if (u >= 0 && u < 0.04f) v += 0.6f * white * std::exp(-u * 120.f);
            }
        // Noise plus thump can reach 1.2 at the start, and overlapping clicks can pass 1 too, so
        // the sum is clamped to the sample range.
        s[size_t(i)] = std::clamp(v, -1.f, 1.f);
    }
    return engine::AudioClip::FromFloat(name, std::move(s), 1, rate);
}

const engine::AudioClipPtr& ShotClip() {
    // Built on the first call and then shared by every gun, so making another enemy costs no new
    // synthesis.
    static const engine::AudioClipPtr c = Noise("gunshot", 0.35f, 14.f, 70.f, 0.f);
    return c;
}
const engine::AudioClipPtr& ReloadClip() {
    // No thump, only clicks at 0 and 0.45 s; the second ends at 0.49, inside the 0.6 s clip.
    static const engine::AudioClipPtr c = Noise("reload", 0.6f, 0.f, 0.f, 0.45f);
    return c;
}
const engine::AudioClipPtr& EmptyClip() {
    // The two clicks start a millisecond apart and merge into a single tick.
    static const engine::AudioClipPtr c = Noise("empty_click", 0.06f, 0.f, 0.f, 0.001f);
    return c;
}

// Adds a short one-off particle burst to the object. It neither loops nor starts by itself, so
// whoever holds the reference has to play it for each shot.
engine::ParticleSystem& MuzzleFlash(engine::GameObject& at) {
    auto& fx = at.AddComponent<engine::ParticleSystem>();
    fx.playOnAwake = false;
    fx.loop = false;
    fx.duration = 0.05f;
    // With no steady rate, the particles come from the burst entry alone.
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

// Each name used here goes with a single colour, so repeated calls ask for the same definition.
// Giving a name a second colour would make two callers disagree about one material.
std::shared_ptr<engine::Material> Colour(const char* name, engine::Color c) {
    return engine::Materials::Define(name, "Standard", [&](engine::Material& m) { m.SetColor(c); });
}

// Makes a visible child with a mesh and a shared material. Position and angles are relative to the
// parent, and no collider is added, so parts do not change the physical shape of what they hang
// on.
engine::GameObject& Part(engine::Engine& e, const char* name, engine::GameObject& parent,
                         std::shared_ptr<const engine::Mesh> mesh, const std::shared_ptr<engine::Material>& m, Vec3 at,
                         Vec3 euler = Vec3(0.f)) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    o.transform().localPosition = at;
    o.transform().SetLocalEulerAngles(euler);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetSharedMaterial(m);
    return o;
}

/// A pistol along +Z under `gun`: slide, frame and grip, the muzzle at about z 0.3.
void PistolModel(engine::Engine& e, engine::GameObject& gun) {
    const auto steel = Colour("Shooter/GunSteel", {0.30f, 0.31f, 0.34f, 1});
    const auto grip = Colour("Shooter/GunGrip", {0.28f, 0.2f, 0.14f, 1});
    Part(e, "Slide", gun, engine::Mesh::Box({0.048f, 0.05f, 0.22f}), steel, {0, 0.02f, 0.13f});
    Part(e, "Frame", gun, engine::Mesh::Box({0.044f, 0.035f, 0.17f}), steel, {0, -0.02f, 0.1f});
    Part(e, "Grip", gun, engine::Mesh::Box({0.044f, 0.12f, 0.06f}), grip, {0, -0.08f, 0.03f}, {-12, 0, 0});
}

/// A star of bright light at the muzzle, hidden until a shot.
engine::GameObject& FlashModel(engine::Engine& e, engine::GameObject& muzzle) {
    const auto light = Colour("Shooter/MuzzleFlash", {1.f, 0.86f, 0.35f, 1});
    // The pieces hang under one empty object, so switching that object on or off shows or hides
    // the whole star.
    engine::GameObject& flash = e.CreateObject("Flash", &muzzle);
    Part(e, "Core", flash, engine::Mesh::Sphere(0.05f, 8), light, {0, 0, 0.04f});
    Part(e, "Spike", flash, engine::Mesh::Box({0.02f, 0.02f, 0.2f}), light, {0, 0, 0.1f});
    // Each bar sticks out on both sides of the centre, so three bars 60 degrees apart make six
    // evenly spaced rays.
    for (float a : {0.f, 60.f, 120.f})
        Part(e, "Ray", flash, engine::Mesh::Box({0.16f, 0.015f, 0.015f}), light, {0, 0, 0.05f}, {0, 0, a});
    flash.SetActive(false);
    return flash;
}

engine::ui::Text& HudText(engine::Engine& e, const char* name, engine::GameObject& parent, Vec2 anchor, Vec2 pos,
                          Vec2 size, int fontSize, engine::ui::TextAnchor align) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    auto& rt = engine::ui::RectOf(o);
    // Both anchors on one point mean no stretching, so the size delta is the actual size of the
    // text box.
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    auto& t = o.AddComponent<engine::ui::Text>();
    t.fontSize = fontSize;
    t.alignment = align;
    // Text must not catch touches meant for the controls.
    t.raycastTarget = false;
    return t;
}

}  // namespace

engine::GameObject& CreateCharacter(engine::Engine& e, Vec3 position, float yaw, const std::string& name) {
    engine::Engine::BuildScope scope(e);
    engine::GameObject& root = e.CreateObject(name);
    root.tag = "Player";
    root.transform().SetPosition(position);
    root.transform().SetRotation(engine::EulerDegrees(Vec3(0, yaw, 0)));
    root.AddComponent<engine::Rigidbody>(80.f);
    // The centre is half the height, so the capsule stands on the root's origin: position means
    // the feet, not the middle of the body.
    root.AddComponent<engine::CapsuleCollider>(0.35f, 1.8f).SetCenter(Vec3(0, 0.9f, 0));
    root.AddComponent<Health>(100.f);

    engine::GameObject& cam = e.CreateObject("PlayerCamera", &root);
    // Eye height above the feet. The camera is a child of the root, so body yaw carries it along
    // while pitch can be applied to it alone.
    cam.transform().localPosition = Vec3(0, 1.6f, 0);
    auto& camera = cam.AddComponent<engine::Camera>();
    // FpsControls takes the value it first finds here as the one to return to after aiming.
    camera.fieldOfView = 65;
    // Kept small because the gun and arm sit within half a metre of the eye and would be cut off
    // by a farther plane.
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 200;

    engine::GameObject& gunObj = e.CreateObject("Weapon", &cam);
    // Right of, below and ahead of the eye. As a child of the camera the gun pitches with the
    // view.
    gunObj.transform().localPosition = Vec3(0.25f, -0.2f, 0.45f);
    engine::GameObject& muzzle = e.CreateObject("Muzzle", &gunObj);
    muzzle.transform().localPosition = Vec3(0, 0.02f, 0.25f);
    PistolModel(e, gunObj);
    // The right arm holding it, in the character's shirt (the game dresses "Sleeve").
    const FigureLook look = FigureLook::Default();
    Part(e, "Sleeve", gunObj, engine::Mesh::Capsule(0.05f, 0.5f, 10), look.shirt, {0.03f, -0.2f, -0.2f}, {63, 0, 0});
    Part(e, "Hand", gunObj, engine::Mesh::Sphere(0.05f, 8), look.skin, {0, -0.09f, 0.03f});
    auto& gun = gunObj.AddComponent<Weapon>();
    gun.flash = &FlashModel(e, muzzle);
    gun.aimFrom = &cam;
    gun.owner = &root;
    gun.muzzleFlash = &MuzzleFlash(muzzle);
    gun.audio = &gunObj.AddComponent<engine::AudioSource>();
    // The source is there for the gun's clips and must stay silent when the character appears.
    gun.audio->playOnAwake = false;
    gun.fireClip = ShotClip();
    gun.reloadClip = ReloadClip();
    gun.emptyClip = EmptyClip();

    // Legs that show when looking down (the game dresses "Legs" in the character's trousers).
    engine::GameObject& legs = Part(e, "Legs", root, engine::Mesh::Box({0.36f, 0.2f, 0.22f}), look.trousers,
                                    {0, 0.95f, -0.12f});
    // Offsets are relative to the hips at 0.95: a leg centre lies at 0.95 - 0.45 = 0.5 above the
    // feet, and a boot centre at 0.05, half its height, so the soles touch the ground. Moving the
    // hips moves both legs.
    for (float x : {-0.11f, 0.11f}) {
        Part(e, "Leg", legs, engine::Mesh::Capsule(0.085f, 0.9f, 10), look.trousers, {x, -0.45f, 0});
        Part(e, "Boot", legs, engine::Mesh::Box({0.13f, 0.1f, 0.26f}), look.boots, {x, -0.9f, 0.05f});
    }

    // The references are set here by hand. FpsControls is given no weapon of its own and so uses
    // the one on the character; replacing character.weapon is enough to change the gun it fires.
    auto& character = root.AddComponent<FpsCharacter>();
    character.cameraRig = &cam;
    character.weapon = &gun;
    root.AddComponent<FpsControls>().character = &character;
    return root;
}

engine::GameObject& CreateEnemy(engine::Engine& e, Vec3 position, float yaw, const std::string& name,
                                const FigureLook* look) {
    engine::Engine::BuildScope scope(e);
    engine::GameObject& root = e.CreateObject(name);
    root.tag = "Enemy";
    root.transform().SetPosition(position);
    root.transform().SetRotation(engine::EulerDegrees(Vec3(0, yaw, 0)));
    root.AddComponent<engine::Rigidbody>(70.f);
    // The same capsule as the player's, again with the origin at the feet.
    root.AddComponent<engine::CapsuleCollider>(0.35f, 1.8f).SetCenter(Vec3(0, 0.9f, 0));
    root.AddComponent<Health>(100.f);
    engine::GameObject& gun = e.CreateObject("Gun", &root);
    // Hangs from the root, not from a camera, at nearly the height of the player's gun (1.6 - 0.2
    // = 1.4).
    gun.transform().localPosition = Vec3(0.25f, 1.42f, 0.5f);
    // A null look means the default one. The result is used unchecked, so BuildFigure has to
    // return an object that carries a FigureMotion.
    BuildFigure(e, root, look ? *look : FigureLook::Default()).GetComponent<FigureMotion>()->aiming = true;
    PistolModel(e, gun);
    auto& ai = root.AddComponent<EnemyAI>();
    ai.muzzleFlash = &MuzzleFlash(gun);
    engine::GameObject& muzzle = e.CreateObject("Muzzle", &gun);
    muzzle.transform().localPosition = Vec3(0, 0.02f, 0.25f);
    ai.flash = &FlashModel(e, muzzle);
    ai.audio = &gun.AddComponent<engine::AudioSource>();
    ai.audio->playOnAwake = false;
    // Fully positional, so the shot is heard from where the enemy stands.
    ai.audio->spatialBlend = 1;
    ai.fireClip = ShotClip();
    return root;
}

// Gives the figure and pistol of an enemy but adds no rigidbody, collider, Health or EnemyAI, and
// no "Enemy" tag. Unlike CreateEnemy, position and yaw are relative to the parent.
engine::GameObject& CreateEnemyDummy(engine::Engine& e, engine::GameObject* parent, Vec3 position, float yaw,
                                     const std::string& name, const FigureLook* look) {
    engine::Engine::BuildScope scope(e);
    engine::GameObject& root = e.CreateObject(name, parent);
    root.transform().localPosition = position;
    root.transform().SetLocalEulerAngles(Vec3(0, yaw, 0));
    BuildFigure(e, root, look ? *look : FigureLook::Default()).GetComponent<FigureMotion>()->aiming = true;
    engine::GameObject& gun = e.CreateObject("Gun", &root);
    gun.transform().localPosition = Vec3(0.25f, 1.42f, 0.5f);
    PistolModel(e, gun);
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
    // Adds a Button to an existing widget, so the pad's picture and its press state live on the
    // same object.
    auto button = [](engine::GameObject& o) -> engine::ui::Button& {
        auto& b = o.AddComponent<engine::ui::Button>();
        b.colors.pressed = engine::ui::kPadPressedTint;
        b.navigable = false;  // held with a finger, never a stop for keyboard navigation
        return b;
    };

    // Dragging anywhere on the right half turns the view; the buttons sit on top of it.
    engine::GameObject& look = e.CreateObject("Look", &root);
    auto& lookRect = engine::ui::RectOf(look);
    // Anchors from the middle of the bottom edge to the top right corner with no extra size cover
    // exactly the right half, whatever the canvas size.
    lookRect.SetAnchors(Vec2(0.5f, 0), Vec2(1, 1));
    lookRect.SetSizeDelta(Vec2(0));
    // Invisible, but an image is needed for the pointer to hit this area at all.
    look.AddComponent<engine::ui::Image>().color = engine::Color::Clear();
    auto& lookPad = look.AddComponent<LookPad>();

    // The walk stick under the left thumb; fire under the right with aim, reload and jump about it.
    engine::GameObject& stick =
        PadWidget(e, "Move", root, Vec2(0, 0), Vec2(180, 170), Vec2(260, 260), {{0.12f, 0.13f, 0.17f, 0.45f}, "circle"});
    engine::GameObject& knob = PadWidget(e, "Knob", stick, Vec2(0.5f), Vec2(0), Vec2(110, 110),
                                         {{0.92f, 0.94f, 0.96f, 0.85f}, "circle", "arrow_up", {0.2f, 0.22f, 0.28f, 0.8f}, 0.45f});
    // Touches pass through the knob to the stick beneath, which holds the TouchStick that handles
    // them.
    knob.GetComponent<engine::ui::Image>()->raycastTarget = false;
    auto& moveStick = stick.AddComponent<TouchStick>();
    // The knob is anchored at the stick's centre, so position zero is rest; TouchStick moves it by
    // up to half of 260, that is 130 units.
    moveStick.knob = &knob;

    // Shared by aim, reload and jump, which copy it and change only the icon.
    const PadLook dark{{0.12f, 0.13f, 0.17f, 0.5f}, "circle", "", {1.f, 1.f, 1.f, 0.92f}, 0.56f};
    PadLook fireLook{{0.85f, 0.2f, 0.15f, 0.65f}, "circle", "fire", {1.f, 1.f, 1.f, 0.95f}, 0.55f};
    // Anchored to the bottom right corner, so negative x moves inward. The four buttons are
    // created after the look area and therefore lie above it.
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
    // Sits in the middle of the screen, where it would otherwise catch clicks and count as
    // interface under the pointer.
    cross.GetComponent<engine::ui::Image>()->raycastTarget = false;

    // The keys (or the pad's buttons) of the fight, under the clock at the top.
    using engine::Action;
    using Item = engine::ui::PromptStrip::Item;
    // Action::Count fills the second slot of items that have only one action.
    engine::ui::PromptStrip::Create(root, "Prompts", Vec2(0.5f, 1), Vec2(0, -118),
                                    {Item{Action::WalkForward, Action::WalkBack, "joystick", "", "walk"},
                                     Item{Action::Fire, Action::Count, "", "RT", "fire"},
                                     Item{Action::Reload, Action::Count, "", "", "reload"},
                                     Item{Action::Jump, Action::Count, "", "", "jump"},
                                     Item{Action::Run, Action::Count, "", "", "run"}});

    // Health and rounds at the bottom, between the stick and the fire button.
    const engine::Color pad{0.1f, 0.1f, 0.12f, 0.45f};
    auto& hud = root.AddComponent<ShooterHud>();
    hud.character = character.GetComponent<FpsCharacter>();
    engine::GameObject& bar = ImageWidget(e, "Health", root, Vec2(0.5f, 0), Vec2(0, 60), Vec2(440, 38), pad);
    bar.GetComponent<engine::ui::Image>()->raycastTarget = false;
    // Smaller than the bar by 12 each way, which leaves an even border of 6 units.
    engine::GameObject& fill = ImageWidget(e, "Fill", bar, Vec2(0.5f), Vec2(0), Vec2(428, 26), {0.3f, 0.85f, 0.3f, 1.f});
    auto* fillImage = fill.GetComponent<engine::ui::Image>();
    // Filled mode shows a share of the image from one side, so the bar can shrink without resizing
    // its rectangle.
    fillImage->type = engine::ui::ImageType::Filled;
    fillImage->fillMethod = engine::ui::FillMethod::Horizontal;
    fillImage->raycastTarget = false;
    hud.healthFill = fillImage;
    // Created after the fill under the same bar, so the number is drawn over it.
    hud.healthText = &HudText(e, "Value", bar, Vec2(0.5f), Vec2(0), Vec2(420, 34), 26, engine::ui::TextAnchor::MiddleCenter);
    engine::GameObject& ammo = ImageWidget(e, "Ammo", root, Vec2(0.5f, 0), Vec2(0, 118), Vec2(220, 56), pad);
    ammo.GetComponent<engine::ui::Image>()->raycastTarget = false;
    hud.ammoText = &HudText(e, "Value", ammo, Vec2(0.5f), Vec2(0), Vec2(210, 52), 34, engine::ui::TextAnchor::MiddleCenter);
    // Four ticks round the crosshair for a hit.
    engine::GameObject& marker = e.CreateObject("HitMarker", &root);
    engine::ui::RectOf(marker).SetAnchors(Vec2(0.5f), Vec2(0.5f));
    for (Vec2 at : {Vec2(-16, -16), Vec2(16, -16), Vec2(-16, 16), Vec2(16, 16)}) {
        engine::GameObject& tick = ImageWidget(e, "Tick", marker, Vec2(0.5f), at, Vec2(14, 4), {1.f, 0.25f, 0.2f, 1.f});
        // Turns each tick along the diagonal through the centre: (16, 16) has a positive product
        // and gets 45 degrees, (16, -16) a negative one and gets -45.
        tick.transform().SetLocalEulerAngles(Vec3(0, 0, at.x * at.y > 0 ? 45.f : -45.f));
        tick.GetComponent<engine::ui::Image>()->raycastTarget = false;
    }
    // Starts hidden; the ticks are its children, so one switch shows all four.
    marker.SetActive(false);
    hud.hitMarker = &marker;
    engine::GameObject& hurt = e.CreateObject("DamageFlash", &root);
    auto& hurtRect = engine::ui::RectOf(hurt);
    // Stretched over the whole canvas. Its alpha of 0 keeps it unseen until something raises it,
    // and without the raycast setting below it would stand in the way of touches.
    hurtRect.SetAnchors(Vec2(0), Vec2(1));
    hurtRect.SetSizeDelta(Vec2(0));
    auto& hurtImage = hurt.AddComponent<engine::ui::Image>();
    hurtImage.color = {0.85f, 0.05f, 0.05f, 0.f};
    hurtImage.raycastTarget = false;
    // Siblings are drawn in order, so being first puts the red tint behind the buttons, bars and
    // text.
    hurt.transform().SetAsFirstSibling();
    hud.damageFlash = &hurtImage;

    // A character without FpsControls still gets the interface, but its stick, look area and
    // buttons then drive nothing.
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
