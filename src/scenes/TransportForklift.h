#pragma once
// The forklift and the pallets it carries, for the transport scene and the fork tests. The
// forklift's carriage plate and fork arms are solid parts of its body, so what rests on the arms
// rises with them. A pallet is a deck of boards on three runners, which leave two fork pockets open
// front and back, with a load of boxes on top: one body tagged "pallet".
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace velmorin {

class ForkController;

namespace forklift {
/// Carriage heights (local y of the carriage, which is also the underside of the arms): the lowest
/// (a few cm over the ground), where it starts (arms clear of the ground and above a pallet's
/// pockets) and how high the loading raises it to clear the truck's ramp.
inline constexpr float kForkLowest = 0.05f;
inline constexpr float kForkStart = 0.3f;
inline constexpr float kForkRampClear = 0.7f;
inline constexpr float kForkTop = 2.6f;
/// Local z of the carriage face; the arms reach kArmLength beyond it.
inline constexpr float kCarriageZ = 1.52f;
inline constexpr float kArmLength = 1.2f;
inline constexpr float kArmThickness = 0.08f;
/// Half the spacing of the arms' centres: squeezed, as built, spread.
inline constexpr float kArmsSqueezed = 0.22f;
inline constexpr float kArmsBuilt = 0.3f;
inline constexpr float kArmsSpread = 0.42f;
}  // namespace forklift

namespace pallet {
/// Square, in metres; the runners are kPocketHeight tall, so the deck's underside is that high.
inline constexpr float kSide = 1.2f;
inline constexpr float kPocketHeight = 0.2f;
inline constexpr float kDeckThickness = 0.05f;
/// The pallet with its load, kilograms.
inline constexpr float kMass = 240.f;
}  // namespace pallet

struct ForkliftParts {
    engine::GameObject* root = nullptr;
    /// The drawn body (chassis, cab, outer mast); the moving parts are children of the root.
    engine::GameObject* model = nullptr;
    ForkController* forks = nullptr;
};

/// A forklift named `name` standing at `position` facing `yawDegrees`, with its ForkController and
/// the ForkClearance that lifts the forks for the ramp.
ForkliftParts BuildForklift(engine::Engine& e, const std::string& name, engine::Vec3 position, float yawDegrees,
                            engine::GameObject* parent = nullptr);

/// A loaded pallet with its base at `position` and its pockets open along `yawDegrees`.
engine::GameObject& BuildPallet(engine::Engine& e, engine::GameObject* parent, engine::Vec3 position,
                                float yawDegrees, const std::string& name = "Pallet");

}  // namespace velmorin
