/*
 * Reads the transport level table from JSON into TransportLevel values. The table rules give the
 * shared reader the level count, the limits, a fallback builder and a callback that starts a level
 * from its defaults and runs ReadLevelBody on the entry. That method fills the fields, hands lift
 * and bounds to helpers of their own and then checks fields against each other. The Reader gathers
 * the problems: reading carries on after one, so a single load can report several, while checks
 * across fields first look whether the values they compare were read well.
 */
#include "scenes/TransportLevels.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/DataFiles.h"
#include "scenes/TransportPrefabs.h"

namespace velmorin {

namespace {

using json = nlohmann::json;
using engine::Vec3;

using world::Reader;

// Short names for Reader's static helpers. Sub adds a member name to a path and At an element
// index; the joined path is what an error message names.
std::string Num(float v) { return Reader::Num(v); }
const json* Get(const json& obj, const char* key) { return Reader::Get(obj, key); }
std::string Sub(const std::string& path, const char* key) { return Reader::Sub(path, key); }
std::string At(const std::string& path, size_t i) { return Reader::At(path, i); }

// The pallet is 1.2 m square; the square must take it with room to spare.
constexpr float kMinDropSide = 2.f;
// Half the pallet's side, so that an overlap can be tested from the distance between two centres.
constexpr float kPalletHalf = 0.6f;

// Fills L.lift and sets hasLift only if every check holds. `ok` gathers the results, so a bad
// pallet does not keep a bad drop square from being reported as well. L.vehicle must have been
// read before this runs.
void ReadLift(Reader& c, const json& lift, TransportLevel& L) {
    if (!lift.is_object()) {
        c.Error("lift", "must be an object with pallet and drop");
        return;
    }
    bool ok = c.PoseField(lift, "pallet", "lift", L.lift.pallet, true);
    const json* drop = Get(lift, "drop");
    if (!drop) {
        c.Error("lift.drop", "missing");
        ok = false;
    } else if (!drop->is_object()) {
        c.Error("lift.drop", "must be an object with pos and size");
        ok = false;
    } else {
        // The read stands to the left of `&& ok`, so it runs even after an earlier failure; the
        // other way round the short circuit would skip it and its message.
        ok = c.PointField(*drop, "pos", "lift.drop", L.lift.drop.position, true) && ok;
        if (!c.Size(*drop, "size", "lift.drop", L.lift.drop.size, true)) {
            ok = false;
        } else if (L.lift.drop.size.x < kMinDropSide || L.lift.drop.size.z < kMinDropSide) {
            c.Error("lift.drop.size", "must be at least " + Num(kMinDropSide) + " m wide and long to take the pallet");
            ok = false;
        }
    }
    // A missing vehicle field leaves the default "police" in place, so without the c.Ok() test
    // that one mistake would bring a second, misleading message here.
    if (ok && c.Ok() && L.vehicle != "forklift") {
        c.Error("lift", "needs \"vehicle\": \"forklift\" (this level has \"" + L.vehicle + "\")");
        ok = false;
    }
    if (ok) {
        // A pallet that starts in (or touching) the square would open the truck without a lift.
        const Vec3 d = L.lift.pallet.position - L.lift.drop.position;
        // Both axes must be close for an overlap; height plays no part. For a 4 m square the limit
        // is 2 + 0.6 = 2.6 m: a pallet 2.5 m to the side of the middle is refused, one 3 m to the
        // side passes.
        if (std::abs(d.x) < L.lift.drop.size.x * 0.5f + kPalletHalf &&
            std::abs(d.z) < L.lift.drop.size.z * 0.5f + kPalletHalf) {
            c.Error("lift.pallet", "stands in the drop square; it must start outside it");
            ok = false;
        }
    }
    L.hasLift = ok;
}

// The world's edge: a rectangle round everything the level holds, and what closes each side.
void ReadBounds(Reader& c, const json& j, TransportLevel& L) {
    const json* b = Get(j, "bounds");
    // Start, truck, route, roads and handover must have been read by now, since the rectangle is
    // grown from them. The handover bay and the on-foot places do not widen it, yet
    // CheckInsideBounds tests them, so a level that has them further out needs bounds of its own.
    if (!b) {
        // Not drawn by hand: a fence 30 m round everything the car drives on.
        float x0 = L.start.position.x, x1 = x0, z0 = L.start.position.z, z1 = z0;
        const auto grow = [&](const Vec3& p) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
        };
        grow(L.truck.pose.position);
        for (const Vec3& p : L.route) grow(p);
        for (const TransportRoad& r : L.roads)
            for (const Vec3& p : r.points) grow(p);
        if (L.hasHandover) grow(L.handover.start.position);
        // With the start at (0, 0) and a straight road to a truck at (0, 140), x runs from -30 to
        // 30 and z from -30 to 170.
        L.bounds.minX = x0 - 30, L.bounds.maxX = x1 + 30, L.bounds.minZ = z0 - 30, L.bounds.maxZ = z1 + 30;
        return;
    }
    if (!b->is_object()) {
        c.Error("bounds", "must be an object with min, max and edge");
        return;
    }
    // The corners go into locals first, so L.bounds changes only after both have been read and
    // measured.
    Vec3 lo, hi;
    bool ok = c.PointField(*b, "min", "bounds", lo, true);
    ok = c.PointField(*b, "max", "bounds", hi, true) && ok;
    if (!ok) return;
    const float maxSide = static_cast<float>(c.Limit("boundsSide"));
    // The lower limit also catches swapped corners: a min x of 50 with a max x of 0 gives -50,
    // which is below 40.
    if (hi.x - lo.x < 40 || hi.z - lo.z < 40 || hi.x - lo.x > maxSide || hi.z - lo.z > maxSide) {
        c.Error("bounds", "must be at least 40 m and at most " + Num(maxSide) + " m on each side, with max beyond min");
        return;
    }
    L.bounds.minX = lo.x;
    L.bounds.minZ = lo.z;
    L.bounds.maxX = hi.x;
    L.bounds.maxZ = hi.z;
    const json* edge = Get(*b, "edge");
    const auto kind = [&](const json& v, const std::string& field, std::string& out) {
        // The is_string test must come before get, which throws on another JSON type. An unknown
        // word leaves `out` as it was and is reported.
        for (const char* k : world::kEdgeKinds)
            if (v.is_string() && v.get<std::string>() == k) {
                out = k;
                return;
            }
        c.Error(field, "must be one of buildings, fence, hills, water");
    };
    // The edge is optional; without it the sides keep the values world::Bounds starts with.
    if (!edge) return;
    if (edge->is_array()) {
        if (edge->size() != 4) {
            c.Error("bounds.edge", "a list names the four sides: south, east, north, west");
            return;
        }
        for (size_t i = 0; i < 4; ++i) kind((*edge)[i], At("bounds.edge", i), L.bounds.edges[i]);
    } else {
        std::string k;
        kind(*edge, "bounds.edge", k);
        // `k` is still empty when the word was refused, and then the sides keep their defaults
        // instead of being blanked.
        if (!k.empty())
            for (std::string& side : L.bounds.edges) side = k;
    }
}

// Everything the car drives over or to lies inside the world's edge.
void CheckInsideBounds(Reader& c, const TransportLevel& L) {
    // The first point outside is named; the rest of a misplaced map would only repeat it.
    bool named = false;
    const auto inside = [&](const Vec3& p, const std::string& field) {
        // After the first hit `named` turns the later calls into no-ops, so the order of the calls
        // below decides which point gets reported.
        if (named || L.bounds.Contains(p, 2.f)) return;
        c.Error(field, "lies outside the bounds (or within 2 m of the edge)");
        named = true;
    };
    inside(L.start.position, "start");
    inside(L.truck.pose.position, "truck");
    for (size_t i = 0; i < L.route.size(); ++i) inside(L.route[i], At("route", i));
    for (size_t r = 0; r < L.roads.size(); ++r)
        for (size_t i = 0; i < L.roads[r].points.size(); ++i) inside(L.roads[r].points[i], At(At("roads", r) + ".points", i));
    // Only the places where the car stands are tested here; the driver's pose, the return marker
    // and the enemies are not.
    for (size_t i = 0; i < L.onFoot.size(); ++i) {
        inside(L.onFoot[i].marker.position, At("onFoot", i) + ".marker");
        inside(L.onFoot[i].car.position, At("onFoot", i) + ".car");
    }
    if (L.hasHandover) {
        inside(L.handover.start.position, "handover.start");
        inside(L.handover.bay.position, "handover.bay");
    }
}

// Fills L from one table entry. The order of the reads is part of the logic: the vehicle comes
// before the handover and lift checks that compare it, and roads, route, truck and handover come
// before ReadBounds, which may derive the world's edge from them.
void ReadLevelBody(Reader& c, const json& j, TransportLevel& L) {
    c.Text(j, "name", "", L.name, false);
    c.Text(j, "vehicle", "", L.vehicle, true, {"police", "forklift"});
    c.Float(j, "time", "", L.time, true, 30, 3600);
    c.Int(j, "reward", "", L.reward, true, 0, 1000000);
    c.Int(j, "enemies", "", L.enemies, true, 0, 50);
    c.Text(j, "objective", "", L.objective, true);
    c.Text(j, "message", "", L.message, false);
    c.Text(j, "theme", "", L.theme, false);
    c.Float(j, "fog", "", L.fog, false, 0, 0.2f);
    c.ColorField(j, "ground", "", L.ground);
    c.PoseField(j, "start", "", L.start, true);
    if (const json* hv = Get(j, "handover")) {
        if (!hv->is_object()) {
            c.Error("handover", "must be an object with start, route and bay");
        } else {
            TransportHandover& hd = L.handover;
            bool ok = c.PoseField(*hv, "start", "handover", hd.start, true);
            ok = c.Points(*hv, "route", "handover", hd.route, 2) && ok;
            ok = c.PoseField(*hv, "bay", "handover", hd.bay, true) && ok;
            // back() needs a point in the list, so the end is compared only after route and bay
            // have both been read well.
            if (ok) {
                const Vec3 end = hd.route.back(), bay = hd.bay.position;
                // Measured on the ground, with y set to 0: a route that ends 0.5 m from the bay
                // passes, one that ends 1.5 m away does not.
                if (glm::length(Vec3(end.x - bay.x, 0, end.z - bay.z)) > 1.f) {
                    c.Error("handover.route", "must end at the bay (" + Num(bay.x) + ", " + Num(bay.z) + ")");
                    ok = false;
                }
            }
            if (ok && L.vehicle == "forklift") {
                c.Error("handover", "the forklift levels have one vehicle only");
                ok = false;
            }
            L.hasHandover = ok;
        }
    }

    c.Roads(j, "roads", L.roads, true);
    c.Points(j, "route", "", L.route, 2);

    c.Hills(j, "hills", L.hills);
    c.Boxes(j, "water", L.water);
    c.Boxes(j, "failZones", L.failZones);
    // This is the registry BuildProps builds from, so a new prop type has to be registered there
    // before a level can show it.
    c.Props(j, "props", TransportPrefabs(), L.props);
    if (const json* pickups = c.List(j, "pickups", "", false)) {
        for (size_t i = 0; i < pickups->size(); ++i) {
            const std::string path = At("pickups", i);
            TransportPickup p;
            bool ok = c.Text((*pickups)[i], "type", path, p.type, true, {"coin", "health"});
            ok = c.PointField((*pickups)[i], "pos", path, p.position, true) && ok;
            // An entry is kept only when type and position are both good; a bad one is dropped
            // while the rest of the list is still read.
            if (ok) L.pickups.push_back(std::move(p));
        }
    }

    int enemiesOnFoot = 0;
    if (const json* parts = c.List(j, "onFoot", "", false)) {
        for (size_t i = 0; i < parts->size(); ++i) {
            const std::string path = At("onFoot", i);
            const json& pj = (*parts)[i];
            TransportOnFoot f;
            bool ok = c.PoseField(pj, "marker", path, f.marker, true);
            ok = c.PoseField(pj, "player", path, f.player, true) && ok;
            ok = c.PointField(pj, "returnMarker", path, f.returnMarker, true) && ok;
            ok = c.PoseField(pj, "car", path, f.car, true) && ok;
            const json* es = c.List(pj, "enemies", path, true);
            if (es) {
                if (es->empty()) {
                    c.Error(Sub(path, "enemies"), "needs at least one enemy");
                    ok = false;
                }
                for (size_t k = 0; k < es->size(); ++k) {
                    TransportPose e;
                    const std::string ep = At(Sub(path, "enemies"), k);
                    if (!(*es)[k].is_object()) {
                        c.Error(ep, "must be an object with pos and yaw");
                        ok = false;
                        // Without an object there is no position to read, so this enemy is skipped
                        // and the next one is still checked.
                        continue;
                    }
                    ok = c.PointField((*es)[k], "pos", ep, e.position, true) && ok;
                    c.Float((*es)[k], "yaw", ep, e.yaw, false, -720, 720);
                    f.enemies.push_back(e);
                }
            } else {
                ok = false;
            }
            // Has to stand before the push, because the move hands the enemies list over to
            // L.onFoot.
            enemiesOnFoot += static_cast<int>(f.enemies.size());
            if (ok) L.onFoot.push_back(std::move(f));
        }
    }
    // Parts with 2 and 3 enemies need "enemies": 5, and a level without on-foot parts needs 0.
    // After an earlier problem the count may be short because of a skipped enemy, so the
    // comparison is left out then.
    if (c.Ok() && enemiesOnFoot != L.enemies)
        c.Error("enemies", std::to_string(L.enemies) + " does not match the " + std::to_string(enemiesOnFoot) +
                               " enemies placed in onFoot");

    if (const json* t = Get(j, "truck"); !t) {
        c.Error("truck", "missing");
    } else if (!t->is_object()) {
        c.Error("truck", "must be an object with pos, yaw and rampDown");
    } else {
        c.PointField(*t, "pos", "truck", L.truck.pose.position, true);
        c.Float(*t, "yaw", "truck", L.truck.pose.yaw, false, -720, 720);
        c.Bool(*t, "rampDown", "truck", L.truck.rampDown);
    }

    // The starting word covers a level that names no opening; it falls through the chain below to
    // Intro.
    std::string opening = "intro";
    c.Text(j, "opening", "", opening, false, {"intro", "anim", "cutscene", "broken_truck"});
    L.opening = opening == "anim"           ? TransportOpening::Animation
                : opening == "cutscene"     ? TransportOpening::CutScene
                : opening == "broken_truck" ? TransportOpening::BrokenTruck
                                            : TransportOpening::Intro;
    c.Float(j, "animTime", "", L.animTime, false, 0.5f, 60);
    c.Text(j, "carTag", "", L.carTag, false, {"PoliceMan"});
    c.Bool(j, "carTakenAway", "", L.carTakenAway);

    if (const json* f = Get(j, "fall")) {
        if (!f->is_object()) {
            c.Error("fall", "must be an object with trigger, size and land");
        } else {
            // The size has a default of 10 x 4 x 4 m, so hasFall depends on the trigger and the
            // landing pose alone.
            bool ok = c.PointField(*f, "trigger", "fall", L.fall.trigger, true);
            c.Size(*f, "size", "fall", L.fall.size, false);
            ok = c.PoseField(*f, "land", "fall", L.fall.land, true) && ok;
            L.hasFall = ok;
        }
    }

    if (const json* lift = Get(j, "lift")) ReadLift(c, *lift, L);

    ReadBounds(c, j, L);
    // Points that could not be read may still sit at the origin, and testing them would only add
    // misleading messages, so this waits for an entry without problems.
    if (c.Ok()) CheckInsideBounds(c, L);

    if (!L.route.empty() && c.Ok()) {
        const Vec3 end = L.route.back(), truck = L.truck.pose.position;
        // The same 1 m tolerance as at the handover bay, again without height: with the truck at
        // (0, 140) a route ending at (0, 139.2) is accepted.
        if (glm::length(Vec3(end.x - truck.x, 0, end.z - truck.z)) > 1.f)
            c.Error("route", "must end at the truck's loading point (" + Num(truck.x) + ", " + Num(truck.z) + ")");
    }
}

}  // namespace

// Needs nothing from the table, so it works for an entry that is broken or absent. Index 2 gives
// "Level 3" with a reward of 300. Road and route share their points and the truck stands on the
// last one, 140 m along z, so the route ends at the loading point as it must in a table level.
// With no on-foot parts the enemy count stays at 0.
TransportLevel FallbackTransportLevel(int index) {
    TransportLevel L;
    L.index = index;
    L.name = "Level " + std::to_string(index + 1);
    L.time = 300;
    L.reward = 100 * (index + 1);
    L.objective = "Drive the police car to the truck and load it up the ramp.";
    L.message = "Area clear \u2014 take the car to the truck.";
    L.start = {Vec3(0.f), 0.f};
    L.route = {Vec3(0.f), Vec3(0, 0, 60), Vec3(0, 0, 140)};
    L.roads.push_back({L.route, 10, "asphalt"});
    L.truck.pose = {L.route.back(), 0.f};
    L.bounds = {-60, -40, 60, 180};
    L.fromTable = false;
    return L;
}

// The one set of rules behind both ways of loading, so text handed in directly and a file on disk
// go through the same checks, limits and fallback.
world::TableRules<TransportLevel> TransportTableRules(std::string_view fileName) {
    world::TableRules<TransportLevel> rules;
    rules.file = fileName;
    rules.count = kTransportLevelCount;
    rules.limits = kTransportLimits;
    rules.fallback = FallbackTransportLevel;
    rules.read = [](Reader& c, const json& j, TransportLevel& L) {
        // Starting from the defaults gives the optional fields their values when an entry leaves
        // them out. The index comes from the reader, as ReadLevelBody does not set it.
        L = TransportLevel{};
        L.index = c.Level();
        ReadLevelBody(c, j, L);
    };
    return rules;
}

TransportTable ParseTransportLevels(std::string_view text, std::string_view fileName) {
    return world::ParseTable(text, TransportTableRules(fileName));
}

// The relative path serves twice: to find the file and to name it in the messages.
TransportTable LoadTransportLevels(std::string_view relative) {
    return world::LoadTable(relative, TransportTableRules(relative));
}

}  // namespace velmorin
