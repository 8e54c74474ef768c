#pragma once
// A hit-scan gun: each shot is a ray from the aim point (the character's camera) along its view,
// at most `range` long, that damages the first Health it meets and nudges what it hits. Shots are
// spaced by the rate of fire; a magazine runs dry and reloads from the reserve (on its own when
// empty). The muzzle flash and the shot sound play with each shot.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/physics/Collision.h"
#include "platform/shooter/Hooks.h"

namespace engine {
class ParticleSystem;
class AudioSource;
class GameObject;
}  // namespace engine

namespace shooter {

class Weapon : public engine::Component {
public:
    /// Hit points per hit.
    float damage = 34;
    /// Metres.
    float range = 120;
    /// Shots per second.
    float fireRate = 5;
    /// Seconds.
    float reloadTime = 1.5f;
    /// Random aim error, degrees.
    float spread = 0.4f;
    /// Push on a body that is hit, newton seconds.
    float impact = 40;
    int magazineSize = 12;
    int ammo = 12;
    /// Rounds left outside the magazine; -1 for no end.
    int reserveAmmo = 96;
    uint32_t layerMask = engine::kAllLayers;

    /// Where shots start and which way they go (the camera); this object when unset.
    engine::Ref<engine::GameObject> aimFrom;
    /// The shooter, whose own colliders the shots pass through; this object's root when unset.
    engine::Ref<engine::GameObject> owner;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    /// A bright shape at the muzzle, shown for `flashTime` seconds with each shot (may be empty).
    engine::Ref<engine::GameObject> flash;
    float flashTime = 0.06f;
    engine::Ref<engine::AudioSource> audio;
    engine::AudioClipPtr fireClip, reloadClip, emptyClip;

    /// Fires one shot if it can (loaded, not reloading, the rate allows). True when it fired.
    bool Fire();
    /// Starts reloading if the magazine is not full and rounds are left. True when it started.
    bool Reload();
    bool isReloading() const { return reloading_; }
    bool canFire() const;
    int shotsFired() const { return shots_; }

    /// After each shot: the hit, or null for a miss.
    Hook<Weapon&, const engine::RaycastHit*> onShot;

    void Update() override;
    void OnDisable() override;

private:
    engine::GameObject& Owner() const;
    void FinishReload();
    double nextShot_ = 0;
    double reloadDone_ = 0;
    double flashOff_ = 0;
    bool reloading_ = false;
    int shots_ = 0;
};

/// The first hit along a ray that is not part of `ignore` (its object tree).
bool FirstHitExcept(const engine::Vec3& from, const engine::Vec3& dir, float range, uint32_t mask,
                    const engine::GameObject* ignore, engine::RaycastHit& out);

}  // namespace shooter
