#pragma once
// A person built from parts that bend where people bend: hips, two legs with knees, a torso, two
// arms with elbows and a head, origin at the feet, facing +Z. FigureMotion swings the legs and
// arms with the speed of the body the figure stands on, or holds both hands up on a gun.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/render/Material.h"

namespace engine {
class Engine;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace shooter {

class EnemyAI;

struct FigureLook {
    std::shared_ptr<engine::Material> shirt, trousers, skin, boots;
    /// The kit's own colours: a dark jacket, grey trousers.
    static FigureLook Default();
};

class FigureMotion : public engine::Component {
public:
    engine::Ref<engine::GameObject> legL, legR, kneeL, kneeR, armL, armR, elbowL, elbowR;
    /// Arms forward, both hands on a gun.
    bool aiming = false;
    /// Degrees of the leg swing at a full walk.
    float stride = 32;

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<EnemyAI> enemy_;
    float phase_ = 0;
};

/// Builds the figure as "Model" under `parent` and returns it (it carries a FigureMotion).
engine::GameObject& BuildFigure(engine::Engine& e, engine::GameObject& parent, const FigureLook& look);

}  // namespace shooter
