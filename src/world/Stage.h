#pragma once
// What a driving mode's scene stands on besides its level: a gradient sky, a flat ground that the
// cars stand on, the vehicle camera rig that follows the player's car, and the played level chosen
// from the stored index, built on demand while the other levels keep an empty place.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Material.h"

namespace vehicle {
class ChaseCamera;
}  // namespace vehicle

namespace velmorin::world {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

/// A named shared sky material: `top` overhead, `horizon` at eye level, `bottom` below.
std::shared_ptr<engine::Material> SkyGradient(const std::string& name, Color top, Color horizon,
                                              Color bottom);

/// A flat square of ground `size` metres across, centred at `centre`, with a solid slab under it.
GameObject& GroundPlane(engine::Engine& e, const std::string& name, float size,
                        std::shared_ptr<engine::Material> m, Vec3 centre, GameObject& parent);

/// How far behind, how high above and how steeply the chase camera looks at the car.
struct ChaseLook {
    float distance = 7.5f;
    float height = 2.8f;
    float pitch = 10.f;
};

struct VehicleCameraRig {
    /// "CarCamera", tagged "MainCamera": the chase camera and the sound listener.
    GameObject* root = nullptr;
    vehicle::ChaseCamera* chase = nullptr;
    /// "InnerCamera", its child: the view from the driver's seat, off until chosen.
    GameObject* inner = nullptr;
};

/// The vehicle camera rig at `position`, made the vehicle package's active player camera.
VehicleCameraRig BuildVehicleCamera(engine::Engine& e, Vec3 position, const ChaseLook& look = {},
                                    float farClip = 1200.f);

/// The played level's place in a table of `count` levels: the stored index, kept inside the table.
inline std::size_t PlayedLevel(int stored, std::size_t count) {
    if (count == 0) return 0;
    return static_cast<std::size_t>(std::clamp(stored, 0, static_cast<int>(count) - 1));
}

/// Builds only the played level: `build(level)` for it and an empty `Built{}` in every other
/// level's place, so a scene costs what its played level costs, however long the table.
template <class Level, class BuildFn>
auto BuildPlayedOnly(const std::vector<Level>& levels, std::size_t played, BuildFn build) {
    using Built = decltype(build(levels.front()));
    std::vector<Built> built;
    built.reserve(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) built.push_back(i == played ? build(levels[i]) : Built{});
    return built;
}

}  // namespace velmorin::world
