/*
 * Turns the rows of the JSON level table into ParkingTaxiLevel records. Rules bundles the row
 * count, list limits, fallback and row reader for the generic table code; ReadLevel fills the
 * fields common to the kinds first, then switches on the kind it has just read for the rest.
 * Problems are reported through the Reader against a field path, while reading carries on with the
 * remaining fields. CheckSharedTimes runs last because it compares rows with each other and so
 * needs the finished table.
 */
#include "scenes/ParkingTaxiLevels.h"

#include <cmath>

#include "scenes/ParkingTaxiPrefabs.h"

namespace velmorin {

namespace {

using engine::Vec3;
using world::Json;
using world::Reader;

// The keys repeat the JSON list names that the readers below ask for, so renaming a field there
// means renaming it here too.
constexpr world::Limit kParkingLimits[] = {
    {"props", 400}, {"route", 80}, {"coins", 60}, {"markers", 60}, {"opponents", 4},
    {"roads", 40},  {"points", 200}, {"failZones", 8},
};

const Json* Get(const Json& obj, const char* key) { return Reader::Get(obj, key); }

// An unknown or empty word becomes Park, so ReadLevel can go on with a valid enum value after
// c.Text has dealt with a bad "kind". The words must stay in step with KindName and with the list
// passed to c.Text.
ParkingKind KindOf(const std::string& k) {
    if (k == "twocars") return ParkingKind::TwoCars;
    if (k == "taxi") return ParkingKind::Taxi;
    if (k == "race") return ParkingKind::Race;
    if (k == "truck") return ParkingKind::Truck;
    if (k == "bigtruck") return ParkingKind::BigTruck;
    return ParkingKind::Park;
}

// Appends the points that parse and skips the others, so positions in `out` can differ from those
// in the JSON: if the second of three entries is bad, out[1] holds JSON entry 2. The error path
// still uses the JSON index.
void ReadPointList(Reader& c, const Json& j, const char* key, std::vector<Vec3>& out) {
    const Json* list = c.List(j, key, "", false);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        Vec3 p{0.f};
        if (c.Point((*list)[i], Reader::At(key, i), p)) out.push_back(p);
    }
}

// A null `s` means the key is absent, a non-null one that it has the wrong type, which picks the
// message. Only the pick-up reads a passenger count; a drop-off keeps the default of 1.
void ReadStop(Reader& c, const Json& j, const char* key, ParkingStop& out, bool passengers) {
    const Json* s = Get(j, key);
    if (!s || !s->is_object()) {
        c.Error(key, s ? "must be an object with pos and yaw" : "missing (a taxi level needs it)");
        return;
    }
    c.PointField(*s, "pos", key, out.pose.position, true);
    c.Float(*s, "yaw", key, out.pose.yaw, false, -360, 360);
    if (passengers) c.Int(*s, "passengers", key, out.passengers, true, 1, 4);
}

void ReadLevel(Reader& c, const Json& j, ParkingTaxiLevel& L) {
    std::string kind;
    c.Text(j, "kind", "", kind, true, {"park", "twocars", "taxi", "race", "truck", "bigtruck"});
    // Has to come before needsBay and the switch, which both branch on L.kind.
    L.kind = KindOf(kind);
    c.Text(j, "name", "", L.name, false);
    c.Text(j, "vehicle", "", L.vehicle, true, {"sedan", "taxi", "jeep", "long_truck"});
    c.Text(j, "countdown", "", L.countdown, true, {"time", "controller"});
    c.Int(j, "time", "", L.time, true, 30, 1800);
    c.Int(j, "reward", "", L.reward, true, 0, 100000);
    c.PoseField(j, "start", "", L.start, true);
    c.Points(j, "route", "", L.route, 2);
    c.Roads(j, "roads", L.roads);
    c.Props(j, "props", ParkingTaxiPrefabNames(), L.props);
    ReadPointList(c, j, "coins", L.coins);

    // A taxi ride ends at its drop stop and a loading level in the bay on the truck's deck, so
    // these two kinds leave L.bay at its default pose.
    const bool needsBay = L.kind != ParkingKind::Taxi && L.kind != ParkingKind::Truck;
    if (needsBay) {
        c.PoseField(j, "bay", "", L.bay, true);
        // Optional: without it the bay keeps its default 3.4 by 6 m.
        if (const Json* size = Get(j, "baySize")) {
            Vec3 s{0.f};
            if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number() || !(*size)[1].is_number())
                c.Error("baySize", "must be [width, length]");
            else {
                // Converted only once both elements are known to be numbers. The values are stored
                // before their range is checked, so it is the error, not the stored size, that
                // marks a bad entry.
                L.bayWidth = (*size)[0].get<float>();
                L.bayLength = (*size)[1].get<float>();
                if (L.bayWidth < 2.2f || L.bayWidth > 12 || L.bayLength < 4.5f || L.bayLength > 30)
                    c.Error("baySize", "width must be 2.2 to 12 m and length 4.5 to 30 m");
            }
            (void)s;
        }
    }
    switch (L.kind) {
        case ParkingKind::TwoCars: {
            const Json* f = Get(j, "first");
            if (!f || !f->is_object()) {
                c.Error("first", f ? "must be an object" : "missing (a two-car level needs its first vehicle)");
                break;
            }
            // Set only once "first" is known to be an object; the break above leaves it false.
            L.hasFirstCar = true;
            c.Text(*f, "vehicle", "first", L.first.vehicle, true, {"sedan", "taxi", "jeep", "long_truck"});
            c.PoseField(*f, "start", "first", L.first.start, true);
            c.PoseField(*f, "bay", "first", L.first.bay, true);
            c.Points(*f, "route", "first", L.first.route, 2);
            break;
        }
        case ParkingKind::Taxi:
            if (L.vehicle != "taxi") c.Error("vehicle", "a taxi level is driven in the taxi");
            ReadStop(c, j, "pick", L.pick, true);
            ReadStop(c, j, "drop", L.drop, false);
            c.Bool(j, "dropAfterBoarding", "", L.dropAfterBoarding);
            break;
        case ParkingKind::Race: {
            c.Int(j, "flyover", "", L.flyover, true, 0, 24);
            // The range check above lets through values such as 20, which no race manager serves:
            // BuildRace picks its manager class by exactly these four numbers.
            if (c.Ok() && L.flyover != 0 && L.flyover != 16 && L.flyover != 18 && L.flyover != 24)
                c.Error("flyover", "must be 0, 16, 18 or 24 s (the race starts)");
            const Json* list = c.List(j, "opponents", "", true);
            if (list && list->empty()) c.Error("opponents", "a race needs at least one opponent");
            // Testing `list` in the condition makes a missing list run zero times, since c.List
            // has returned null by then.
            for (size_t i = 0; list && i < list->size(); ++i) {
                const std::string path = Reader::At("opponents", i);
                ParkingOpponent o;
                // At least two points, because BuildRace takes the car's first heading from
                // points[1] - points[0].
                c.Points((*list)[i], "points", path, o.points, 2);
                c.Float((*list)[i], "speed", path, o.speed, true, 1, 40);
                c.Text((*list)[i], "vehicle", path, o.vehicle, false, {"sedan", "taxi", "jeep"});
                L.opponents.push_back(std::move(o));
            }
            c.Boxes(j, "failZones", L.failZones);
            break;
        }
        case ParkingKind::Truck: {
            if (L.vehicle != "jeep") c.Error("vehicle", "a truck level loads the jeep");
            const Json* t = Get(j, "truck");
            if (!t || !t->is_object()) {
                c.Error("truck", t ? "must be an object" : "missing (a truck level needs its truck)");
                break;
            }
            c.PoseField(*t, "pose", "truck", L.truck.pose, true);
            c.Text(*t, "variant", "truck", L.truck.variant, true, {"loading", "loading2"});
            break;
        }
        case ParkingKind::BigTruck:
            if (L.vehicle != "long_truck") c.Error("vehicle", "a big-truck level is driven in the long truck");
            ReadPointList(c, j, "markers", L.markers);
            // Also catches a list whose entries were all rejected by ReadPointList.
            if (L.markers.empty()) c.Error("markers", "a big-truck level needs coin markers");
            break;
        case ParkingKind::Park:
            break;
    }
}

world::TableRules<ParkingTaxiLevel> Rules(std::string_view file) {
    world::TableRules<ParkingTaxiLevel> rules;
    rules.file = file;
    rules.count = kParkingTaxiLevelCount;
    rules.limits = kParkingLimits;
    rules.fallback = FallbackParkingTaxiLevel;
    rules.read = [](Reader& c, const Json& j, ParkingTaxiLevel& L) {
        // The reset must come before the index is set, or it would wipe it; it also gives optional
        // fields their defaults whatever L held before.
        L = ParkingTaxiLevel{};
        L.index = c.Level();
        ReadLevel(c, j, L);
    };
    return rules;
}

/// Levels L, L+10 and L+20 share one entry of the countdown's time list.
void CheckSharedTimes(ParkingTaxiTable& table, std::string_view file) {
    // Starts at 10 because levels 0 to 9 are the slots themselves: level 23 is compared with level
    // 23 % 10 = 3. The table must hold kParkingTaxiLevelCount entries, as the indexing is
    // unchecked.
    for (int L = 10; L < kParkingTaxiLevelCount; ++L) {
        ParkingTaxiLevel& level = table.levels[static_cast<size_t>(L)];
        const ParkingTaxiLevel& slot = table.levels[static_cast<size_t>(L % 10)];
        // Fallback rows are left out on both sides, so their stock 240 s neither overrides a real
        // level's time nor raises an error of its own.
        if (!level.fromTable || !slot.fromTable || level.time == slot.time) continue;
        // A temporary Reader, made just to file the error under level L in the table's own error
        // list.
        Reader(file, L, &table.errors)
            .Error("time", "must be " + std::to_string(slot.time) + " s like level " + std::to_string(L % 10) +
                               " (they share the countdown's time slot); the level plays with that time");
        level.time = slot.time;
    }
}

}  // namespace

const char* KindName(ParkingKind kind) {
    // There is no default case, so a compiler can warn when a new kind is not handled; the return
    // after the switch covers values outside the enum.
    switch (kind) {
        case ParkingKind::Park: return "park";
        case ParkingKind::TwoCars: return "twocars";
        case ParkingKind::Taxi: return "taxi";
        case ParkingKind::Race: return "race";
        case ParkingKind::Truck: return "truck";
        case ParkingKind::BigTruck: return "bigtruck";
    }
    return "park";
}

// A plain Park level that needs nothing from the table: a straight 45 m drive to a bay on a road
// running from z = -10 to z = 55, leaving 10 m spare at either end. Clearing fromTable keeps it
// out of CheckSharedTimes.
ParkingTaxiLevel FallbackParkingTaxiLevel(int index) {
    ParkingTaxiLevel L;
    L.index = index;
    L.name = "Level " + std::to_string(index + 1);
    L.time = 240;
    L.reward = 300;
    L.start = {Vec3(0.f), 0.f};
    L.bay = {Vec3(0, 0, 45), 0.f};
    L.route = {Vec3(0.f), Vec3(0, 0, 45)};
    L.roads.push_back({{Vec3(0, 0, -10), Vec3(0, 0, 55)}, 12, "asphalt"});
    L.fromTable = false;
    return L;
}

ParkingTaxiTable ParseParkingTaxiLevels(std::string_view text, std::string_view fileName) {
    ParkingTaxiTable t = world::ParseTable(text, Rules(fileName));
    CheckSharedTimes(t, fileName);
    return t;
}

// The relative path serves both to find the file and to name it in error messages.
ParkingTaxiTable LoadParkingTaxiLevels(std::string_view relative) {
    ParkingTaxiTable t = world::LoadTable(relative, Rules(relative));
    CheckSharedTimes(t, relative);
    return t;
}

}  // namespace velmorin
