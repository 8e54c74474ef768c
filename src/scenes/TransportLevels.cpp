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

// Collects the problems of one level; every message names the file, the level and the field.
struct Ctx {
    std::string_view file;
    int level = 0;
    std::vector<std::string>* errors = nullptr;
    bool ok = true;

    void Error(const std::string& field, const std::string& problem) {
        std::string msg = std::string(file) + ": level " + std::to_string(level) + ": " + field + ": " + problem;
        engine::LogError(msg);
        errors->push_back(std::move(msg));
        ok = false;
    }
};

std::string Num(float v) {
    if (v == std::floor(v) && std::abs(v) < 1e7f) return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

std::string Count(double n) { return std::to_string(static_cast<long long>(n)); }

// A list longer than its bound: an error, and nothing of it is read.
bool TooLong(Ctx& c, const json& list, const std::string& field, std::string_view limit) {
    const double max = TransportLimit(limit);
    if (static_cast<double>(list.size()) <= max) return false;
    c.Error(field, "has " + std::to_string(list.size()) + " entries; at most " + Count(max) + " are allowed");
    return true;
}

std::string Sub(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

const json* Get(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

bool Finite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

bool ReadFloat(Ctx& c, const json& obj, const char* key, const std::string& path, float& out, bool required,
               float lo, float hi) {
    const json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) c.Error(field, "missing");
        return false;
    }
    if (!Finite(*v)) {
        c.Error(field, "must be a number");
        return false;
    }
    const double d = v->get<double>();
    if (d < lo || d > hi) {
        c.Error(field, "must be between " + Num(lo) + " and " + Num(hi));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadInt(Ctx& c, const json& obj, const char* key, const std::string& path, int& out, bool required, int lo,
             int hi) {
    const json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) c.Error(field, "missing");
        return false;
    }
    if (!v->is_number_integer()) {
        c.Error(field, "must be a whole number");
        return false;
    }
    const long long n = v->get<long long>();
    if (n < lo || n > hi) {
        c.Error(field, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool ReadBool(Ctx& c, const json& obj, const char* key, const std::string& path, bool& out) {
    const json* v = Get(obj, key);
    if (!v) return false;
    if (!v->is_boolean()) {
        c.Error(Sub(path, key), "must be true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool ReadText(Ctx& c, const json& obj, const char* key, const std::string& path, std::string& out, bool required,
              std::initializer_list<std::string_view> allowed = {}) {
    const json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) c.Error(field, "missing");
        return false;
    }
    if (!v->is_string()) {
        c.Error(field, "must be a text");
        return false;
    }
    const std::string s = v->get<std::string>();
    if (allowed.size() && std::find(allowed.begin(), allowed.end(), s) == allowed.end()) {
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        c.Error(field, "\"" + s + "\" is not one of " + list);
        return false;
    }
    if (required && s.empty()) {
        c.Error(field, "must not be empty");
        return false;
    }
    if (static_cast<double>(s.size()) > TransportLimit("text")) {
        c.Error(field, "is " + std::to_string(s.size()) + " characters long; at most " + Count(TransportLimit("text")) +
                           " are allowed");
        return false;
    }
    out = s;
    return true;
}

/// [x, z] (on the ground) or [x, y, z].
bool ReadPoint(Ctx& c, const json& v, const std::string& field, Vec3& out) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3) ||
        !std::all_of(v.begin(), v.end(), [](const json& n) { return Finite(n); })) {
        c.Error(field, "must be [x, z] or [x, y, z] in metres");
        return false;
    }
    const auto f = [&](size_t i) { return static_cast<float>(v[i].get<double>()); };
    out = v.size() == 2 ? Vec3(f(0), 0.f, f(1)) : Vec3(f(0), f(1), f(2));
    if (std::abs(out.x) > 5000 || std::abs(out.y) > 500 || std::abs(out.z) > 5000) {
        c.Error(field, "lies outside the world (more than 5000 m out or 500 m up)");
        return false;
    }
    return true;
}

bool ReadPointField(Ctx& c, const json& obj, const char* key, const std::string& path, Vec3& out, bool required) {
    const json* v = Get(obj, key);
    if (!v) {
        if (required) c.Error(Sub(path, key), "missing");
        return false;
    }
    return ReadPoint(c, *v, Sub(path, key), out);
}

bool ReadSize(Ctx& c, const json& obj, const char* key, const std::string& path, Vec3& out, bool required) {
    const json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) c.Error(field, "missing");
        return false;
    }
    const double maxSide = TransportLimit("boxSide");
    if (!v->is_array() || v->size() != 3 || !std::all_of(v->begin(), v->end(), [&](const json& n) {
            return Finite(n) && n.get<double>() > 0 && n.get<double>() <= maxSide;
        })) {
        c.Error(field, "must be [width, height, length], each above 0 and at most " + Count(maxSide) + " m");
        return false;
    }
    out = Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    return true;
}

bool ReadPose(Ctx& c, const json& obj, const char* key, const std::string& path, TransportPose& out, bool required) {
    const json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) c.Error(field, "missing");
        return false;
    }
    if (!v->is_object()) {
        c.Error(field, "must be an object with pos and yaw");
        return false;
    }
    bool ok = ReadPointField(c, *v, "pos", field, out.position, true);
    ReadFloat(c, *v, "yaw", field, out.yaw, false, -720, 720);
    return ok;
}

/// The list under `key`, or null (with an error when it is there but not a list).
const json* ReadList(Ctx& c, const json& obj, const char* key, const std::string& path, bool required) {
    const json* v = Get(obj, key);
    if (!v) {
        if (required) c.Error(Sub(path, key), "missing");
        return nullptr;
    }
    if (!v->is_array()) {
        c.Error(Sub(path, key), "must be a list");
        return nullptr;
    }
    return v;
}

bool ReadPoints(Ctx& c, const json& obj, const char* key, const std::string& path, std::vector<Vec3>& out,
                size_t minCount) {
    const json* list = ReadList(c, obj, key, path, true);
    if (!list) return false;
    const std::string field = Sub(path, key);
    if (TooLong(c, *list, field, "points")) return false;
    if (list->size() < minCount) {
        c.Error(field, "needs at least " + std::to_string(minCount) + " points");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < list->size(); ++i) {
        Vec3 p;
        if (ReadPoint(c, (*list)[i], At(field, i), p))
            out.push_back(p);
        else
            ok = false;
    }
    for (size_t i = 1; ok && i < out.size(); ++i)
        if (glm::length(Vec3(out[i].x - out[i - 1].x, 0, out[i].z - out[i - 1].z)) < 0.5f) {
            c.Error(At(field, i), "repeats the point before it");
            ok = false;
        }
    return ok;
}

void ReadBoxes(Ctx& c, const json& obj, const char* key, std::vector<TransportBox>& out) {
    const json* list = ReadList(c, obj, key, "", false);
    if (!list || TooLong(c, *list, key, key)) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = At(key, i);
        TransportBox b;
        bool ok = ReadPointField(c, (*list)[i], "pos", path, b.position, true);
        ok = ReadSize(c, (*list)[i], "size", path, b.size, true) && ok;
        if (ok) out.push_back(b);
    }
}

// The pallet is 1.2 m square; the square must take it with room to spare.
constexpr float kMinDropSide = 2.f;
constexpr float kPalletHalf = 0.6f;

void ReadLift(Ctx& c, const json& lift, TransportLevel& L) {
    if (!lift.is_object()) {
        c.Error("lift", "must be an object with pallet and drop");
        return;
    }
    bool ok = ReadPose(c, lift, "pallet", "lift", L.lift.pallet, true);
    const json* drop = Get(lift, "drop");
    if (!drop) {
        c.Error("lift.drop", "missing");
        ok = false;
    } else if (!drop->is_object()) {
        c.Error("lift.drop", "must be an object with pos and size");
        ok = false;
    } else {
        ok = ReadPointField(c, *drop, "pos", "lift.drop", L.lift.drop.position, true) && ok;
        if (!ReadSize(c, *drop, "size", "lift.drop", L.lift.drop.size, true)) {
            ok = false;
        } else if (L.lift.drop.size.x < kMinDropSide || L.lift.drop.size.z < kMinDropSide) {
            c.Error("lift.drop.size", "must be at least " + Num(kMinDropSide) + " m wide and long to take the pallet");
            ok = false;
        }
    }
    if (ok && c.ok && L.vehicle != "forklift") {
        c.Error("lift", "needs \"vehicle\": \"forklift\" (this level has \"" + L.vehicle + "\")");
        ok = false;
    }
    if (ok) {
        // A pallet that starts in (or touching) the square would open the truck without a lift.
        const Vec3 d = L.lift.pallet.position - L.lift.drop.position;
        if (std::abs(d.x) < L.lift.drop.size.x * 0.5f + kPalletHalf &&
            std::abs(d.z) < L.lift.drop.size.z * 0.5f + kPalletHalf) {
            c.Error("lift.pallet", "stands in the drop square; it must start outside it");
            ok = false;
        }
    }
    L.hasLift = ok;
}

// The world's edge: a rectangle round everything the level holds, and what closes each side.
void ReadBounds(Ctx& c, const json& j, TransportLevel& L) {
    const json* b = Get(j, "bounds");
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
        L.bounds.minX = x0 - 30, L.bounds.maxX = x1 + 30, L.bounds.minZ = z0 - 30, L.bounds.maxZ = z1 + 30;
        return;
    }
    if (!b->is_object()) {
        c.Error("bounds", "must be an object with min, max and edge");
        return;
    }
    Vec3 lo, hi;
    bool ok = ReadPointField(c, *b, "min", "bounds", lo, true);
    ok = ReadPointField(c, *b, "max", "bounds", hi, true) && ok;
    if (!ok) return;
    const double maxSide = TransportLimit("boundsSide");
    if (hi.x - lo.x < 40 || hi.z - lo.z < 40 || hi.x - lo.x > maxSide || hi.z - lo.z > maxSide) {
        c.Error("bounds", "must be at least 40 m and at most " + Count(maxSide) + " m on each side, with max beyond min");
        return;
    }
    L.bounds.minX = lo.x;
    L.bounds.minZ = lo.z;
    L.bounds.maxX = hi.x;
    L.bounds.maxZ = hi.z;
    const json* edge = Get(*b, "edge");
    const auto kind = [&](const json& v, const std::string& field, std::string& out) {
        for (const char* k : world::kEdgeKinds)
            if (v.is_string() && v.get<std::string>() == k) {
                out = k;
                return;
            }
        c.Error(field, "must be one of buildings, fence, hills, water");
    };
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
        if (!k.empty())
            for (std::string& side : L.bounds.edges) side = k;
    }
}

// Everything the car drives over or to lies inside the world's edge.
void CheckInsideBounds(Ctx& c, const TransportLevel& L) {
    // The first point outside is named; the rest of a misplaced map would only repeat it.
    bool named = false;
    const auto inside = [&](const Vec3& p, const std::string& field) {
        if (named || L.bounds.Contains(p, 2.f)) return;
        c.Error(field, "lies outside the bounds (or within 2 m of the edge)");
        named = true;
    };
    inside(L.start.position, "start");
    inside(L.truck.pose.position, "truck");
    for (size_t i = 0; i < L.route.size(); ++i) inside(L.route[i], At("route", i));
    for (size_t r = 0; r < L.roads.size(); ++r)
        for (size_t i = 0; i < L.roads[r].points.size(); ++i) inside(L.roads[r].points[i], At(At("roads", r) + ".points", i));
    for (size_t i = 0; i < L.onFoot.size(); ++i) {
        inside(L.onFoot[i].marker.position, At("onFoot", i) + ".marker");
        inside(L.onFoot[i].car.position, At("onFoot", i) + ".car");
    }
    if (L.hasHandover) {
        inside(L.handover.start.position, "handover.start");
        inside(L.handover.bay.position, "handover.bay");
    }
}

void ReadLevelBody(Ctx& c, const json& j, TransportLevel& L) {
    ReadText(c, j, "name", "", L.name, false);
    ReadText(c, j, "vehicle", "", L.vehicle, true, {"police", "forklift"});
    ReadFloat(c, j, "time", "", L.time, true, 30, 3600);
    ReadInt(c, j, "reward", "", L.reward, true, 0, 1000000);
    ReadInt(c, j, "enemies", "", L.enemies, true, 0, 50);
    ReadText(c, j, "objective", "", L.objective, true);
    ReadText(c, j, "message", "", L.message, false);
    ReadText(c, j, "theme", "", L.theme, false);
    ReadFloat(c, j, "fog", "", L.fog, false, 0, 0.2f);
    if (const json* g = Get(j, "ground")) {
        if (!g->is_array() || g->size() != 3 || !std::all_of(g->begin(), g->end(), [](const json& n) {
                return Finite(n) && n.get<double>() >= 0 && n.get<double>() <= 1;
            }))
            c.Error("ground", "must be [red, green, blue], each 0 to 1");
        else
            L.ground = engine::Color{(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>(), 1.f};
    }
    ReadPose(c, j, "start", "", L.start, true);
    if (const json* hv = Get(j, "handover")) {
        if (!hv->is_object()) {
            c.Error("handover", "must be an object with start, route and bay");
        } else {
            TransportHandover& hd = L.handover;
            bool ok = ReadPose(c, *hv, "start", "handover", hd.start, true);
            ok = ReadPoints(c, *hv, "route", "handover", hd.route, 2) && ok;
            ok = ReadPose(c, *hv, "bay", "handover", hd.bay, true) && ok;
            if (ok) {
                const Vec3 end = hd.route.back(), bay = hd.bay.position;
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

    if (const json* roads = ReadList(c, j, "roads", "", true); roads && !TooLong(c, *roads, "roads", "roads")) {
        if (roads->empty()) c.Error("roads", "needs at least one road");
        for (size_t i = 0; i < roads->size(); ++i) {
            const std::string path = At("roads", i);
            TransportRoad r;
            bool ok = ReadPoints(c, (*roads)[i], "points", path, r.points, 2);
            ReadFloat(c, (*roads)[i], "width", path, r.width, false, 4, 40);
            ReadText(c, (*roads)[i], "surface", path, r.surface, false, {"asphalt", "dirt", "bridge"});
            if (ok) L.roads.push_back(std::move(r));
        }
    }
    ReadPoints(c, j, "route", "", L.route, 2);

    if (const json* hills = ReadList(c, j, "hills", "", false); hills && !TooLong(c, *hills, "hills", "hills")) {
        const double maxRadius = TransportLimit("hillRadius");
        for (size_t i = 0; i < hills->size(); ++i) {
            const json& h = (*hills)[i];
            if (!h.is_array() || h.size() != 4 ||
                !std::all_of(h.begin(), h.end(), [](const json& n) { return Finite(n); }) || h[2].get<double>() <= 0 ||
                h[2].get<double>() > maxRadius || h[3].get<double>() <= 0 || h[3].get<double>() > 120 ||
                std::abs(h[0].get<double>()) > 5000 || std::abs(h[1].get<double>()) > 5000) {
                c.Error(At("hills", i), "must be [x, z, radius, height] inside the world, with radius above 0 and at most " +
                                            Count(maxRadius) + " m and height 0 to 120");
                continue;
            }
            L.hills.push_back({h[0].get<float>(), h[1].get<float>(), h[2].get<float>(), h[3].get<float>()});
        }
    }
    ReadBoxes(c, j, "water", L.water);
    ReadBoxes(c, j, "failZones", L.failZones);

    if (const json* props = ReadList(c, j, "props", "", false); props && !TooLong(c, *props, "props", "props")) {
        for (size_t i = 0; i < props->size(); ++i) {
            const std::string path = At("props", i);
            TransportProp p;
            const json& pj = (*props)[i];
            bool ok = ReadPointField(c, pj, "pos", path, p.position, true);
            ReadFloat(c, pj, "yaw", path, p.yaw, false, -720, 720);
            if (const json* t = Get(pj, "type"); !t) {
                c.Error(Sub(path, "type"), "missing");
                ok = false;
            } else if (!t->is_string()) {
                c.Error(Sub(path, "type"), "must be a type name");
                ok = false;
            } else if (!TransportPrefabs().Has(t->get<std::string>())) {
                c.Error(Sub(path, "type"), "unknown type '" + t->get<std::string>() + "'");
                ok = false;
            } else {
                p.type = t->get<std::string>();
            }
            if (ok) L.props.push_back(std::move(p));
        }
    }
    if (const json* pickups = ReadList(c, j, "pickups", "", false);
        pickups && !TooLong(c, *pickups, "pickups", "pickups")) {
        for (size_t i = 0; i < pickups->size(); ++i) {
            const std::string path = At("pickups", i);
            TransportPickup p;
            bool ok = ReadText(c, (*pickups)[i], "type", path, p.type, true, {"coin", "health"});
            ok = ReadPointField(c, (*pickups)[i], "pos", path, p.position, true) && ok;
            if (ok) L.pickups.push_back(std::move(p));
        }
    }

    int enemiesOnFoot = 0;
    if (const json* parts = ReadList(c, j, "onFoot", "", false); parts && !TooLong(c, *parts, "onFoot", "onFoot")) {
        for (size_t i = 0; i < parts->size(); ++i) {
            const std::string path = At("onFoot", i);
            const json& pj = (*parts)[i];
            TransportOnFoot f;
            bool ok = ReadPose(c, pj, "marker", path, f.marker, true);
            ok = ReadPose(c, pj, "player", path, f.player, true) && ok;
            ok = ReadPointField(c, pj, "returnMarker", path, f.returnMarker, true) && ok;
            ok = ReadPose(c, pj, "car", path, f.car, true) && ok;
            const json* es = ReadList(c, pj, "enemies", path, true);
            if (es && TooLong(c, *es, Sub(path, "enemies"), "enemies")) es = nullptr;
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
                        continue;
                    }
                    ok = ReadPointField(c, (*es)[k], "pos", ep, e.position, true) && ok;
                    ReadFloat(c, (*es)[k], "yaw", ep, e.yaw, false, -720, 720);
                    f.enemies.push_back(e);
                }
            } else {
                ok = false;
            }
            enemiesOnFoot += static_cast<int>(f.enemies.size());
            if (ok) L.onFoot.push_back(std::move(f));
        }
    }
    if (c.ok && enemiesOnFoot != L.enemies)
        c.Error("enemies", std::to_string(L.enemies) + " does not match the " + std::to_string(enemiesOnFoot) +
                               " enemies placed in onFoot");

    if (const json* t = Get(j, "truck"); !t) {
        c.Error("truck", "missing");
    } else if (!t->is_object()) {
        c.Error("truck", "must be an object with pos, yaw and rampDown");
    } else {
        ReadPointField(c, *t, "pos", "truck", L.truck.pose.position, true);
        ReadFloat(c, *t, "yaw", "truck", L.truck.pose.yaw, false, -720, 720);
        ReadBool(c, *t, "rampDown", "truck", L.truck.rampDown);
    }

    std::string opening = "intro";
    ReadText(c, j, "opening", "", opening, false, {"intro", "anim", "cutscene", "broken_truck"});
    L.opening = opening == "anim"           ? TransportOpening::Animation
                : opening == "cutscene"     ? TransportOpening::CutScene
                : opening == "broken_truck" ? TransportOpening::BrokenTruck
                                            : TransportOpening::Intro;
    ReadFloat(c, j, "animTime", "", L.animTime, false, 0.5f, 60);
    ReadText(c, j, "carTag", "", L.carTag, false, {"PoliceMan"});
    ReadBool(c, j, "carTakenAway", "", L.carTakenAway);

    if (const json* f = Get(j, "fall")) {
        if (!f->is_object()) {
            c.Error("fall", "must be an object with trigger, size and land");
        } else {
            bool ok = ReadPointField(c, *f, "trigger", "fall", L.fall.trigger, true);
            ReadSize(c, *f, "size", "fall", L.fall.size, false);
            ok = ReadPose(c, *f, "land", "fall", L.fall.land, true) && ok;
            L.hasFall = ok;
        }
    }

    if (const json* lift = Get(j, "lift")) ReadLift(c, *lift, L);

    ReadBounds(c, j, L);
    if (c.ok) CheckInsideBounds(c, L);

    if (!L.route.empty() && c.ok) {
        const Vec3 end = L.route.back(), truck = L.truck.pose.position;
        if (glm::length(Vec3(end.x - truck.x, 0, end.z - truck.z)) > 1.f)
            c.Error("route", "must end at the truck's loading point (" + Num(truck.x) + ", " + Num(truck.z) + ")");
    }
}

}  // namespace

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    // The parser counts from 1 and points just past the byte it stopped at.
    const std::size_t at = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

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

TransportTable ParseTransportLevels(std::string_view text, std::string_view fileName) {
    TransportTable table;
    std::vector<bool> have(kTransportLevelCount, false);
    table.levels.reserve(kTransportLevelCount);
    for (int i = 0; i < kTransportLevelCount; ++i) table.levels.push_back(FallbackTransportLevel(i));
    const auto fileError = [&](const std::string& problem) {
        std::string msg = std::string(fileName) + ": " + problem;
        engine::LogError(msg);
        table.errors.push_back(std::move(msg));
    };

    if (static_cast<double>(text.size()) > TransportLimit("fileBytes")) {
        fileError("is " + std::to_string(text.size()) + " bytes; at most " + Count(TransportLimit("fileBytes")) +
                  " are read; every level uses the plain fallback layout");
        return table;
    }
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        const auto* pe = dynamic_cast<const json::parse_error*>(&e);
        fileError(pe ? "not valid JSON at " + LineAndColumn(text, pe->byte) + "; every level uses the plain fallback layout"
                     : "not valid JSON; every level uses the plain fallback layout");
        return table;
    }
    const json* levels = Get(doc, "levels");
    if (!levels || !levels->is_array()) {
        fileError(std::string("levels: ") + (levels ? "must be a list" : "missing") +
                  "; every level uses the plain fallback layout");
        return table;
    }

    if (static_cast<double>(levels->size()) > TransportLimit("levels")) {
        fileError("levels: has " + std::to_string(levels->size()) + " entries; at most " + Count(TransportLimit("levels")) +
                  " are allowed; every level uses the plain fallback layout");
        return table;
    }
    for (size_t pos = 0; pos < levels->size(); ++pos) {
        const json& j = (*levels)[pos];
        Ctx c{fileName, static_cast<int>(pos), &table.errors};
        if (!j.is_object()) {
            c.Error("entry", "must be an object");
            continue;
        }
        int index = -1;
        if (!ReadInt(c, j, "index", "", index, true, 0, kTransportLevelCount - 1)) continue;
        c.level = index;
        if (have[static_cast<size_t>(index)]) {
            c.Error("index", "appears twice (entry " + std::to_string(pos) + " repeats it); the first one is kept");
            continue;
        }
        have[static_cast<size_t>(index)] = true;
        TransportLevel L;
        L.index = index;
        ReadLevelBody(c, j, L);
        if (c.ok)
            table.levels[static_cast<size_t>(index)] = std::move(L);
        else
            engine::LogWarning(std::string(fileName) + ": level " + std::to_string(index) +
                               " uses the plain fallback layout");
    }
    for (int i = 0; i < kTransportLevelCount; ++i)
        if (!have[static_cast<size_t>(i)]) {
            Ctx c{fileName, i, &table.errors};
            c.Error("index", "no entry in the table; the plain fallback layout is used");
        }
    return table;
}

TransportTable LoadTransportLevels(std::string_view relative) {
    if (std::optional<std::string> text = engine::ReadDataFile(relative)) return ParseTransportLevels(*text, relative);
    // ReadDataFile has logged where it looked; the player still gets playable levels.
    TransportTable table;
    for (int i = 0; i < kTransportLevelCount; ++i) table.levels.push_back(FallbackTransportLevel(i));
    table.errors.push_back(std::string(relative) + ": cannot be read; every level uses the plain fallback layout");
    engine::LogWarning(table.errors.back());
    return table;
}

}  // namespace velmorin
