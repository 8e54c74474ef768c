/*
 * Reads level tables from JSON, checks each value and turns it into points, roads, hills, boxes
 * and props, reporting problems by file, level and field. ReadTableEntries checks the whole text
 * first, then makes one Reader per entry and passes it to the caller's readEntry, which pulls out
 * the fields it wants. The field methods share one contract: a value that is missing or refused
 * leaves the caller's default in place, and an error goes through Reader::Error, which also marks
 * that Reader as failed. A broken entry therefore costs its own level and not the table.
 */
#include "world/Table.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/DataFiles.h"

namespace velmorin::world {

using engine::Vec3;

namespace {

// The type test comes first because get throws on a value such as a text.
bool Finite(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

std::string Count(double n) { return std::to_string(static_cast<long long>(n)); }

}  // namespace

Reader::Reader(std::string_view file, int level, std::vector<std::string>* errors, std::span<const world::Limit> limits)
    : file_(file), level_(level), errors_(errors), limits_(limits) {}

// A bad width in the third road of level 4 reads "file: level 4: roads[2].width: ...", while a
// kTop reader leaves the level out. The error list may be null, and then the message is only
// logged. The text is moved into the list last, after the log has used it.
void Reader::Error(const std::string& field, const std::string& problem) {
    std::string msg = std::string(file_) + ": ";
    if (level_ != kTop) msg += "level " + std::to_string(level_) + ": ";
    msg += field + ": " + problem;
    engine::LogError(msg);
    if (errors_) errors_->push_back(std::move(msg));
    ok_ = false;
}

// The caller's limits are searched before the defaults, so a table can override a single name and
// keep the rest. An unknown name gives 0, which TooLong takes to mean that no limit is set.
double Reader::Limit(std::string_view name) const {
    for (const world::Limit& l : limits_)
        if (l.name == name) return l.max;
    for (const world::Limit& l : kDefaultLimits)
        if (l.name == name) return l.max;
    return 0;
}

std::string Reader::Sub(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
std::string Reader::At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// The result points into obj and is good only as long as the document lives. Anything that is not
// an object gives null too, so its fields are reported as missing. A key holding a JSON null is
// found, and then fails the type check of the method that asked for it.
const Json* Reader::Get(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Prints bounds the way a person would write them: 720 gives "720", and 0.5 becomes "0.500000" and
// then loses its zeros to give "0.5".
std::string Reader::Num(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e7) return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(static_cast<float>(v));
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

bool Reader::TooLong(const Json& list, const std::string& field, std::string_view limit) {
    // A list name without a limit of its own falls back to the general "list" limit.
    const double max = Limit(limit) > 0 ? Limit(limit) : Limit("list");
    if (static_cast<double>(list.size()) <= max) return false;
    Error(field, "has " + std::to_string(list.size()) + " entries; at most " + Count(max) + " are allowed");
    return true;
}

// Returns true only when out was written. An absent optional field returns false without an error,
// so a caller that must tell absent from wrong cannot go by the result alone.
bool Reader::Float(const Json& obj, const char* key, const std::string& path, float& out, bool required, float lo,
                   float hi) {
    const Json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) Error(field, "missing");
        return false;
    }
    if (!Finite(*v)) {
        Error(field, "must be a number");
        return false;
    }
    const double d = v->get<double>();
    // The range is tested on the double, before narrowing to float, so a huge number is refused
    // and not converted.
    if (d < lo || d > hi) {
        Error(field, "must be between " + Num(lo) + " and " + Num(hi));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool Reader::Int(const Json& obj, const char* key, const std::string& path, int& out, bool required, int lo, int hi) {
    const Json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) Error(field, "missing");
        return false;
    }
    // The test is on how the number was written: 3 passes, but 3.0 is stored as a floating-point
    // value and is refused.
    if (!v->is_number_integer()) {
        Error(field, "must be a whole number");
        return false;
    }
    // An unsigned number too large for a signed one is out of range, not wrapped round.
    if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(hi)) {
        Error(field, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        return false;
    }
    // The check above has already turned away unsigned values too big for this type, so the
    // conversion keeps the value.
    const long long n = v->get<long long>();
    if (n < lo || n > hi) {
        Error(field, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

// There is no required form: an absent key keeps the caller's value and is not an error.
bool Reader::Bool(const Json& obj, const char* key, const std::string& path, bool& out) {
    const Json* v = Get(obj, key);
    if (!v) return false;
    if (!v->is_boolean()) {
        Error(Sub(path, key), "must be true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool Reader::Text(const Json& obj, const char* key, const std::string& path, std::string& out, bool required,
                  std::initializer_list<std::string_view> allowed) {
    const Json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) Error(field, "missing");
        return false;
    }
    if (!v->is_string()) {
        Error(field, "must be a text");
        return false;
    }
    const std::string s = v->get<std::string>();
    // An empty allowed list means that any text will do. Otherwise the match is exact, including
    // upper and lower case, and the error lists the choices.
    if (allowed.size() && std::find(allowed.begin(), allowed.end(), s) == allowed.end()) {
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        Error(field, "\"" + s + "\" is not one of " + list);
        return false;
    }
    // An optional text may be empty, unless an allowed list has already ruled that out.
    if (required && s.empty()) {
        Error(field, "must not be empty");
        return false;
    }
    if (static_cast<double>(s.size()) > Limit("text")) {
        Error(field, "is " + std::to_string(s.size()) + " characters long; at most " + Count(Limit("text")) +
                         " are allowed");
        return false;
    }
    out = s;
    return true;
}

bool Reader::Point(const Json& v, const std::string& field, Vec3& out) {
    // The size is checked before the elements are used, so the indexing below stays inside the
    // array.
    if (!v.is_array() || (v.size() != 2 && v.size() != 3) ||
        !std::all_of(v.begin(), v.end(), [](const Json& n) { return Finite(n); })) {
        Error(field, "must be [x, z] or [x, y, z] in metres");
        return false;
    }
    const auto f = [&](size_t i) { return static_cast<float>(v[i].get<double>()); };
    // Two numbers are a point on the ground: [12, -40] becomes x 12, y 0, z -40. With three, the
    // middle one is the height.
    const Vec3 p = v.size() == 2 ? Vec3(f(0), 0.f, f(1)) : Vec3(f(0), f(1), f(2));
    const double across = Limit("world"), up = Limit("worldUp");
    // Absolute values are compared, so the height limit holds below zero as well as above it.
    if (std::abs(p.x) > across || std::abs(p.y) > up || std::abs(p.z) > across) {
        Error(field, "lies outside the world (more than " + Count(across) + " m out or " + Count(up) + " m up)");
        return false;
    }
    out = p;
    return true;
}

bool Reader::PointField(const Json& obj, const char* key, const std::string& path, Vec3& out, bool required) {
    const Json* v = Get(obj, key);
    if (!v) {
        if (required) Error(Sub(path, key), "missing");
        return false;
    }
    return Point(*v, Sub(path, key), out);
}

bool Reader::Size(const Json& obj, const char* key, const std::string& path, Vec3& out, bool required) {
    const Json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) Error(field, "missing");
        return false;
    }
    const double maxSide = Limit("boxSide");
    // Zero is refused along with negative sides, so a box that is read has some volume.
    if (!v->is_array() || v->size() != 3 || !std::all_of(v->begin(), v->end(), [&](const Json& n) {
            return Finite(n) && n.get<double>() > 0 && n.get<double>() <= maxSide;
        })) {
        Error(field, "must be [width, height, length], each above 0 and at most " + Count(maxSide) + " m");
        return false;
    }
    out = Vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    return true;
}

// Only the position decides the result. A yaw that is out of range is reported and marks the
// reader as failed, but the pose keeps its earlier yaw and still counts as read.
bool Reader::PoseField(const Json& obj, const char* key, const std::string& path, Pose& out, bool required) {
    const Json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) Error(field, "missing");
        return false;
    }
    if (!v->is_object()) {
        Error(field, "must be an object with pos and yaw");
        return false;
    }
    bool ok = PointField(*v, "pos", field, out.position, true);
    Float(*v, "yaw", field, out.yaw, false, -720, 720);
    return ok;
}

bool Reader::ColorField(const Json& obj, const char* key, const std::string& path, engine::Color& out) {
    const Json* g = Get(obj, key);
    if (!g) return false;
    if (!g->is_array() || g->size() != 3 || !std::all_of(g->begin(), g->end(), [](const Json& n) {
            return Finite(n) && n.get<double>() >= 0 && n.get<double>() <= 1;
        })) {
        Error(Sub(path, key), "must be [red, green, blue], each 0 to 1");
        return false;
    }
    // The table gives three channels; the alpha is set to fully opaque.
    out = engine::Color{(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>(), 1.f};
    return true;
}

// Null means there is nothing to read, whether the list is absent, of the wrong type or too long.
// An empty list is returned as it is, so callers that need entries must check for that themselves.
const Json* Reader::List(const Json& obj, const char* key, const std::string& path, bool required,
                         std::string_view limit) {
    const Json* v = Get(obj, key);
    const std::string field = Sub(path, key);
    if (!v) {
        if (required) Error(field, "missing");
        return nullptr;
    }
    if (!v->is_array()) {
        Error(field, "must be a list");
        return nullptr;
    }
    // Without a limit name the key serves as one: "hills" looks for a limit called "hills" and
    // then for "list".
    if (TooLong(*v, field, limit.empty() ? std::string_view(key) : limit)) return nullptr;
    return v;
}

// Adds to whatever out already holds and does not undo that on failure, so after a false result
// the caller should drop the points. Each bad point is reported, not just the first.
bool Reader::Points(const Json& obj, const char* key, const std::string& path, std::vector<Vec3>& out,
                    size_t minCount) {
    const Json* list = List(obj, key, path, true, "points");
    if (!list) return false;
    const std::string field = Sub(path, key);
    if (list->size() < minCount) {
        Error(field, "needs at least " + std::to_string(minCount) + " points");
        return false;
    }
    bool ok = true;
    const size_t first = out.size();
    for (size_t i = 0; i < list->size(); ++i) {
        Vec3 p;
        if (Point((*list)[i], At(field, i), p))
            out.push_back(p);
        else
            ok = false;
    }
    // Skipped if a point was refused, because positions in out would no longer match those in the
    // list. With 3 points there beforehand, i = 5 is reported as entry 2. Height is ignored, so
    // two points straight above each other count as a repeat; a stretch between them would have no
    // length on the ground. The first repeat ends the loop.
    for (size_t i = first + 1; ok && i < out.size(); ++i)
        if (glm::length(Vec3(out[i].x - out[i - 1].x, 0, out[i].z - out[i - 1].z)) < 0.5f) {
            Error(At(field, i - first), "repeats the point before it");
            ok = false;
        }
    return ok;
}

void Reader::Boxes(const Json& obj, const char* key, std::vector<Box>& out) {
    const Json* list = List(obj, key, "", false);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = At(key, i);
        Box b;
        bool ok = PointField((*list)[i], "pos", path, b.position, true);
        // Size is called before ok is tested, so a box with both fields wrong gets both errors at
        // once.
        ok = Size((*list)[i], "size", path, b.size, true) && ok;
        if (ok) out.push_back(b);
    }
}

// Only the points decide whether a road is kept. A wrong width or surface is reported, and the
// road goes in with its default for that field.
void Reader::Roads(const Json& obj, const char* key, std::vector<Road>& out, bool required) {
    const Json* roads = List(obj, key, "", required);
    if (!roads) return;
    if (required && roads->empty()) Error(key, "needs at least one road");
    for (size_t i = 0; i < roads->size(); ++i) {
        const std::string path = At(key, i);
        Road r;
        bool ok = Points((*roads)[i], "points", path, r.points, 2);
        Float((*roads)[i], "width", path, r.width, false, 4, 40);
        Text((*roads)[i], "surface", path, r.surface, false, {"asphalt", "dirt", "gravel", "bridge"});
        if (ok) out.push_back(std::move(r));
    }
}

void Reader::Hills(const Json& obj, const char* key, std::vector<Hill>& out) {
    const Json* hills = List(obj, key, "", false);
    if (!hills) return;
    const double maxRadius = Limit("hillRadius"), across = Limit("world");
    for (size_t i = 0; i < hills->size(); ++i) {
        const Json& h = (*hills)[i];
        // The order matters: the array and size tests guard the indexing, and the number test
        // guards the conversions after it. A refused hill is left out and the rest are still read.
        if (!h.is_array() || h.size() != 4 ||
            !std::all_of(h.begin(), h.end(), [](const Json& n) { return Finite(n); }) || h[2].get<double>() <= 0 ||
            h[2].get<double>() > maxRadius || h[3].get<double>() <= 0 || h[3].get<double>() > 120 ||
            std::abs(h[0].get<double>()) > across || std::abs(h[1].get<double>()) > across) {
            Error(At(key, i), "must be [x, z, radius, height] inside the world, with radius above 0 and at most " +
                                  Count(maxRadius) + " m and height 0 to 120");
            continue;
        }
        out.push_back({h[0].get<float>(), h[1].get<float>(), h[2].get<float>(), h[3].get<float>()});
    }
}

// A prop needs a position and a type that names knows; a bad yaw is reported but does not drop it.
// Position and type are checked independently, so one pass reports both.
void Reader::Props(const Json& obj, const char* key, const PrefabNames& names, std::vector<PropSpot>& out) {
    const Json* props = List(obj, key, "", false);
    if (!props) return;
    for (size_t i = 0; i < props->size(); ++i) {
        const std::string path = At(key, i);
        PropSpot p;
        const Json& pj = (*props)[i];
        bool ok = PointField(pj, "pos", path, p.position, true);
        Float(pj, "yaw", path, p.yaw, false, -720, 720);
        if (const Json* t = Get(pj, "type"); !t) {
            Error(Sub(path, "type"), "missing");
            ok = false;
        } else if (!t->is_string()) {
            Error(Sub(path, "type"), "must be a type name");
            ok = false;
        } else if (!names.Has(t->get<std::string>())) {
            Error(Sub(path, "type"), "unknown type '" + t->get<std::string>() + "'");
            ok = false;
        } else {
            p.type = t->get<std::string>();
        }
        if (ok) out.push_back(std::move(p));
    }
}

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

// For problems of the file as a whole, where there is no Reader to name a level. A warning differs
// only in how it is logged; it joins the same error list.
void TableError(std::vector<std::string>& errors, std::string_view file, const std::string& problem, bool warning) {
    std::string msg = std::string(file) + ": " + problem;
    if (warning)
        engine::LogWarning(msg);
    else
        engine::LogError(msg);
    errors.push_back(std::move(msg));
}

// Returns how many levels the table has, even when nothing could be read. A positional table
// matches entries to levels by their order, any other by each entry's "index". The callback
// readEntry runs at most once per level and returns false when that level should fall back.
int ReadTableEntries(std::string_view text, std::string_view file, int count, std::span<const Limit> limits,
                     std::vector<std::string>& errors,
                     const std::function<bool(Reader&, const Json& entry)>& readEntry, bool positional,
                     const std::function<void(Reader& top, const Json& table, int count)>& top) {
    // A positional table without a set count takes its length from its list, and has one level
    // (the fallback) when the list cannot be read.
    const bool counted = !positional || count > 0;
    if (!counted) count = 1;
    // Used only to look up limits, so it needs no error list.
    const Reader bounds(file, 0, nullptr, limits);
    const auto fileError = [&](const std::string& problem) { TableError(errors, file, problem); };
    const double maxBytes = bounds.Limit("fileBytes");
    // Checked before parsing, so an oversized text costs no parsing time or memory.
    if (static_cast<double>(text.size()) > maxBytes) {
        fileError("is " + std::to_string(text.size()) + " bytes; at most " + Count(maxBytes) +
                  " are read; every level uses the plain fallback layout");
        return count;
    }
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // Only a parse_error carries a byte position; other JSON exceptions get the message
        // without a place.
        const auto* pe = dynamic_cast<const Json::parse_error*>(&e);
        fileError(pe ? "not valid JSON at " + LineAndColumn(text, pe->byte) + "; every level uses the plain fallback layout"
                     : "not valid JSON; every level uses the plain fallback layout");
        return count;
    }
    const Json* levels = Reader::Get(doc, "levels");
    if (!levels || !levels->is_array()) {
        fileError(std::string("levels: ") + (levels ? "must be a list" : "missing") +
                  "; every level uses the plain fallback layout");
        return count;
    }
    const double maxLevels = bounds.Limit("levels");
    if (static_cast<double>(levels->size()) > maxLevels) {
        fileError("levels: has " + std::to_string(levels->size()) + " entries; at most " + Count(maxLevels) +
                  " are allowed; every level uses the plain fallback layout");
        return count;
    }
    if (!counted) {
        if (levels->empty()) {
            fileError("levels: needs at least one level; the plain fallback layout is used");
            return count;
        }
        count = static_cast<int>(levels->size());
    }

    // Marks the levels that some entry has claimed, to catch repeats here and gaps after the loop.
    std::vector<bool> have(static_cast<size_t>(std::max(count, 0)), false);
    for (size_t pos = 0; pos < levels->size(); ++pos) {
        const Json& j = (*levels)[pos];
        // Until its index is read, an entry is named by its place in the list.
        Reader r(file, static_cast<int>(pos), &errors, limits);
        if (positional && static_cast<int>(pos) >= count) {
            r.Error("entry", "lies beyond the table's " + std::to_string(count) + " levels; it is left out");
            continue;
        }
        // A positional entry holds its place even when it is broken: its level is the fallback.
        if (positional) have[pos] = true;
        if (!j.is_object()) {
            r.Error("entry", "must be an object");
            continue;
        }
        int index = static_cast<int>(pos);
        if (!positional) {
            // With no usable index the entry cannot be placed, so it is skipped, and the level it
            // was meant for is reported as having no entry below.
            if (!r.Int(j, "index", "", index, true, 0, count - 1)) continue;
            // From here on, errors name the level itself: entry 0 with index 5 is reported as
            // level 5.
            r.SetLevel(index);
            if (have[static_cast<size_t>(index)]) {
                r.Error("index", "appears twice (entry " + std::to_string(pos) + " repeats it); the first one is kept");
                continue;
            }
            // Claimed before the entry is read, so a broken first entry still keeps its level and
            // a later repeat cannot take it over.
            have[static_cast<size_t>(index)] = true;
        }
        if (!readEntry(r, j))
            engine::LogWarning(std::string(file) + ": level " + std::to_string(index) +
                               " uses the plain fallback layout");
    }
    // Catches indexes that no entry named and, in a positional table with a set count, the levels
    // past the end of a shorter list.
    for (int i = 0; i < count; ++i)
        if (!have[static_cast<size_t>(i)]) {
            Reader r(file, i, &errors, limits);
            r.Error("index", "no entry in the table; the plain fallback layout is used");
        }
    // Runs last, when count is final, so table-wide fields can be checked against the number of
    // levels. The early returns above skip it.
    if (top) {
        Reader r(file, Reader::kTop, &errors, limits);
        top(r, doc, count);
    }
    return count;
}

std::optional<std::string> ReadTableFile(std::string_view relative) { return engine::ReadDataFile(relative); }

}  // namespace velmorin::world
