#pragma once
// The small 3D building blocks every mode's scene builder uses: empty objects, solid boxes,
// trigger boxes, cameras, sliding and one-shot door animations, particle bursts and sounds. They
// only create objects and set fields; behaviour lives in components.
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Material.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
}  // namespace engine

namespace velmorin::world {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

/// An empty object at a local position, turned `yaw` degrees about +Y.
GameObject& Empty(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos = Vec3(0.f),
                  float yaw = 0);
/// A solid (or visual-only) box.
GameObject& Block(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 size,
                  std::shared_ptr<engine::Material> m, Vec3 pos, Vec3 euler = {}, bool solid = true);
/// An invisible trigger box.
GameObject& Trigger(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 size, Vec3 pos,
                    float yaw = 0, const std::string& tag = "Untagged");
/// A camera tagged "MainCamera" at `pos` looking at `lookAt` (world space), drawn at `depth`.
engine::Camera& SceneCamera(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos,
                            Vec3 lookAt, float depth = 2);
/// A door leaf that slides from `closed` to `open` (local positions) while the animator's "slide" is set.
engine::Animator& SlidingLeaf(GameObject& leaf, Vec3 closed, Vec3 open, const std::string& id);
/// An animator with one state `state` that moves the object from `from` to `to` once it is switched on.
engine::Animator& OneShotAnimator(GameObject& o, const std::string& state, Vec3 from, Vec3 to,
                                  const std::string& id, bool enabled);
/// A burst of particles (effects shown on arrival, sparks, explosions).
GameObject& Effect(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 pos, Color color,
                   bool active = false);
/// A sound source on `o` that waits to be played.
engine::AudioSource& Sound(GameObject& o, const char* clip, float seconds, bool loop = false);

}  // namespace velmorin::world
