#include "scenes/TransportArenas.h"

#include <cmath>
#include <nlohmann/json.hpp>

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

namespace velmorin {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using json = nlohmann::json;

namespace {

constexpr size_t kMaxArenas = 64, kMaxCover = 64, kMaxEnemies = 50;
constexpr float kMaxReach = 200;  // metres from the marker
constexpr size_t kMaxFileBytes = 1024 * 1024;

struct Reader {
    std::string_view file;
    std::vector<std::string>* errors;
    std::string where;
    bool Error(const std::string& field, const std::string& problem) const {
        std::string msg = std::string(file) + ": " + where + ": " + field + ": " + problem;
        engine::LogError(msg);
        errors->push_back(std::move(msg));
        return false;
    }
    bool Number(const json& j, const char* key, float& out, float lo, float hi, bool required) const {
        auto it = j.find(key);
        if (it == j.end()) return required ? Error(key, "missing") : true;
        if (!it->is_number() || !std::isfinite(it->get<double>())) return Error(key, "must be a number");
        const double v = it->get<double>();
        if (v < lo || v > hi) return Error(key, std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
        out = float(v);
        return true;
    }
    bool Pair(const json& j, const char* key, Vec2& out, float lo, float hi, bool required) const {
        auto it = j.find(key);
        if (it == j.end()) return required ? Error(key, "missing") : true;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            return Error(key, "must be two numbers");
        const double a = (*it)[0].get<double>(), b = (*it)[1].get<double>();
        if (!std::isfinite(a) || !std::isfinite(b) || a < lo || a > hi || b < lo || b > hi)
            return Error(key, "each must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        out = Vec2(float(a), float(b));
        return true;
    }
};

bool KnownCover(const std::string& t) {
    return t == "crates" || t == "crate" || t == "wall" || t == "container" || t == "barrier";
}

}  // namespace

const TransportArena* ArenaTable::Find(int level, int part) const {
    for (const TransportArena& a : arenas)
        if (a.level == level && a.part == part) return &a;
    return nullptr;
}

ArenaTable ParseTransportArenas(std::string_view text, std::string_view fileName) {
    ArenaTable table;
    Reader file{fileName, &table.errors, "file"};
    if (text.size() > kMaxFileBytes) {
        file.Error("size", std::to_string(text.size()) + " bytes; at most " + std::to_string(kMaxFileBytes) + "; no arenas");
        return table;
    }
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        file.Error("text", "not valid JSON; no arenas");
        return table;
    }
    const auto list = doc.is_object() ? doc.find("arenas") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        file.Error("arenas", "missing or not a list; no arenas");
        return table;
    }
    if (list->size() > kMaxArenas) {
        file.Error("arenas", std::to_string(list->size()) + " entries; at most " + std::to_string(kMaxArenas) + "; no arenas");
        return table;
    }
    for (size_t n = 0; n < list->size(); ++n) {
        const json& j = (*list)[n];
        Reader r{fileName, &table.errors, "arena " + std::to_string(n)};
        if (!j.is_object()) {
            r.Error("entry", "must be an object; left out");
            continue;
        }
        TransportArena a;
        float level = -1, part = 0;
        bool ok = r.Number(j, "level", level, 0, 63, true) && r.Number(j, "part", part, 0, 15, false);
        ok = r.Pair(j, "center", a.center, -kMaxReach, kMaxReach, true) && ok;
        ok = r.Pair(j, "size", a.size, 8, 120, true) && ok;
        ok = r.Number(j, "range", a.range, 4, 60, false) && ok;
        if (!ok) {
            r.Error("entry", "left out; its part fights on open ground");
            continue;
        }
        if (std::floor(level) != level || std::floor(part) != part) {
            r.Error("level", "level and part must be whole numbers; left out");
            continue;
        }
        a.level = int(level);
        a.part = int(part);
        if (auto it = j.find("name"); it != j.end() && it->is_string()) a.name = it->get<std::string>().substr(0, 80);
        if (table.Find(a.level, a.part)) {
            r.Error("level", "a second arena for level " + std::to_string(a.level) + " part " + std::to_string(a.part) +
                                 "; left out");
            continue;
        }
        if (auto it = j.find("cover"); it != j.end()) {
            if (!it->is_array() || it->size() > kMaxCover) {
                r.Error("cover", "must be a list of at most " + std::to_string(kMaxCover) + " pieces; none built");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    const json& c = (*it)[i];
                    Reader rc{fileName, &table.errors, r.where + ": cover[" + std::to_string(i) + "]"};
                    ArenaCover piece;
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string() ||
                        !KnownCover(piece.type = c["type"].get<std::string>())) {
                        rc.Error("type", "must be crates, crate, wall, container or barrier; left out");
                        continue;
                    }
                    bool good = rc.Pair(c, "at", piece.at, -kMaxReach, kMaxReach, true);
                    good = rc.Number(c, "yaw", piece.yaw, -360, 360, false) && good;
                    good = rc.Number(c, "length", piece.length, 0, 30, false) && good;
                    if (good) a.cover.push_back(piece);
                }
            }
        }
        if (auto it = j.find("enemies"); it != j.end()) {
            if (!it->is_array() || it->empty() || it->size() > kMaxEnemies) {
                r.Error("enemies", "must be a list of 1 to " + std::to_string(kMaxEnemies) + "; the level table's are used");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    const json& c = (*it)[i];
                    Reader rc{fileName, &table.errors, r.where + ": enemies[" + std::to_string(i) + "]"};
                    ArenaEnemy en;
                    bool good = c.is_object() && rc.Pair(c, "at", en.at, -kMaxReach, kMaxReach, true);
                    good = good && rc.Number(c, "yaw", en.yaw, -360, 360, false);
                    const std::string tactic = c.is_object() && c.contains("tactic") && c["tactic"].is_string()
                                                   ? c["tactic"].get<std::string>()
                                                   : "rush";
                    if (tactic == "hold") en.tactic = shooter::EnemyAI::Tactic::Hold;
                    else if (tactic == "flank") en.tactic = shooter::EnemyAI::Tactic::Flank;
                    else if (tactic != "rush") good = rc.Error("tactic", "must be rush, flank or hold");
                    if (!good) {
                        // One enemy fewer would leave the level's count unreachable: keep them all
                        // or none.
                        rc.Error("entry", "broken; the level table's enemies are used for this part");
                        a.enemies.clear();
                        break;
                    }
                    a.enemies.push_back(en);
                }
            }
        }
        table.arenas.push_back(std::move(a));
    }
    return table;
}

ArenaTable LoadTransportArenas(std::string_view relative) {
    if (std::optional<std::string> text = engine::ReadDataFile(relative)) return ParseTransportArenas(*text, relative);
    ArenaTable table;
    table.errors.push_back(std::string(relative) + ": cannot be read; the on-foot parts fight on open ground");
    engine::LogWarning(table.errors.back());
    return table;
}

ArenaFrame FrameOf(const TransportOnFoot& f) {
    const float a = f.marker.yaw * engine::kDeg2Rad;
    const Vec3 right(std::cos(a), 0, -std::sin(a));
    return {f.marker, glm::dot(f.player.position - f.marker.position, right) < -0.5f ? -1.f : 1.f};
}

Vec3 ArenaPoint(const ArenaFrame& frame, Vec2 at) {
    const float a = frame.marker.yaw * engine::kDeg2Rad;
    const Vec3 right(std::cos(a), 0, -std::sin(a)), forward(std::sin(a), 0, std::cos(a));
    return frame.marker.position + right * (at.x * frame.side) + forward * at.y;
}

float ArenaYaw(const ArenaFrame& frame, float yaw) { return frame.marker.yaw + yaw * frame.side; }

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
        ai->noticeRange = std::max(ai->noticeRange, arena.range + 10.f);
        ai->loseRange = std::max(ai->loseRange, arena.range + 35.f);
        if (i < arena.enemies.size()) {
            ai->tactic = arena.enemies[i].tactic;
            ai->post = ArenaPoint(frame, arena.enemies[i].at);
            ai->hasPost = true;
        }
    }
}

}  // namespace velmorin
