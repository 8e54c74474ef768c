#pragma once
// Level tables (data/levels/*.json) for every mode: a `Reader` with typed field reads that name the
// file, the level and the field of every problem, and `LoadTable` / `ParseTable`, which read a whole
// table into any mode's level struct.
//
// A table is {"levels": [ {"index": 0, ...}, ... ]} with one entry per level index, or a list table
// whose levels stand in list order without indexes, with fields of its own beside the list
// (TableRules::positional and top). Reading never throws and never stops the game: every problem
// is logged as "<file>: level <n>: <field>: <problem>" and kept in the table's `errors`; a broken
// or missing level is replaced by the mode's
// plain playable fallback, and every sound level loads as written. Bounds (the longest list, the
// largest size) come from the mode's own limits, looked up by name, so a typing slip is an error and
// not a crash or gigabytes.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "world/Ground.h"
#include "world/Prefabs.h"

namespace velmorin::world {

using Json = nlohmann::json;

/// One bound of a table, looked up by name: {"props", 1000}, {"boxSide", 1000}.
struct Limit {
    std::string_view name;
    double max;
};

/// The bounds every table gets unless the mode's own limits name them.
inline constexpr Limit kDefaultLimits[] = {
    {"fileBytes", 4 * 1024 * 1024},  // the whole table
    {"levels", 64},                  // entries in the table
    {"text", 400},                   // characters of a text field
    {"list", 256},                   // entries of a list the limits do not name
    {"points", 512},                 // points of a polyline
    {"boxSide", 1000},               // m, each side of a box or size
    {"hillRadius", 1000},            // m
    {"world", 5000},                 // m from the origin, across
    {"worldUp", 500},                // m up or down
};

/// The reads of one level; every problem names the file, the level and the field.
class Reader {
public:
    /// `errors` (optional) collects the messages as they are logged.
    Reader(std::string_view file, int level, std::vector<std::string>* errors, std::span<const Limit> limits = {});

    /// The level of a reader of the table's own fields (TableRules::top).
    static constexpr int kTop = -1;

    /// Logs "<file>: level <n>: <field>: <problem>" ("<file>: <field>: <problem>" at kTop) and marks
    /// the level broken.
    void Error(const std::string& field, const std::string& problem);
    bool Ok() const { return ok_; }
    int Level() const { return level_; }
    void SetLevel(int level) { level_ = level; }
    std::string_view File() const { return file_; }
    /// The bound named `name`: the mode's own, else the default one, else 0.
    double Limit(std::string_view name) const;

    // Typed reads of `obj[key]`. `path` is the parent field ("" at the level's top, "stops[2]");
    // messages name `path.key`. A missing field is an error only when `required`; a field that is
    // there but wrong is always an error and leaves `out` as it was.
    bool Float(const Json& obj, const char* key, const std::string& path, float& out, bool required, float lo,
               float hi);
    bool Int(const Json& obj, const char* key, const std::string& path, int& out, bool required, int lo, int hi);
    bool Bool(const Json& obj, const char* key, const std::string& path, bool& out);
    /// A text, at most Limit("text") characters; `allowed` (when given) lists the only values taken.
    bool Text(const Json& obj, const char* key, const std::string& path, std::string& out, bool required,
              std::initializer_list<std::string_view> allowed = {});
    /// [x, z] (on the ground) or [x, y, z], in metres, inside the world.
    bool Point(const Json& v, const std::string& field, engine::Vec3& out);
    bool PointField(const Json& obj, const char* key, const std::string& path, engine::Vec3& out, bool required);
    /// [width, height, length], each above 0 and at most Limit("boxSide").
    bool Size(const Json& obj, const char* key, const std::string& path, engine::Vec3& out, bool required);
    /// {"pos": point, "yaw": degrees}.
    bool PoseField(const Json& obj, const char* key, const std::string& path, Pose& out, bool required);
    /// [red, green, blue], each 0 to 1.
    bool ColorField(const Json& obj, const char* key, const std::string& path, engine::Color& out);
    /// The list under `key`, or null (with an error when it is there but not a list, or longer than
    /// Limit(limit), `limit` defaulting to `key`, else Limit("list")).
    const Json* List(const Json& obj, const char* key, const std::string& path, bool required,
                     std::string_view limit = {});
    /// A polyline of at least `minCount` points, no point repeating the one before it.
    bool Points(const Json& obj, const char* key, const std::string& path, std::vector<engine::Vec3>& out,
                size_t minCount);

    // The ground pieces every mode lays out. A broken entry is reported and left out.
    /// A list of {"pos", "size"} boxes: water, fail zones, volumes.
    void Boxes(const Json& obj, const char* key, std::vector<Box>& out);
    /// {"points", "width" 4..40, "surface" asphalt / dirt / gravel / bridge}; `required`: at least one road.
    void Roads(const Json& obj, const char* key, std::vector<Road>& out, bool required = false);
    /// [x, z, radius, height].
    void Hills(const Json& obj, const char* key, std::vector<Hill>& out);
    /// {"type", "pos", "yaw"}, the type one of `names` ("unknown type 'x'" otherwise).
    void Props(const Json& obj, const char* key, const PrefabNames& names, std::vector<PropSpot>& out);

    /// "path.key" (or "key" at the top).
    static std::string Sub(const std::string& path, const char* key);
    /// "path[i]".
    static std::string At(const std::string& path, size_t i);
    /// `obj[key]`, or null when `obj` is not an object or has no such key.
    static const Json* Get(const Json& obj, const char* key);
    /// A number as it reads best in a message: 30, 0.5.
    static std::string Num(double v);

private:
    bool TooLong(const Json& list, const std::string& field, std::string_view limit);

    std::string_view file_;
    int level_ = 0;
    std::vector<std::string>* errors_ = nullptr;
    std::span<const world::Limit> limits_;
    bool ok_ = true;
};

template <class Level>
struct Table {
    /// Always `count` levels in index order; broken or missing ones are fallbacks.
    std::vector<Level> levels;
    /// Every problem found, as logged.
    std::vector<std::string> errors;
};

/// What a mode tells LoadTable about its table.
template <class Level>
struct TableRules {
    /// The name used in the messages (data/<relative> for LoadTable).
    std::string_view file;
    /// Levels 0..count-1.
    int count = 0;
    /// The mode's bounds (the defaults fill in what they leave out).
    std::span<const Limit> limits = {};
    /// A plain playable level that stands in for level `index`.
    std::function<Level(int index)> fallback;
    /// Reads one entry (its "index" already read and set with Reader::Level()) into `level`.
    std::function<void(Reader&, const Json& entry, Level& level)> read;
    /// The entries are the levels in list order and carry no "index"; with `count` 0 the table has
    /// as many levels as its list (at least one, at most Limit("levels")).
    bool positional = false;
    /// Reads the table's own fields beside "levels" (how many levels are played, where play goes
    /// on after the last) once the entries are read, given the number of levels. Its reader names
    /// no level: "<file>: <field>: <problem>".
    std::function<void(Reader& top, const Json& table, int count)> top;
};

/// "line L, column C" (from 1) of the byte at offset `byte` - 1, as the JSON parser reports it.
std::string LineAndColumn(std::string_view text, std::size_t byte);

/// The table's text parsed and its entries handed to `readEntry(reader, entry)` (the reader set to
/// the entry's index, or its place in the list when `positional`; the entry is kept when the reader
/// stays Ok()), then the table's own fields to `top`. File-wide problems (size, JSON syntax, no
/// "levels" list, repeated or missing indexes) are reported here. Returns the number of levels:
/// `count`, or for a positional table with `count` 0 the length of its list (1 when it has none).
/// The part of ParseTable that does not depend on the level struct.
int ReadTableEntries(std::string_view text, std::string_view file, int count, std::span<const Limit> limits,
                     std::vector<std::string>& errors,
                     const std::function<bool(Reader&, const Json& entry)>& readEntry, bool positional = false,
                     const std::function<void(Reader& top, const Json& table, int count)>& top = {});

/// Logs (as an error, or a warning) and keeps a problem of the whole file: "<file>: <problem>".
void TableError(std::vector<std::string>& errors, std::string_view file, const std::string& problem,
                bool warning = false);

template <class Level>
Table<Level> ParseTable(std::string_view text, const TableRules<Level>& rules) {
    Table<Level> table;
    // Fallbacks hold every place until its entry is read (a positional table grows as it goes).
    const auto fillTo = [&](int n) {
        while (static_cast<int>(table.levels.size()) < n)
            table.levels.push_back(rules.fallback(static_cast<int>(table.levels.size())));
    };
    fillTo(rules.count);
    const auto readEntry = [&](Reader& r, const Json& entry) {
        Level level = rules.fallback(r.Level());
        rules.read(r, entry, level);
        fillTo(r.Level() + 1);
        if (!r.Ok()) return false;
        table.levels[static_cast<size_t>(r.Level())] = std::move(level);
        return true;
    };
    fillTo(ReadTableEntries(text, rules.file, rules.count, rules.limits, table.errors, readEntry, rules.positional,
                            rules.top));
    return table;
}

/// The text of data/<relative>, or nothing (with the places looked logged).
std::optional<std::string> ReadTableFile(std::string_view relative);

/// Reads and parses data/<relative>; a missing file gives every level's fallback and an error line.
template <class Level>
Table<Level> LoadTable(std::string_view relative, TableRules<Level> rules) {
    rules.file = relative;
    if (std::optional<std::string> text = ReadTableFile(relative)) return ParseTable(*text, rules);
    Table<Level> table;
    // A table that takes its length from its list has one level to play.
    for (int i = 0; i < std::max(rules.count, 1); ++i) table.levels.push_back(rules.fallback(i));
    // ReadTableFile has logged where it looked; the player still gets playable levels.
    TableError(table.errors, relative, "cannot be read; every level uses the plain fallback layout", true);
    return table;
}

}  // namespace velmorin::world
