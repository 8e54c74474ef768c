/*
 * Reads model recipes from JSON into plain structs, checking each field and gathering every
 * problem as text instead of throwing. LoadRecipe checks the name, reads the file, hands the text
 * to ParseRecipe and keeps the result for the run. ParseRecipe goes through materials, then nodes,
 * then parts, because parts are checked against the names found before them. What is wrong is
 * dropped or replaced by a default, so a caller gets a recipe in every case, perhaps an empty one,
 * with the reasons in `problems`.
 */
#include "world/models/ModelRecipe.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/DataFiles.h"
#include "platform/engine/Statics.h"

namespace velmorin::models {

namespace {

using json = nlohmann::json;

// Reads fields of one object, recording the first problem of each field.
struct Reader {
    const json& j;
    std::string where;
    std::vector<std::string>& problems;
    // Goes false at the first problem and stays so. ReadPart and the node loop drop an entry on
    // it, while the material loop ignores it.
    bool ok = true;

    void Problem(const std::string& field, const std::string& what) {
        problems.push_back(where + ": " + field + ": " + what);
        ok = false;
    }
    // A missing key counts as success and leaves `out` at its default; a wrong value also leaves
    // `out` alone but returns false. The range is tested on the double before narrowing, so 1e300
    // is refused and never becomes an infinite float.
    bool Number(const char* key, float& out, float lo, float hi) {
        if (!j.contains(key)) return true;
        const json& v = j.at(key);
        if (!v.is_number()) return Problem(key, "not a number"), false;
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi)
            return Problem(key, std::to_string(d) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)), false;
        out = static_cast<float>(d);
        return true;
    }
    bool Int(const char* key, int& out, int lo, int hi) {
        float f = static_cast<float>(out);
        // The range is tested before rounding: with limits 3 to 64, 12.6 becomes 13 but 64.4 is
        // refused. As the limits are whole numbers, rounding cannot leave the range.
        if (!Number(key, f, float(lo), float(hi))) return false;
        out = static_cast<int>(std::lround(f));
        return true;
    }
    bool Text(const char* key, std::string& out) {
        if (!j.contains(key)) return true;
        if (!j.at(key).is_string()) return Problem(key, "not a text"), false;
        out = j.at(key).get<std::string>();
        return true;
    }
    bool Bool(const char* key, bool& out) {
        if (!j.contains(key)) return true;
        if (!j.at(key).is_boolean()) return Problem(key, "not true or false"), false;
        out = j.at(key).get<bool>();
        return true;
    }
    // Writes up to `count` floats in a row from `out`, so the target must hold that many side by
    // side, as the members of Vec3 and Color do here. Items are stored as they pass: if the third
    // is bad, the first two are already written.
    bool Numbers(const char* key, float* out, size_t minCount, size_t count, float lo, float hi) {
        if (!j.contains(key)) return true;
        const json& v = j.at(key);
        if (!v.is_array() || v.size() < minCount || v.size() > count)
            return Problem(key, "needs " + std::to_string(count) + " numbers"), false;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return Problem(key, "item " + std::to_string(i) + " is not a number"), false;
            const double d = v[i].get<double>();
            if (!std::isfinite(d) || d < lo || d > hi) return Problem(key, "item " + std::to_string(i) + " is out of range"), false;
            out[i] = static_cast<float>(d);
        }
        return true;
    }
    bool Vec(const char* key, engine::Vec3& out, float lo, float hi) { return Numbers(key, &out.x, 3, 3, lo, hi); }
    // Three numbers are enough; the fourth then keeps its default. Values up to 4 are taken, for
    // colours brighter than 1.
    bool Colour(const char* key, engine::Color& out) { return Numbers(key, &out.r, 3, 4, 0.f, 4.f); }
    bool Points(const char* key, std::vector<engine::Vec2>& out) {
        if (!j.contains(key)) return true;
        const json& v = j.at(key);
        if (!v.is_array() || v.size() < 2 || v.size() > 64) return Problem(key, "needs 2 to 64 points"), false;
        out.clear();
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_array() || v[i].size() != 2 || !v[i][0].is_number() || !v[i][1].is_number())
                return Problem(key, "point " + std::to_string(i) + " is not [a, b]"), false;
            const float a = v[i][0].get<float>(), b = v[i][1].get<float>();
            if (!std::isfinite(a) || !std::isfinite(b) || std::abs(a) > 50 || std::abs(b) > 50)
                return Problem(key, "point " + std::to_string(i) + " is out of range"), false;
            out.push_back({a, b});
        }
        return true;
    }
};

// AddPart in the model builder has a branch for each of these names. A name added only here would
// pass the check and draw nothing.
const char* const kShapes[] = {"box", "bevelBox", "cylinder", "tyre", "lathe", "extrude", "sphere"};

bool ReadPart(const json& j, const std::string& where, std::vector<std::string>& problems, PartSpec& p) {
    if (!j.is_object()) {
        problems.push_back(where + ": not an object");
        return false;
    }
    // Reading goes on after a problem, so one run reports every bad field. Fields the shape does
    // not use are checked too: a box with a radius of -1 is dropped.
    Reader r{j, where, problems};
    r.Text("shape", p.shape);
    if (std::find(std::begin(kShapes), std::end(kShapes), p.shape) == std::end(kShapes))
        r.Problem("shape", "'" + p.shape + "' is not a shape (box, bevelBox, cylinder, tyre, lathe, extrude, sphere)");
    r.Text("name", p.name);
    r.Text("node", p.node);
    r.Text("material", p.material);
    r.Vec("at", p.at, -50, 50);
    r.Vec("rotate", p.rotate, -720, 720);
    r.Vec("size", p.size, 0.001f, 100);
    r.Number("radius", p.radius, 0.001f, 50);
    r.Number("height", p.height, 0.001f, 100);
    r.Number("width", p.width, 0.001f, 50);
    r.Number("depth", p.depth, 0.001f, 100);
    r.Number("bevel", p.bevel, 0, 5);
    r.Int("segments", p.segments, 3, 64);
    r.Bool("smooth", p.smooth);
    r.Text("axis", p.axis);
    if (!p.axis.empty() && p.axis != "x") r.Problem("axis", "'" + p.axis + "' is not \"x\"");
    if (p.shape == "lathe" || p.shape == "extrude") {
        const char* key = p.shape == "lathe" ? "profile" : "outline";
        if (!j.contains(key)) r.Problem(key, "missing");
        else r.Points(key, p.points);
        // Points accepts two points, which is enough for a lathe profile but encloses no area as
        // an outline.
        if (p.shape == "extrude" && p.points.size() < 3) r.Problem(key, "needs at least 3 points");
        // In a profile x is the distance from the axis. Zero is allowed, where the shape closes on
        // the axis; one report per part is enough, hence the break.
        if (p.shape == "lathe")
            for (const engine::Vec2& q : p.points)
                if (q.x < 0) {
                    r.Problem(key, "a radius is below 0");
                    break;
                }
    }
    return r.ok;
}

void ReadParts(const json& root, const char* key, const std::string& file, Recipe& out, std::vector<PartSpec>& parts) {
    if (!root.contains(key)) return;
    const json& list = root.at(key);
    if (!list.is_array() || list.size() > 400) {
        out.problems.push_back(file + ": " + key + ": needs a list of up to 400 parts");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        PartSpec p;
        if (ReadPart(list[i], file + ": " + key + "[" + std::to_string(i) + "]", out.problems, p)) parts.push_back(p);
    }
}

}  // namespace

Recipe ParseRecipe(const std::string& text, const std::string& file) {
    Recipe out;
    // With exceptions turned off, bad syntax comes back as a discarded value, which the next line
    // tests.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        out.problems.push_back(file + ": not a JSON object");
    } else {
        Reader top{root, file, out.problems};
        top.Text("name", out.name);
        if (root.contains("materials")) {
            const json& mats = root.at("materials");
            if (!mats.is_object() || mats.size() > 32) {
                out.problems.push_back(file + ": materials: needs an object of up to 32 materials");
            } else {
                for (const auto& [name, m] : mats.items()) {
                    MaterialSpec mat;
                    mat.name = name;
                    if (!m.is_object()) {
                        out.problems.push_back(file + ": materials." + name + ": not an object");
                        continue;
                    }
                    Reader r{m, file + ": materials." + name, out.problems};
                    r.Colour("color", mat.color);
                    r.Colour("emission", mat.emission);
                    r.Text("texture", mat.texture);
                    r.Number("tile", mat.tile, 0, 100);
                    r.Number("gloss", mat.gloss, 0, 1);
                    r.Text("shared", mat.shared);
                    // The material is kept even when a field was wrong, with the default in place
                    // of a bad number or text, so parts that name it still find it.
                    out.materials.push_back(mat);
                }
            }
        }
        if (root.contains("nodes")) {
            const json& nodes = root.at("nodes");
            if (!nodes.is_array() || nodes.size() > 64) {
                out.problems.push_back(file + ": nodes: needs a list of up to 64 nodes");
            } else {
                for (size_t i = 0; i < nodes.size(); ++i) {
                    NodeSpec n;
                    const std::string where = file + ": nodes[" + std::to_string(i) + "]";
                    if (!nodes[i].is_object()) {
                        out.problems.push_back(where + ": not an object");
                        continue;
                    }
                    Reader r{nodes[i], where, out.problems};
                    r.Text("name", n.name);
                    r.Text("id", n.id);
                    // The name stands in for a missing id. As a node without a name is dropped
                    // below, no kept id is empty, which leaves "" free to mean the root.
                    if (n.id.empty()) n.id = n.name;
                    r.Text("parent", n.parent);
                    r.Vec("pivot", n.pivot, -50, 50);
                    r.Vec("rotate", n.rotate, -720, 720);
                    if (n.name.empty()) r.Problem("name", "missing");
                    if (std::any_of(out.nodes.begin(), out.nodes.end(), [&](const NodeSpec& o) { return o.id == n.id; }))
                        r.Problem("id", "'" + n.id + "' names an earlier node too");
                    // Looking only at nodes already kept rules out loops and self-parents, and
                    // lets BuildModel create objects in one pass. It also means that dropping a
                    // node drops its children: if `door` fails, `handle` with parent `door` fails
                    // next, and parts on either go on the root.
                    const bool known = n.parent.empty() || std::any_of(out.nodes.begin(), out.nodes.end(),
                                                                        [&](const NodeSpec& o) { return o.id == n.parent; });
                    if (!known) r.Problem("parent", "'" + n.parent + "' is not a node listed before it");
                    if (r.ok) out.nodes.push_back(n);
                }
            }
        }
        ReadParts(root, "parts", file, out, out.parts);
        ReadParts(root, "wheel", file, out, out.wheel);
        // Parts must name known nodes and materials.
        for (auto* list : {&out.parts, &out.wheel})
            for (size_t i = 0; i < list->size(); ++i) {
                PartSpec& p = (*list)[i];
                const std::string where = file + ": " + (list == &out.parts ? "parts" : "wheel") + "[" + std::to_string(i) + "]";
                // A wrong node or material name does not cost the part: the name is cleared, which
                // later means the root or the grey material. An empty name is accepted without a
                // message.
                if (!p.node.empty() && std::none_of(out.nodes.begin(), out.nodes.end(), [&](const NodeSpec& n) { return n.id == p.node; })) {
                    out.problems.push_back(where + ": node: '" + p.node + "' is not a node; the part goes on the root");
                    p.node.clear();
                }
                if (!p.material.empty() &&
                    std::none_of(out.materials.begin(), out.materials.end(), [&](const MaterialSpec& m) { return m.name == p.material; })) {
                    out.problems.push_back(where + ": material: '" + p.material + "' is not a material; grey is used");
                    p.material.clear();
                }
            }
        if (out.parts.empty() && out.wheel.empty()) out.problems.push_back(file + ": parts: no usable part");
    }
    for (const std::string& p : out.problems) engine::LogError("model recipe " + p);
    return out;
}

const Recipe& LoadRecipe(const std::string& name) {
    static engine::RunStatic<std::map<std::string, Recipe>> cache;
    auto& map = cache.Get();
    if (auto it = map.find(name); it != map.end()) return it->second;
    // Only names of these characters go into a path, so "../car" or "Car" is refused before any
    // file is read.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    Recipe r;
    const std::string file = "models/" + name + ".json";
    if (!plain) {
        r.problems.push_back("'" + name + "' is not a model name (lower-case letters, digits and _)");
        engine::LogError("model recipe " + r.problems.back());
    } else if (auto text = engine::ReadDataFile(file)) {
        r = ParseRecipe(*text, file);
    } else {
        r.problems.push_back(file + ": cannot be read");
    }
    // The name must be filled in, because the model builder keys its mesh cache and its material
    // ids by it.
    if (r.name.empty()) r.name = name;
    // Failed recipes are stored as well, so a bad name or file is tried once in a run. Entries of
    // a std::map stay where they are as it grows, so the reference returned holds while others are
    // loaded.
    return map.emplace(name, std::move(r)).first->second;
}

std::vector<std::string> RecipeNames() {
    std::vector<std::string> names;
    auto dir = engine::FindDataFolder("models");
    if (!dir) return names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(*dir, ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory order is unspecified, so sorting gives the same list everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace velmorin::models
