/*
 * Moves the car every frame along its own forward direction while its yaw eases toward
 * turnDirection. The controller reaches it by operation name: SetTurn changes the target heading
 * that Update follows, and Victory stops Update for good. Die reports the end of the run back to
 * the controller before the car destroys itself.
 */
#include "runner/KRTPlayer.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/device/Device.h"
#include "runner/RunnerShared.h"

namespace velmorin {

// fmod keeps the sign of its first argument, so the remainder lies between -360 and 360 and one
// correction is enough. From 350 to 10 gives -340, then 20; a half turn comes out as 180, not
// -180.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

// The result may leave 0..360: from 350 to 10 at t = 0.5 gives 360.
float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * engine::Clamp01(t);
}

namespace {
void SetYaw(engine::Transform& t, float yaw) {
    engine::Vec3 e = t.eulerAngles();
    e.y = yaw;
    t.SetEulerAngles(e);
}
}  // namespace

const engine::NamedOps* KRTPlayer::Operations() const {
    static const engine::NamedOps ops = engine::NamedOps::Of<KRTPlayer>({
        {"SetTurn", &KRTPlayer::SetTurn},
        {"Victory", &KRTPlayer::Victory},
        {"Die", &KRTPlayer::Die},
        {"Activate", &KRTPlayer::Activate},
    });
    return &ops;
}

void KRTPlayer::Start() {
    thisTransform = &gameObject();
    engine::Engine& e = engine::Engine::Current();
    gameController = e.FindWithTag("GameController");
    if (!soundSourceTag.empty()) soundSource = e.FindWithTag(soundSourceTag);
}

void KRTPlayer::Update() {
    engine::Time& time = engine::Engine::Current().time();
    if (!isPlay || time.timeScale() <= 0 || isVictorious) return;
    const float dt = time.deltaTime();
    engine::Transform& t = transform();
    const float yaw = t.eulerAngles().y;
    // Easing covers only a fraction of the remaining angle per frame, so the last 5 degrees are
    // set directly to land exactly on the heading. With turnSpeed 100, a frame of 0.01 s or longer
    // already gives t = 1 and completes the turn at once.
    if (std::fabs(DeltaAngle(yaw, turnDirection)) > 5.f)
        SetYaw(t, LerpAngle(yaw, turnDirection, turnSpeed * dt));
    else
        SetYaw(t, turnDirection);
    // Moves after the yaw is set, so this frame's step already follows the new heading.
    t.Translate(t.forward() * (speed * dt), true);
    for (auto& wheel : wheels)
        if (engine::GameObject* w = wheel.Get())
            SetYaw(w->transform(), LerpAngle(w->transform().eulerAngles().y, turnDirection, turnSpeed * dt));
}

void KRTPlayer::SetTurn(float direction) {
    turnDirection = direction;
    if (soundSource && !soundTurn.empty())
        if (auto* source = soundSource->GetComponent<engine::AudioSource>())
            source->PlayOneShot(soundTurn[static_cast<size_t>(engine::Device::Range(0, static_cast<int>(soundTurn.size())))]);
}

void KRTPlayer::Die(float) {
    // Two kill zones can be touched in one step; the car dies once.
    if (dead_) return;
    dead_ = true;
    // Sent before Destroy, with 2 as the delay GameOver takes.
    if (engine::GameObject* controller = gameController.Get()) engine::SendByName(*controller, "GameOver", 2.f);
    if (!deathEffect.empty()) runner::Spawn(deathEffect, transform().position(), transform().rotation());
    engine::Engine::Current().Destroy(&gameObject());
}

void KRTPlayer::Victory() {
    isVictorious = true;
    if (auto* anim = GetComponent<engine::Animation>(); anim && !animationVictory.empty()) anim->Play(animationVictory);
}

}  // namespace velmorin
