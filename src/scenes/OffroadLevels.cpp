/*
 * Turns the JSON level table into OffroadLevel records. Parsing from text and loading from disk
 * share one set of rules, which gives the table code the level count, the list limits, the
 * per-level reader and the plain replacement level. The reader takes the ground first and checks
 * positions against it last, reporting problems through the Reader instead of stopping at the
 * first.
 */
#include "scenes/OffroadLevels.h"

#include <cmath>

#include "scenes/OffroadPrefabs.h"

namespace velmorin {

namespace {

using world::Json;
using world::Reader;

/// The heightfield's side in cells is bounded, so a level's ground stays a few tens of thousands
/// of corners.
constexpr int kMaxCells = 256;

// Without a ground object the function reports one error and leaves the defaults in place.
void ReadGround(Reader& r, const Json& entry, OffroadGround& g) {
    const Json* ground = Reader::Get(entry, "ground");
    if (!ground || !ground->is_object()) {
        r.Error("ground", "must be an object with center, size, cell, roughness and seed");
        return;
    }
    // Only x and z are kept from the centre; its height is ignored.
    engine::Vec3 center{g.centerX, 0.f, g.centerZ};
    if (r.PointField(*ground, "center", "ground", center, true)) {
        g.centerX = center.x;
        g.centerZ = center.z;
    }
    r.Float(*ground, "size", "ground", g.size, true, 40, 1000);
    r.Float(*ground, "cell", "ground", g.cell, true, 0.5f, 8);
    r.Float(*ground, "roughness", "ground", g.roughness, false, 0, 6);
    r.Int(*ground, "seed", "ground", g.seed, false, 0, 1000000);
    r.Float(*ground, "base", "ground", g.base, false, -200, 200);
    // Size and cell can each be in range and still give too many cells together: 1000 / 0.5 is
    // 2000, while 240 / 2 is 120.
    if (g.size / g.cell > float(kMaxCells))
        r.Error("ground.cell", "gives " + Reader::Num(std::ceil(g.size / g.cell)) + " cells across; at most " +
                                   std::to_string(kMaxCells));
}

// Tests a square with its edges included and ignores height. A centre z of 70 with size 200
// accepts z from -30 to 170.
bool Inside(const OffroadGround& g, const engine::Vec3& p) {
    return std::abs(p.x - g.centerX) <= g.size * 0.5f && std::abs(p.z - g.centerZ) <= g.size * 0.5f;
}

void ReadLevel(Reader& r, const Json& entry, OffroadLevel& L) {
    L.index = r.Level();
    r.Text(entry, "name", "", L.name, true);
    ReadGround(r, entry, L.ground);
    std::vector<engine::Vec3> track;
    if (r.Points(entry, "track", "", track, 2)) L.track = track;
    r.Float(entry, "trackWidth", "", L.trackWidth, true, 4, 40);
    r.PoseField(entry, "start", "", L.start, true);
    r.PoseField(entry, "goal", "", L.goal, true);
    L.hills.clear();
    r.Hills(entry, "hills", L.hills);
    std::vector<world::Hill> dips;
    r.Hills(entry, "dips", dips);
    // Dips become hills of opposite height, so 3 turns into -3, and the ground code needs just one
    // list. They are read into their own list first, which keeps them under their own name and
    // limit.
    for (world::Hill d : dips) {
        d.height = -d.height;
        L.hills.push_back(d);
    }
    r.Boxes(entry, "water", L.water);
    r.Boxes(entry, "mud", L.mud);
    r.Boxes(entry, "ravines", L.ravines);
    r.Boxes(entry, "fords", L.fords);
    r.Roads(entry, "roads", L.roads);
    r.Props(entry, "props", OffroadPrefabs(), L.props);
    // The route is optional: without the key nothing is read and the list stays empty.
    if (Reader::Get(entry, "route")) r.Points(entry, "route", "", L.route, 2);

    // Where the level is played: on its own ground.
    const auto inside = [&](const engine::Vec3& p, const std::string& field) {
        if (!Inside(L.ground, p)) r.Error(field, "lies outside the level's ground");
    };
    inside(L.start.position, "start.pos");
    inside(L.goal.position, "goal.pos");
    // The index goes into the field name, so the message points at the exact entry.
    for (size_t i = 0; i < L.track.size(); ++i) inside(L.track[i], Reader::At("track", i));
    for (size_t i = 0; i < L.props.size(); ++i) inside(L.props[i].position, Reader::At("props", i) + ".pos");
}

world::TableRules<OffroadLevel> Rules(std::string_view fileName) {
    world::TableRules<OffroadLevel> rules;
    rules.file = fileName;
    rules.count = kOffroadLevelCount;
    rules.limits = kOffroadLimits;
    rules.fallback = FallbackOffroadLevel;
    rules.read = ReadLevel;
    return rules;
}

}  // namespace

OffroadLevel FallbackOffroadLevel(int index) {
    OffroadLevel L;
    L.index = index;
    L.name = "Straight Run";
    // The square spans z -30 to 170, which holds the whole track (-10 to 130) and the goal at 110.
    // The seed is index + 1, so replacement levels differ in their bumps.
    L.ground = {0, 70, 200, 2, 0.5f, index + 1, 0};
    L.track = {{0, 0, -10}, {0, 0, 130}};
    L.trackWidth = 14;
    L.start = {{0, 0, 0}, 0};
    L.goal = {{0, 0, 110}, 0};
    return L;
}

OffroadTable ParseOffroadTable(std::string_view json, std::string_view fileName) {
    return world::ParseTable(json, Rules(fileName));
}

OffroadTable LoadOffroadTable() { return world::LoadTable("levels/offroad.json", Rules("levels/offroad.json")); }

}  // namespace velmorin
