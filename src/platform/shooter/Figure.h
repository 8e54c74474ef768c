#pragma once
// A person built from parts that bend where people bend: hips, two legs with knees, a torso, two
// arms with elbows and a head, origin at the feet, facing +Z. FigureMotion moves it with the speed
// of the body the figure stands on (or of the figure itself when something else carries it) and
// holds both hands up on a gun while `aiming`: through the figure's Animator when it has one (its
// parameters "speed", "aim" and "getIn"), otherwise by swinging the limbs itself.
//
// The game may hand the kit a builder of its own people (SetFigureBuilder); BuildFigure then builds
// those, and the kit's own figure made of plain shapes is what a game without one gets.
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/render/Material.h"

namespace engine {
class Animator;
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

    /// Climbs into a seat (with an animator; it ends seated until the figure moves off again).
    void GetIn();
    /// Metres per second over the ground the figure moved at, as last measured.
    float speed() const { return speed_; }

    void Awake() override;
    void Update() override;

private:
    void Swing(float dt);
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<EnemyAI> enemy_;
    engine::Ref<engine::Animator> animator_;
    float phase_ = 0, speed_ = 0;
    engine::Vec3 lastPosition_{0.f};
    bool measured_ = false;
};

using FigureBuilder =
    std::function<engine::GameObject&(engine::Engine&, engine::GameObject& parent, const FigureLook& look)>;
/// The builder BuildFigure uses for the rest of the run (it must return the figure's root with a
/// FigureMotion on it); an empty one gives the kit's own figure back.
void SetFigureBuilder(FigureBuilder builder);

/// Builds the figure as "Model" under `parent` and returns it (it carries a FigureMotion).
/// Paths below it: Hips/Pelvis (trousers) with LegL|LegR/Thigh and /Knee/Shin and /Knee/Boot;
/// Hips/Torso (shirt) with ArmL|ArmR/UpperArm and /Elbow/Forearm and /Elbow/Hand; Hips/Head.
engine::GameObject& BuildFigure(engine::Engine& e, engine::GameObject& parent, const FigureLook& look);

}  // namespace shooter
