#include "jam/JamLevels.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/DataFiles.h"

namespace velmorin::jam {

using json = nlohmann::json;

namespace {

struct Reader {
    std::string_view file;
    int level = 0;  // 1-based for the log
    bool ok = true;

    void Problem(const std::string& field, const std::string& problem) {
        std::string where = std::string(file) + ": ";
        if (level > 0) where += "level " + std::to_string(level) + ": ";
        engine::LogError(where + field + ": " + problem);
        ok = false;
    }
    bool Int(const json& obj, const char* key, const std::string& field, int lo, int hi, int& out) {
        if (!obj.contains(key)) {
            Problem(field, "missing");
            return false;
        }
        const json& v = obj.at(key);
        if (!v.is_number_integer()) {
            Problem(field, "not a whole number");
            return false;
        }
        const long long n = v.get<long long>();
        if (n < lo || n > hi) {
            Problem(field, std::to_string(n) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
};

bool Covers(const JamCar& c, int x, int z) {
    return c.horizontal ? (z == c.z && x >= c.x && x < c.x + c.length)
                        : (x == c.x && z >= c.z && z < c.z + c.length);
}

JamLevel ReadLevel(Reader& r, const json& obj) {
    JamLevel lv;
    if (!obj.is_object()) {
        r.Problem("level", "not an object");
        return lv;
    }
    r.Int(obj, "cols", "cols", kMinCells, kMaxCells, lv.cols);
    r.Int(obj, "rows", "rows", kMinCells, kMaxCells, lv.rows);
    if (obj.contains("speed")) {
        const json& s = obj.at("speed");
        if (!s.is_number())
            r.Problem("speed", "not a number");
        else if (s.get<double>() < kMinSpeed || s.get<double>() > kMaxSpeed)
            r.Problem("speed", "outside 4..40 units per second");
        else
            lv.speed = s.get<float>();
    }
    if (!obj.contains("cars") || !obj.at("cars").is_array()) {
        r.Problem("cars", "missing or not a list");
    } else {
        const json& cars = obj.at("cars");
        if (cars.empty() || cars.size() > static_cast<size_t>(kMaxCars)) {
            r.Problem("cars", std::to_string(cars.size()) + " cars, expected 1.." + std::to_string(kMaxCars));
        } else {
            for (size_t i = 0; i < cars.size(); ++i) {
                const std::string f = "cars[" + std::to_string(i) + "]";
                const json& c = cars.at(i);
                if (!c.is_object()) {
                    r.Problem(f, "not an object");
                    continue;
                }
                JamCar car;
                r.Int(c, "x", f + ".x", 0, kMaxCells - 1, car.x);
                r.Int(c, "z", f + ".z", 0, kMaxCells - 1, car.z);
                r.Int(c, "length", f + ".length", 2, 3, car.length);
                if (!c.contains("axis") || !c.at("axis").is_string() ||
                    (c.at("axis").get<std::string>() != "x" && c.at("axis").get<std::string>() != "z"))
                    r.Problem(f + ".axis", "expected \"x\" or \"z\"");
                else
                    car.horizontal = c.at("axis").get<std::string>() == "x";
                lv.cars.push_back(car);
            }
        }
    }
    if (obj.contains("hurdles")) {
        const json& hs = obj.at("hurdles");
        if (!hs.is_array() || hs.size() > static_cast<size_t>(kMaxHurdles)) {
            r.Problem("hurdles", "not a list of at most " + std::to_string(kMaxHurdles));
        } else {
            for (size_t i = 0; i < hs.size(); ++i) {
                const std::string f = "hurdles[" + std::to_string(i) + "]";
                JamHurdle h;
                if (!hs.at(i).is_object()) {
                    r.Problem(f, "not an object");
                    continue;
                }
                r.Int(hs.at(i), "x", f + ".x", 0, kMaxCells - 1, h.x);
                r.Int(hs.at(i), "z", f + ".z", 0, kMaxCells - 1, h.z);
                lv.hurdles.push_back(h);
            }
        }
    }
    if (r.ok) {
        const std::string problem = CheckLayout(lv);
        if (!problem.empty()) {
            const size_t colon = problem.find(": ");
            r.Problem(problem.substr(0, colon), problem.substr(colon + 2));
        }
    }
    return lv;
}

}  // namespace

std::string CheckLayout(const JamLevel& lv) {
    for (size_t i = 0; i < lv.cars.size(); ++i) {
        const JamCar& c = lv.cars[i];
        const std::string f = "cars[" + std::to_string(i) + "]";
        const int endX = c.horizontal ? c.x + c.length : c.x + 1;
        const int endZ = c.horizontal ? c.z + 1 : c.z + c.length;
        if (endX > lv.cols || endZ > lv.rows) return f + ": outside the lot";
        for (size_t j = 0; j < i; ++j)
            for (int k = 0; k < c.length; ++k)
                if (Covers(lv.cars[j], c.horizontal ? c.x + k : c.x, c.horizontal ? c.z : c.z + k))
                    return f + ": overlaps cars[" + std::to_string(j) + "]";
        for (const JamHurdle& h : lv.hurdles)
            if (Covers(c, h.x, h.z)) return f + ": stands on an obstacle";
        // A car needs at least one way out that no obstacle can ever close.
        bool ahead = true, behind = true;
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

JamLevel PlainLevel() {
    JamLevel lv;
    lv.cols = 4;
    lv.rows = 4;
    lv.cars = {{0, 1, 2, true}, {3, 0, 3, false}};
    lv.fallback = true;
    return lv;
}

JamTable ParseJamTable(std::string_view text, std::string_view file) {
    JamTable t;
    Reader r{file};
    const json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        r.Problem("table", "not a JSON object");
    } else if (!doc.contains("levels") || !doc.at("levels").is_array() || doc.at("levels").empty() ||
               doc.at("levels").size() > static_cast<size_t>(kMaxLevels)) {
        r.Problem("levels", "missing, empty or longer than " + std::to_string(kMaxLevels));
    } else {
        const json& levels = doc.at("levels");
        for (size_t i = 0; i < levels.size(); ++i) {
            Reader lr{file, static_cast<int>(i) + 1};
            JamLevel lv = ReadLevel(lr, levels.at(i));
            t.levels.push_back(lr.ok ? lv : PlainLevel());
        }
        const int count = static_cast<int>(t.levels.size());
        if (!r.Int(doc, "totalLevels", "totalLevels", 1, count, t.totalLevels)) t.totalLevels = count;
        if (!r.Int(doc, "nextLevel", "nextLevel", 0, t.totalLevels - 1, t.nextLevel)) t.nextLevel = 0;
        t.levels.resize(static_cast<size_t>(t.totalLevels));
    }
    if (t.levels.empty()) {
        t.levels.push_back(PlainLevel());
        t.totalLevels = 1;
        t.nextLevel = 0;
    }
    return t;
}

JamTable LoadJamTable() {
    if (auto text = engine::ReadDataFile(kJamTableFile)) return ParseJamTable(*text, kJamTableFile);
    return ParseJamTable("", kJamTableFile);
}

}  // namespace velmorin::jam
