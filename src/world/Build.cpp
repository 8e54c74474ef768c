/*
 * Creates the objects and components that scene builders put together. Empty is the base:
 * triggers, cameras and effects start from it and add their own component, while Block goes
 * through the kit's prop helper. The door helpers and Sound instead equip an object that already
 * exists. Results come back by reference, so the caller can go on setting fields.
 */
#include "world/Build.h"

#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Mesh.h"
#include "world/Kit.h"

namespace velmorin::world {

GameObject& Empty(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos, float yaw) {
    GameObject& o = e.CreateObject(name, parent);
    o.transform().localPosition = pos;
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    return o;
}

GameObject& Block(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 size,
                  std::shared_ptr<engine::Material> m, Vec3 pos, Vec3 euler, bool solid) {
    GameObject& o = kit::Prop(e, name, engine::Mesh::Box(size), std::move(m), pos, euler, parent);
    // The collider takes the same size as the mesh, so what is hit matches what is seen.
    if (solid) o.AddComponent<engine::BoxCollider>(size);
    return o;
}

GameObject& Trigger(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 size, Vec3 pos,
                    float yaw, const std::string& tag) {
    GameObject& o = Empty(e, name, parent, pos, yaw);
    // Contact handlers tell triggers apart by this tag, as TruckLoading does with "loading"; the
    // box itself reports contacts without blocking.
    o.tag = tag;
    o.AddComponent<engine::BoxCollider>(size).SetTrigger(true);
    return o;
}

engine::Camera& SceneCamera(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos,
                            Vec3 lookAt, float depth) {
    GameObject& o = Empty(e, name, parent, pos);
    o.tag = "MainCamera";
    auto& cam = o.AddComponent<engine::Camera>();
    cam.depth = depth;
    cam.farClipPlane = 1200;
    // Comes after Empty has placed the object, because the direction depends on where the camera
    // stands. The position is local to the parent, but the target is a world point.
    o.transform().LookAt(lookAt);
    return cam;
}

// The two clips run the same path in opposite directions, and clamping holds the last key, so the
// leaf rests at its end until "slide" changes. With closed at x 0 and open at x 2, the first clip
// goes from 0 to 2 in 1.2 s and the second from 2 back to 0. The 1.2 s stands in the clips, their
// keys and the states, so change them together.
engine::Animator& SlidingLeaf(GameObject& leaf, Vec3 closed, Vec3 open, const std::string& id) {
    auto openClip = engine::AnimationClip::Create(id + "Open", 1.2f, engine::WrapMode::ClampForever);
    openClip->Position("", {{0.f, closed}, {1.2f, open}}, engine::KeyInterpolation::Smooth);
    auto closeClip = engine::AnimationClip::Create(id + "Close", 1.2f, engine::WrapMode::ClampForever);
    closeClip->Position("", {{0.f, open}, {1.2f, closed}}, engine::KeyInterpolation::Smooth);
    auto controller = std::make_shared<engine::AnimatorController>(id);
    controller->AddParameter("slide", engine::AnimatorParameterType::Bool);
    controller->AddState("Closed", 1.2f, false, closeClip);
    controller->AddState("Open", 1.2f, false, openClip);
    // One bool serves both ways: true leads to Open, false back to Closed.
    controller->AddTransition("Closed", "Open").If("slide");
    controller->AddTransition("Open", "Closed").IfNot("slide");
    auto& anim = leaf.AddComponent<engine::Animator>();
    anim.SetController(controller);
    return anim;
}

// There is no parameter and no transition, so switching the animator on is the only control, and
// nothing brings the object back. After 1.5 s the clamped clip holds it at its end position.
engine::Animator& OneShotAnimator(GameObject& o, const std::string& state, Vec3 from, Vec3 to,
                                  const std::string& id, bool enabled) {
    auto clip = engine::AnimationClip::Create(id, 1.5f, engine::WrapMode::ClampForever);
    clip->Position("", {{0.f, from}, {1.5f, to}}, engine::KeyInterpolation::Smooth);
    auto controller = std::make_shared<engine::AnimatorController>(id);
    // The door opens as soon as its animator is switched on.
    controller->AddState(state, 1.5f, false, clip);
    auto& anim = o.AddComponent<engine::Animator>();
    anim.SetController(controller);
    anim.SetEnabled(enabled);
    return anim;
}

GameObject& Effect(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos, Color color,
                   bool active) {
    GameObject& o = Empty(e, name, parent, pos);
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.startColor = color;
    // An effect built inactive stays unseen until other code activates the object.
    o.SetActive(active);
    return o;
}

engine::AudioSource& Sound(GameObject& o, const char* clip, float seconds, bool loop) {
    auto& a = o.AddComponent<engine::AudioSource>();
    a.playOnAwake = false;
    a.SetLoop(loop);
    a.SetClip(engine::AudioClip::Create(clip, seconds));
    return a;
}

}  // namespace velmorin::world
