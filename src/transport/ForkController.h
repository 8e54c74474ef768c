#pragma once
// The forklift's fork carriage, mast and fork arms, moved at a constant speed while their buttons
// (or Page Up / Page Down) are held. The mast rides with the carriage only while the carriage is in
// the band above the mast's top height and below the carriage's top.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Statics.h"

namespace velmorin {

class ForkController : public engine::Component {
public:
    /// The forklift that started last.
    static inline engine::RunStatic<engine::Ref<ForkController>> fork_Instance{};

    engine::Ref<engine::GameObject> fork;
    engine::Ref<engine::GameObject> mast;
    engine::Ref<engine::GameObject> forkLeft;
    engine::Ref<engine::GameObject> forkRight;
    /// Units per second of every movement.
    float speedTranslate = 1.f;
    /// Carriage top and bottom, local positions.
    engine::Vec3 maxY{0.f}, minY{0.f};
    /// Mast top and bottom, local positions.
    engine::Vec3 maxYmast{0.f}, minYmast{0.f};
    /// Only z is used: the arms' spread and squeezed offsets.
    engine::Vec3 maxX{0.f}, minX{0.f};
    bool mastMoveTrue = false;
    bool moveUp = false, moveDown = false, spread = false, squeez = false;

    void Start() override;
    void FixedUpdate() override;

    void LiftUp() { moveUp = true; }
    void LiftUpStop() { moveUp = false; }
    void LiftDown() { moveDown = true; }
    void LiftDownStop() { moveDown = false; }
    void Spread() { spread = true; }
    void SpreadStop() { spread = false; }
    void Squeez() { squeez = true; }
    void SqueezStop() { squeez = false; }
    void ResetAll();

    /// A straight step from `from` toward `to` of at most `maxStep`; lands exactly on the target.
    static engine::Vec3 MoveTowards(const engine::Vec3& from, const engine::Vec3& to, float maxStep);

private:
    void Lift(const engine::Vec3& forkTarget, const engine::Vec3& mastTarget, float step);
    void Arms(float z, float step);
};

}  // namespace velmorin
