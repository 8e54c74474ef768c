/*
 * Turns the jam table into a JamTable of checked levels. ParseJamTable and LoadJamTable differ
 * just in the function they pass to ReadJamTable, which sets up the rules for the shared table
 * reader. ReadLevel checks the fields of one level and then calls CheckLayout for the rules that
 * span several fields. Afterwards ReadJamTable settles the level count and the wrap index and
 * trims the list to match.
 */
#include "jam/JamLevels.h"

#include "world/Table.h"

namespace velmorin::jam {

using world::Json;
using world::Reader;

namespace {

// The table's bounds by name, for the shared reader.
constexpr world::Limit kJamLimits[] = {
    {"levels", kMaxLevels},
    {"cars", kMaxCars},
    {"hurdles", kMaxHurdles},
};

// The range is half-open: a horizontal car at x 1 with length 3 covers cells 1, 2 and 3, but not
// 4.
bool Covers(const JamCar& c, int x, int z) {
    return c.horizontal ? (z == c.z && x >= c.x && x < c.x + c.length)
                        : (x == c.x && z >= c.z && z < c.z + c.length);
}

/// One car or obstacle cell, each coordinate 0 .. kMaxCells - 1.
void ReadCell(Reader& r, const Json& obj, const std::string& path, int& x, int& z) {
    r.Int(obj, "x", path, x, true, 0, kMaxCells - 1);
    r.Int(obj, "z", path, z, true, 0, kMaxCells - 1);
}

// Problems are collected in the reader instead of ending the read, so one pass can report several
// bad fields of a level.
void ReadLevel(Reader& r, const Json& obj, JamLevel& lv) {
    lv = JamLevel{};
    r.Int(obj, "cols", "", lv.cols, true, kMinCells, kMaxCells);
    r.Int(obj, "rows", "", lv.rows, true, kMinCells, kMaxCells);
    r.Float(obj, "speed", "", lv.speed, false, kMinSpeed, kMaxSpeed);
    if (const Json* cars = r.List(obj, "cars", "", true)) {
        if (cars->empty()) r.Error("cars", "needs at least one car");
        for (size_t i = 0; i < cars->size(); ++i) {
            const std::string path = Reader::At("cars", i);
            const Json& c = (*cars)[i];
            if (!c.is_object()) {
                r.Error(path, "must be an object");
                continue;
            }
            JamCar car;
            ReadCell(r, c, path, car.x, car.z);
            r.Int(c, "length", path, car.length, true, 2, 3);
            std::string axis;
            if (r.Text(c, "axis", path, axis, true, {"x", "z"})) car.horizontal = axis == "x";
            lv.cars.push_back(car);
        }
    }
    if (const Json* hurdles = r.List(obj, "hurdles", "", false)) {
        for (size_t i = 0; i < hurdles->size(); ++i) {
            const std::string path = Reader::At("hurdles", i);
            if (!(*hurdles)[i].is_object()) {
                r.Error(path, "must be an object");
                continue;
            }
            JamHurdle h;
            ReadCell(r, (*hurdles)[i], path, h.x, h.z);
            lv.hurdles.push_back(h);
        }
    }
    // The layout is checked only when the fields are sound, since CheckLayout relies on cells and
    // lengths already being in range.
    if (r.Ok()) {
        const std::string problem = CheckLayout(lv);
        if (!problem.empty()) {
            // Splits at the first ": ", so "cars[2]: outside the lot" gives the field "cars[2]"
            // and the problem "outside the lot". Each message from CheckLayout must keep that
            // separator.
            const size_t colon = problem.find(": ");
            r.Error(problem.substr(0, colon), problem.substr(colon + 2));
        }
    }
}

/// The table read through `parse` (ParseTable or LoadTable) with the jam table's rules: the levels
/// in list order, then how many of them are played and where play goes on after the last one.
template <class Parse>
JamTable ReadJamTable(std::string_view file, Parse parse) {
    JamTable t;
    world::TableRules<JamLevel> rules;
    rules.file = file;
    rules.positional = true;
    rules.limits = kJamLimits;
    rules.fallback = [](int) { return PlainLevel(); };
    rules.read = ReadLevel;
    // Order matters: the range of nextLevel depends on the totalLevels just settled. With
    // totalLevels 5, nextLevel may be 0 to 4. A bad totalLevels falls back to playing the whole
    // list, and a bad nextLevel to index 0.
    rules.top = [&t](Reader& top, const Json& doc, int count) {
        if (!top.Int(doc, "totalLevels", "", t.totalLevels, true, 1, count)) t.totalLevels = count;
        if (!top.Int(doc, "nextLevel", "", t.nextLevel, true, 0, t.totalLevels - 1)) t.nextLevel = 0;
    };
    world::Table<JamLevel> table = parse(rules);
    t.levels = std::move(table.levels);
    // A table that could not be read at all plays its one plain level.
    if (t.totalLevels == 0) {
        t.totalLevels = static_cast<int>(t.levels.size());
        t.nextLevel = 0;
    }
    // Levels listed after the played ones are dropped: 12 entries with totalLevels 10 keep the
    // first 10, so the list size and totalLevels agree.
    t.levels.resize(static_cast<size_t>(t.totalLevels));
    return t;
}

}  // namespace

// Returns the first problem found. Only the upper edges are tested here; negative cells are ruled
// out by ReadCell.
std::string CheckLayout(const JamLevel& lv) {
    for (size_t i = 0; i < lv.cars.size(); ++i) {
        const JamCar& c = lv.cars[i];
        const std::string f = "cars[" + std::to_string(i) + "]";
        // The ends are exclusive. In a lot 4 cells wide, a horizontal car of length 2 fits at x 2
        // (end 4) but not at x 3 (end 5).
        const int endX = c.horizontal ? c.x + c.length : c.x + 1;
        const int endZ = c.horizontal ? c.z + 1 : c.z + c.length;
        if (endX > lv.cols || endZ > lv.rows) return f + ": outside the lot";
        // Comparing with earlier cars alone is enough, because an overlap shows up when the later
        // car of the pair is checked.
        for (size_t j = 0; j < i; ++j)
            for (int k = 0; k < c.length; ++k)
                if (Covers(lv.cars[j], c.horizontal ? c.x + k : c.x, c.horizontal ? c.z : c.z + k))
                    return f + ": overlaps cars[" + std::to_string(j) + "]";
        for (const JamHurdle& h : lv.hurdles)
            if (Covers(c, h.x, h.z)) return f + ": stands on an obstacle";
        // A car needs at least one way out that no obstacle can ever close.
        bool ahead = true, behind = true;
        // An obstacle in the car's own lane closes one side. For a horizontal car at (3, 1), an
        // obstacle at (0, 1) closes the way behind and one at (6, 1) the way ahead; both together
        // reject the level. Obstacles under the car were already rejected above, so comparing with
        // its rear cell is enough.
        for (const JamHurdle& h : lv.hurdles) {
            if (c.horizontal && h.z == c.z) (h.x > c.x ? ahead : behind) = false;
            if (!c.horizontal && h.x == c.x) (h.z > c.z ? ahead : behind) = false;
        }
        if (!ahead && !behind) return f + ": boxed in by obstacles on both sides";
    }
    for (size_t i = 0; i < lv.hurdles.size(); ++i)
        if (lv.hurdles[i].x >= lv.cols || lv.hurdles[i].z >= lv.rows)
            return "hurdles[" + std::to_string(i) + "]: outside the lot";
    return {};
}

// The first car covers (0, 1) and (1, 1), the second (3, 0) to (3, 2). They share no cell and
// there are no obstacles, so the layout passes CheckLayout.
JamLevel PlainLevel() {
    JamLevel lv;
    lv.cols = 4;
    lv.rows = 4;
    lv.cars = {{0, 1, 2, true}, {3, 0, 3, false}};
    lv.fallback = true;
    return lv;
}

JamTable ParseJamTable(std::string_view text, std::string_view file) {
    return ReadJamTable(
        file, [text](const world::TableRules<JamLevel>& rules) { return world::ParseTable(text, rules); });
}

JamTable LoadJamTable() {
    return ReadJamTable(kJamTableFile, [](const world::TableRules<JamLevel>& rules) {
        return world::LoadTable(kJamTableFile, rules);
    });
}

}  // namespace velmorin::jam
