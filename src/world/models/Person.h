#pragma once
// People: the person recipe (data/models/person.json: hips, legs with knees, a torso, arms with
// elbows, a head) dressed in a look, with an Animator that plays idle, walk, run, shoot (standing
// or walking) and get-in, and the shooter kit's FigureMotion, which sets the animator's speed and
// aim from how fast the person moves (its rigidbody, or its own steps when something else moves
// it) and from its `aiming` flag. The paths below the returned "Model" are those of the kit's
// figure (Hips/Torso/ArmL/UpperArm, Hips/Pelvis/LegL/Knee/Boot, Hips/Head, ...), so garments,
// caps and glasses are found where they always were.
//
//   engine::GameObject& model = velmorin::models::BuildPerson(e, passenger, look);
//   model.GetComponent<shooter::FigureMotion>()->GetIn();   // climbs into a seat
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/shooter/Figure.h"

namespace velmorin::models {

/// Builds a person as "Model" under `parent` (feet at its origin, facing +Z) and returns it.
/// Materials of `look` left empty keep the recipe's own.
engine::GameObject& BuildPerson(engine::Engine& e, engine::GameObject& parent, const shooter::FigureLook& look);

/// The people's state machine (shared by every person of a run): parameters "speed" (metres per
/// second), "aim" (bool) and "getIn" (trigger); states Idle, Walk, Run, Shoot, ShootWalk, GetIn.
engine::AnimatorControllerPtr PersonController();

/// Makes BuildFigure of the shooter kit build these people (the game does it at start).
void UsePeopleForFigures();

}  // namespace velmorin::models
