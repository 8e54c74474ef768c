#pragma once
// The on-foot fights' arenas (data/levels/arenas.json): for an on-foot part of a level, its cover
// (crate stacks, walls, containers, barriers) and its enemies with how each fights, all placed in
// the frame of the part's marker (z ahead along its yaw, x across toward the side of the road where
// the driver steps out, in metres), so a marker moved with its road takes its arena along, and a
// driver set down on the other side finds the arena mirrored onto that side.
//
// Loading never throws: each problem is logged as "<file>: level <n>: arenas[i].<field>: <problem>"
// (the level the arena is for, or its place in the list until that is read); a broken arena is left out (its part keeps the level table's enemies, on open ground), a broken
// cover piece or enemy is left out of its arena.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/shooter/EnemyAI.h"
#include "world/Ground.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace velmorin {

namespace transportlook {
struct Palette;
}

struct ArenaCover {
    /// "crates" (a stack of four, 2.4 m), "crate" (one, 1.2 m), "wall" (2.4 m high, `length`
    /// long), "container" (2.6 m) or "barrier" (a 1 m concrete block, `length` long).
    std::string type;
    engine::Vec2 at{0.f};
    float yaw = 0;
    float length = 0;
};

struct ArenaEnemy {
    engine::Vec2 at{0.f};
    float yaw = 0;
    shooter::EnemyAI::Tactic tactic = shooter::EnemyAI::Tactic::Rush;
};

struct TransportArena {
    int level = 0;
    /// Which on-foot part of the level, from 0.
    int part = 0;
    std::string name;
    /// The middle of the ground the enemies walk, and its size across and along.
    engine::Vec2 center{0.f, 10.f};
    engine::Vec2 size{36.f, 36.f};
    /// Metres from which its enemies open fire.
    float range = 15;
    std::vector<ArenaCover> cover;
    std::vector<ArenaEnemy> enemies;
};

struct ArenaTable {
    std::vector<TransportArena> arenas;
    std::vector<std::string> errors;
    /// The arena of `part` of `level`, or null.
    const TransportArena* Find(int level, int part) const;
};

ArenaTable ParseTransportArenas(std::string_view text, std::string_view fileName);
/// Reads data/<relative>; a missing file gives no arenas and one warning.
ArenaTable LoadTransportArenas(std::string_view relative = "levels/arenas.json");

struct TransportLevel;
/// The enemies of on-foot part `part` of `L`: the arena's, placed in its marker's frame, when it
/// has as many as the level table counts for the part (a mismatch is logged); else the table's.
std::vector<world::Pose> ArenaEnemyPoses(const TransportLevel& L, int part, const TransportArena* arena);

/// An arena's frame in the world: the part's marker, and +1 or -1 for the side the driver is set
/// down on (the marker's right or left).
struct ArenaFrame {
    world::Pose marker;
    float side = 1;
};
struct TransportOnFoot;
ArenaFrame FrameOf(const TransportOnFoot& f);
/// A point of the arena's frame in the world.
engine::Vec3 ArenaPoint(const ArenaFrame& frame, engine::Vec2 at);
/// A yaw of the arena's frame (0 faces ahead) as a world yaw.
float ArenaYaw(const ArenaFrame& frame, float yaw);

/// The boxes a cover piece stands as (centre, size, yaw in world space).
struct ArenaBox {
    engine::Vec3 center;
    engine::Vec3 size;
    float yaw;
};
std::vector<ArenaBox> ArenaCoverBoxes(const ArenaFrame& frame, const ArenaCover& c);

/// Builds the arena's cover under `area` ("Cover") and the fight area ("Fight") that bakes its
/// navigation mesh and hands it to `enemies` (which must stand in the arena's order of enemies).
void BuildArena(engine::Engine& e, const transportlook::Palette& p, engine::GameObject& area,
                const ArenaFrame& frame, const TransportArena& arena,
                const std::vector<shooter::EnemyAI*>& enemies);

}  // namespace velmorin
