#pragma once
// The car transport level table (data/levels/transport.json): one entry per level index with the
// vehicle, time limit, reward, enemies, roads, hills, water and fail zones, the start pose, the
// pickups, the props, the driving route, the on-foot parts, the truck, the opening and, for a
// forklift, the pallet to carry.
//
// Read through the world kit's table reader (world/Table.h). Loading never throws and never
// stops the game: every problem is logged as
// "<file>: level <index>: <field>: <problem>", the broken level is replaced by a plain fallback
// level (a straight road to the truck) and every valid level loads as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "world/Ground.h"
#include "world/Prefabs.h"
#include "world/Table.h"

namespace velmorin {

/// Number of car transport levels (indexes 0 to 20).
inline constexpr int kTransportLevelCount = 21;

using TransportPose = world::Pose;
/// A road: a polyline of points (metres, world space), a width and a surface.
using TransportRoad = world::Road;
/// A box volume: water or a fail zone.
using TransportBox = world::Box;
/// A round hill of the level's terrain, outside the roads.
using TransportHill = world::Hill;
/// A prop: its type is one of TransportPrefabs()'s names.
using TransportProp = world::PropSpot;

struct TransportPickup {
    /// "coin" or "health".
    std::string type;
    engine::Vec3 position{0.f};
};

/// A second vehicle that comes first: the player drives it along `route` into its parking bay at
/// `bay`; once it is parked the level's own vehicle takes over from the level's start pose.
struct TransportHandover {
    TransportPose start;
    std::vector<engine::Vec3> route;
    TransportPose bay;
};

/// A stretch of the route done on foot: the marker across the road takes the driver out, the
/// enemies guard the area, and the return marker puts the driver back in the car at `car`.
struct TransportOnFoot {
    TransportPose marker;
    TransportPose player;
    engine::Vec3 returnMarker{0.f};
    TransportPose car;
    std::vector<TransportPose> enemies;
};

/// The mid-route fall: entering the trigger replaces the car by a fall animation, then puts it at
/// `land`.
struct TransportFall {
    engine::Vec3 trigger{0.f};
    engine::Vec3 size{10.f, 4.f, 4.f};
    TransportPose land;
};

/// The forklift's lift task: the cargo pallet to pick up and the square to set it down in. The
/// truck's loading zone opens once the pallet rests in the square.
struct TransportLift {
    /// Where the pallet stands; its fork pockets open along `yaw`.
    TransportPose pallet;
    /// The square on the ground: `position` is the middle of its floor, `size` the volume above it.
    TransportBox drop;
};

/// The car carrier: `pose` is the loading point in front of its ramp, facing up the ramp.
struct TransportTruck {
    TransportPose pose;
    /// The ramp is already down: the car drives up as soon as it reaches the loading point.
    bool rampDown = false;
};

enum class TransportOpening { Intro, Animation, CutScene, BrokenTruck };

struct TransportLevel {
    int index = 0;
    std::string name;
    /// "police" or "forklift".
    std::string vehicle = "police";
    /// Seconds.
    float time = 300;
    int reward = 0;
    int enemies = 0;
    std::string objective;
    /// Shown when every enemy is down (4 s after the start on a level without enemies).
    std::string message;
    std::string theme = "town";
    engine::Color ground{0.42f, 0.62f, 0.32f, 1.f};
    /// Exponential fog density; 0: the scene's light haze.
    float fog = 0;
    TransportPose start;
    /// Set on a two-vehicle level: the first vehicle and its bay.
    bool hasHandover = false;
    TransportHandover handover;
    /// The edge of the level's world: the car cannot leave this rectangle.
    world::Bounds bounds;
    std::vector<TransportRoad> roads;
    /// The driving line from the start to the truck's loading point.
    std::vector<engine::Vec3> route;
    std::vector<TransportHill> hills;
    std::vector<TransportBox> water;
    std::vector<TransportBox> failZones;
    std::vector<TransportProp> props;
    std::vector<TransportPickup> pickups;
    std::vector<TransportOnFoot> onFoot;
    TransportTruck truck;
    TransportOpening opening = TransportOpening::Intro;
    /// The tag the car's body carries; "PoliceMan" makes the officers of a police_welcome greet it.
    std::string carTag;
    /// On foot, the car is taken away and a parked copy of it stands where the driver got out.
    bool carTakenAway = false;
    /// Seconds of the animation-camera opening.
    float animTime = 6;
    bool hasFall = false;
    TransportFall fall;
    /// Forklift levels only: pick up a pallet and set it down before the truck opens.
    bool hasLift = false;
    TransportLift lift;

    /// False for a fallback level that stands in for a broken entry.
    bool fromTable = true;
};

/// The table's bounds: the largest size, radius and count of each kind and the longest list of
/// each field, so that a typing slip (1e39, ten thousand crates) is an error and not a crash or
/// gigabytes. Looked up by name with TransportLimit.
using LevelLimit = world::Limit;
inline constexpr LevelLimit kTransportLimits[] = {
    {"fileBytes", 4 * 1024 * 1024},  // the whole table
    {"levels", 64},                  // entries in the table
    {"text", 400},                   // characters of a name, objective or message
    {"boxSide", 1000},               // m, each side of a water, fail-zone, fall or drop box
    {"hillRadius", 1000},            // m
    {"boundsSide", 3000},            // m, each side of the world's edge
    {"roads", 64},
    {"points", 512},                 // points of a road or a route
    {"hills", 64},
    {"water", 64},
    {"failZones", 64},
    {"props", 1000},
    {"pickups", 500},
    {"onFoot", 16},
    {"enemies", 50},                 // per on-foot part, and in the whole level
};
/// The bound named `name` (0 for a name not in the table).
constexpr double TransportLimit(std::string_view name) {
    for (const LevelLimit& l : kTransportLimits)
        if (l.name == name) return l.max;
    return 0;
}

/// Always kTransportLevelCount levels, in index order (broken ones are fallbacks), and every
/// problem found, as logged.
using TransportTable = world::Table<TransportLevel>;

using world::LineAndColumn;

/// Parses a level table. `fileName` names the file in the messages.
TransportTable ParseTransportLevels(std::string_view text, std::string_view fileName);
/// Reads and parses data/<relative>; a missing file gives 21 fallback levels and an error line.
TransportTable LoadTransportLevels(std::string_view relative = "levels/transport.json");
/// The stand-in for a broken or missing level `index`: a straight road to the truck.
TransportLevel FallbackTransportLevel(int index);

}  // namespace velmorin
