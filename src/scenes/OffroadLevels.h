#pragma once
// The offroad level table (data/levels/offroad.json): one entry per level index with its ground
// (a square heightfield: size, cell, roughness and seed of its bumps, hills and dips), the track
// the ground is shaped along, the start and the goal, the fail zones (water, mud, ravines), the
// fords, the roads (stunt landings), the props and the driving line.
//
// Heights: the track's points, roads and volumes are world heights; props, the start and the goal
// stand on the ground, their y is a lift above it.
//
// Loading never throws: every problem is logged as "<file>: level <n>: <field>: <problem>", the
// broken level becomes a plain level (a straight track to the goal) and the others load as written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "world/Ground.h"
#include "world/Prefabs.h"
#include "world/Table.h"

namespace velmorin {

/// Number of offroad levels (indexes 0 to 19).
inline constexpr int kOffroadLevelCount = 20;
/// Seconds per level index modulo 10: levels L and L + 10 share a time.
inline constexpr int kOffroadTimes[10] = {90, 120, 120, 150, 150, 150, 180, 180, 210, 240};

struct OffroadGround {
    /// The middle of the square and its side, metres.
    float centerX = 0, centerZ = 0;
    float size = 240;
    /// Metres per heightfield cell.
    float cell = 2;
    /// Height of the ground's bumps away from the track, metres; the track keeps a tenth of it.
    float roughness = 0.8f;
    int seed = 1;
    /// Height of the ground where there is no track or hill (the valley floor).
    float base = 0;
};

struct OffroadLevel {
    int index = 0;
    std::string name;
    OffroadGround ground;
    /// The track the ground is shaped along: points with their world heights, and its width.
    std::vector<engine::Vec3> track;
    float trackWidth = 12;
    world::Pose start;
    world::Pose goal;
    std::vector<world::Hill> hills;
    /// Fail zones: water, red mud, ravines (the ground is dug out under each).
    std::vector<world::Box> water, mud, ravines;
    /// Shallow water the track fords (no fail).
    std::vector<world::Box> fords;
    /// Roads: they close the stunt parachute.
    std::vector<world::Road> roads;
    std::vector<world::PropSpot> props;
    /// The driving line a good driver takes from the start to the goal (the track when empty).
    std::vector<engine::Vec3> route;
};

using OffroadTable = world::Table<OffroadLevel>;

/// Bounds of the table's lists and numbers, looked up by name.
inline constexpr world::Limit kOffroadLimits[] = {
    {"props", 200}, {"hills", 32}, {"dips", 16}, {"water", 16}, {"mud", 16}, {"ravines", 16},
    {"fords", 8},   {"roads", 8},  {"points", 128},
};

/// The plain level put in the place of a broken one.
OffroadLevel FallbackOffroadLevel(int index);
OffroadTable ParseOffroadTable(std::string_view json, std::string_view fileName = "offroad.json");
/// Reads data/levels/offroad.json; a missing or broken file gives plain levels.
OffroadTable LoadOffroadTable();

}  // namespace velmorin
