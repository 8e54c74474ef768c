/*
 * Turns the arena table into the cover and fight settings of a level's on-foot parts. Parsing
 * checks the JSON entry by entry and collects errors beside the arenas it accepts; Find then picks
 * one by level and part. FrameOf derives a frame from the part's marker and the driver's side, and
 * ArenaPoint and ArenaYaw take the poses, boxes and posts through it, so they mirror together.
 * BuildArena expects enemies in the arena's order, which ArenaEnemyPoses keeps.
 */
#include "scenes/TransportArenas.h"

#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/DataFiles.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/Mesh.h"
#include "platform/shooter/FightArea.h"
#include "scenes/TransportLevels.h"
#include "scenes/TransportLook.h"
#include "world/Build.h"
#include "world/Kit.h"
#include "world/Table.h"

namespace velmorin {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

/// The table's bounds; points are metres from the marker, so "world" is the reach of an arena.
constexpr world::Limit kArenaLimits[] = {
    {"fileBytes", 1024 * 1024}, {"arenas", 64}, {"cover", 64}, {"enemies", 50}, {"world", 200}, {"worldUp", 50},
    {"text", 80},
};

// These names must stay in step with the list given to the reader in ParseTransportArenas and with
// the sizes in ArenaCoverBoxes; a type without a size there would stand as nothing.
bool KnownCover(const std::string& t) {
    return t == "crates" || t == "crate" || t == "wall" || t == "container" || t == "barrier";
}

Vec2 Flat(const Vec3& v) { return {v.x, v.z}; }

}  // namespace

// The pointer leads into the arenas vector, so it is valid only while the table lives and its list
// is unchanged.
const TransportArena* ArenaTable::Find(int level, int part) const {
    for (const TransportArena& a : arenas)
        if (a.level == level && a.part == part) return &a;
    return nullptr;
}

ArenaTable ParseTransportArenas(std::string_view text, std::string_view fileName) {
    ArenaTable table;
    const auto fileError = [&](const std::string& problem) {
        world::TableError(table.errors, fileName, problem + "; the on-foot parts fight on open ground");
    };
    if (static_cast<double>(text.size()) > 1024 * 1024) {
        fileError("is " + std::to_string(text.size()) + " bytes; at most 1048576 are read");
        return table;
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which is tested
    // next.
    const world::Json doc = world::Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        fileError("not valid JSON");
        return table;
    }
    const world::Json* list = world::Reader::Get(doc, "arenas");
    if (!list || !list->is_array() || list->size() > 64) {
        fileError("arenas: must be a list of at most 64 arenas");
        return table;
    }
    for (size_t n = 0; n < list->size(); ++n) {
        const world::Json& j = (*list)[n];
        // Until its level is read, an entry is named by its place in the list.
        world::Reader r(fileName, int(n), &table.errors, kArenaLimits);
        const std::string entry = "arenas[" + std::to_string(n) + "]";
        TransportArena a;
        if (!j.is_object()) {
            r.Error(entry, "must be an object; left out");
            continue;
        }
        // The level is read first because later messages are named by it. Without a valid one the
        // entry is dropped at once.
        if (!r.Int(j, "level", entry, a.level, true, 0, 63)) continue;
        r.SetLevel(a.level);
        // The reader fills 3D points, so the ground pair travels as x and z here and Flat turns it
        // back below.
        Vec3 center{a.center.x, 0, a.center.y}, size{a.size.x, 0, a.size.y};
        r.Int(j, "part", entry, a.part, false, 0, 15);
        r.PointField(j, "center", entry, center, true);
        r.PointField(j, "size", entry, size, true);
        r.Float(j, "range", entry, a.range, false, 4, 60);
        r.Text(j, "name", entry, a.name, false);
        // Checked only while the entry is still good, so a field that already failed is not
        // reported twice. Sides of exactly 8 and 120 pass.
        if (r.Ok() && (size.x < 8 || size.z < 8 || size.x > 120 || size.z > 120))
            r.Error(world::Reader::Sub(entry, "size"), "each side must be from 8 to 120 m");
        // The table holds only accepted arenas, so the first good one for a part wins, and a
        // broken one before it does not block it.
        if (r.Ok() && table.Find(a.level, a.part))
            r.Error(world::Reader::Sub(entry, "part"), "a second arena for part " + std::to_string(a.part) + " of this level");
        if (!r.Ok()) {
            r.Error(entry, "left out; its part fights on open ground");
            continue;
        }
        a.center = Flat(center);
        a.size = Flat(size);
        if (const world::Json* cover = r.List(j, "cover", entry, false)) {
            for (size_t i = 0; i < cover->size(); ++i) {
                // A broken piece is left out alone.
                world::Reader rc(fileName, a.level, &table.errors, kArenaLimits);
                const std::string path = world::Reader::At(world::Reader::Sub(entry, "cover"), i);
                const world::Json& c = (*cover)[i];
                ArenaCover piece;
                Vec3 at(0.f);
                rc.Text(c, "type", path, piece.type, true, {"crates", "crate", "wall", "container", "barrier"});
                rc.PointField(c, "at", path, at, true);
                rc.Float(c, "yaw", path, piece.yaw, false, -360, 360);
                // A length left at 0 means the default of the type: 5 m for a wall and 3 m for a
                // barrier, chosen in ArenaCoverBoxes.
                rc.Float(c, "length", path, piece.length, false, 0, 30);
                if (!rc.Ok() || !KnownCover(piece.type)) continue;
                piece.at = Flat(at);
                a.cover.push_back(piece);
            }
        }
        if (const world::Json* foes = r.List(j, "enemies", entry, false)) {
            for (size_t i = 0; i < foes->size(); ++i) {
                world::Reader re(fileName, a.level, &table.errors, kArenaLimits);
                const std::string path = world::Reader::At(world::Reader::Sub(entry, "enemies"), i);
                const world::Json& c = (*foes)[i];
                ArenaEnemy en;
                Vec3 at(0.f);
                std::string tactic = "rush";
                re.PointField(c, "at", path, at, true);
                re.Float(c, "yaw", path, en.yaw, false, -360, 360);
                re.Text(c, "tactic", path, tactic, false, {"rush", "flank", "hold"});
                if (!re.Ok()) {
                    // One enemy fewer would leave the level's count unreachable: all or none.
                    re.Error(path, "broken; the level table's enemies are used for this part");
                    // An empty list makes ArenaEnemyPoses fall back to the level's poses. The
                    // arena itself is still added, with its cover, size and range.
                    a.enemies.clear();
                    break;
                }
                en.at = Flat(at);
                en.tactic = tactic == "hold" ? shooter::EnemyAI::Tactic::Hold
                            : tactic == "flank" ? shooter::EnemyAI::Tactic::Flank
                                                : shooter::EnemyAI::Tactic::Rush;
                a.enemies.push_back(en);
            }
        }
        table.arenas.push_back(std::move(a));
    }
    return table;
}

ArenaTable LoadTransportArenas(std::string_view relative) {
    if (std::optional<std::string> text = world::ReadTableFile(relative)) return ParseTransportArenas(*text, relative);
    ArenaTable table;
    world::TableError(table.errors, relative, "cannot be read; the on-foot parts fight on open ground", true);
    return table;
}

// The side comes from how far the driver stands along the marker's right. At yaw 0 right is +x, so
// a driver 2 m toward -x gives -1, while one at -0.3 is within the half metre of slack and gives
// +1.
ArenaFrame FrameOf(const TransportOnFoot& f) {
    const float a = f.marker.yaw * engine::kDeg2Rad;
    const Vec3 right(std::cos(a), 0, -std::sin(a));
    return {f.marker, glm::dot(f.player.position - f.marker.position, right) < -0.5f ? -1.f : 1.f};
}

// With the marker at the origin and yaw 90, right is (0, 0, -1) and forward is (1, 0, 0), so the
// point (2, 10) lands at (10, 0, -2) for side 1 and at (10, 0, 2) for side -1. The height stays
// the marker's.
Vec3 ArenaPoint(const ArenaFrame& frame, Vec2 at) {
    const float a = frame.marker.yaw * engine::kDeg2Rad;
    const Vec3 right(std::cos(a), 0, -std::sin(a)), forward(std::sin(a), 0, std::cos(a));
    return frame.marker.position + right * (at.x * frame.side) + forward * at.y;
}

// Mirroring flips the turn but not the marker's heading: marker yaw 90 and yaw 30 give 120 on side
// 1 and 60 on side -1. The result is not wrapped to 360.
float ArenaYaw(const ArenaFrame& frame, float yaw) { return frame.marker.yaw + yaw * frame.side; }

// The part must be a valid index into L.onFoot, as it is not checked here. The poses come wholly
// from one source, never mixed, so their number stays what the level counts.
std::vector<world::Pose> ArenaEnemyPoses(const TransportLevel& L, int part, const TransportArena* arena) {
    const TransportOnFoot& f = L.onFoot[size_t(part)];
    if (!arena || arena->enemies.empty()) return f.enemies;
    if (arena->enemies.size() != f.enemies.size()) {
        engine::LogError("arenas: level " + std::to_string(L.index) + " part " + std::to_string(part) + ": " +
                         std::to_string(arena->enemies.size()) + " enemies where the level counts " +
                         std::to_string(f.enemies.size()) + "; the level table's are used");
        return f.enemies;
    }
    std::vector<world::Pose> out;
    const ArenaFrame frame = FrameOf(f);
    for (const ArenaEnemy& en : arena->enemies) out.push_back({ArenaPoint(frame, en.at), ArenaYaw(frame, en.yaw)});
    return out;
}

std::vector<ArenaBox> ArenaCoverBoxes(const ArenaFrame& frame, const ArenaCover& c) {
    const Vec3 at = ArenaPoint(frame, c.at);
    const float yaw = ArenaYaw(frame, c.yaw);
    // The point lies on the ground and the box is centred on it, so it is raised by half its
    // height: a 2.4 m stack has its centre at 1.2 m.
    const auto box = [&](Vec3 size) { return ArenaBox{at + Vec3(0, size.y * 0.5f, 0), size, yaw}; };
    if (c.type == "crates") return {box({2.4f, 2.4f, 1.2f})};
    if (c.type == "crate") return {box({1.2f, 1.2f, 1.2f})};
    if (c.type == "wall") return {box({c.length > 0 ? c.length : 5.f, 2.4f, 0.4f})};
    if (c.type == "container") return {box({2.5f, 2.6f, 6.1f})};
    if (c.type == "barrier") return {box({c.length > 0 ? c.length : 3.f, 1.f, 0.6f})};
    return {};
}

void BuildArena(engine::Engine& e, const transportlook::Palette& p, GameObject& area, const ArenaFrame& frame,
                const TransportArena& arena, const std::vector<shooter::EnemyAI*>& enemies) {
    GameObject& root = world::Empty(e, "Cover", &area);
    auto& fight = world::Empty(e, "Fight", &area).AddComponent<shooter::FightArea>();
    fight.center = ArenaPoint(frame, arena.center);
    // Only the centre is mirrored: a rectangle turned to the marker's yaw has the same shape on
    // both sides.
    fight.yaw = frame.marker.yaw;
    fight.size = arena.size;
    fight.coverRoot = &root;
    for (size_t i = 0; i < arena.cover.size(); ++i) {
        const ArenaCover& c = arena.cover[i];
        for (const ArenaBox& b : ArenaCoverBoxes(frame, c)) {
            fight.cover.push_back({b.center, b.size, b.yaw});
            const std::string name = c.type + std::to_string(i + 1);
            if (c.type == "crates" || c.type == "crate") {
                // One solid block drawn as its crates, each a little askew as stacked by hand.
                GameObject& stack = world::Empty(e, name, &root, b.center, b.yaw);
                stack.AddComponent<engine::BoxCollider>(b.size);
                const int across = c.type == "crates" ? 2 : 1;
                for (int x = 0; x < across; ++x)
                    for (int y = 0; y < across; ++y) {
                        // Centres the crates on the block: two across give offsets of -0.6 and
                        // 0.6, one gives 0. The turn depends only on x and y, from -4 to 4
                        // degrees, so a stack looks the same on each build.
                        const Vec3 off((float(x) - 0.5f * float(across - 1)) * 1.2f, (float(y) - 0.5f * float(across - 1)) * 1.2f, 0);
                        kit::Prop(e, "Box", engine::Mesh::Box(Vec3(1.17f)), p.wood, off, {0, float((x * 7 + y * 13) % 9) - 4.f, 0},
                                  &stack);
                    }
            } else if (c.type == "container") {
                world::Block(e, name, &root, b.size, p.containers[i % p.containers.size()], b.center, {0, b.yaw, 0});
            } else {
                world::Block(e, name, &root, b.size, p.concrete, b.center, {0, b.yaw, 0});
            }
        }
    }
    for (size_t i = 0; i < enemies.size(); ++i) {
        shooter::EnemyAI* ai = enemies[i];
        if (!ai) continue;
        fight.enemies.emplace_back(ai);
        ai->attackRange = arena.range;
        // The ranges are only ever raised, so an enemy that already sees farther keeps that. An
        // arena range of 15 gives at least 25 to notice and 50 to lose the target.
        ai->noticeRange = std::max(ai->noticeRange, arena.range + 10.f);
        ai->loseRange = std::max(ai->loseRange, arena.range + 35.f);
        // Index i pairs an enemy with its table entry, which is why a null enemy is skipped
        // without shifting the rest. With an empty arena list, tactic and post stay as they were.
        if (i < arena.enemies.size()) {
            ai->tactic = arena.enemies[i].tactic;
            ai->post = ArenaPoint(frame, arena.enemies[i].at);
            ai->hasPost = true;
        }
    }
}

}  // namespace velmorin
