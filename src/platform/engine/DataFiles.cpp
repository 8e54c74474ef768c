/*
 * Finds and reads files under a short list of data roots. Roots gives the candidates in order of
 * priority, and the two Find functions return the first one that holds the name. ReadDataFile
 * builds on FindDataFile; failures are logged and come back as an empty optional, not as an
 * exception.
 */
#include "platform/engine/DataFiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/Console.h"

namespace engine {

namespace {
// For an executable /opt/game/bin/app the link yields /opt/game/bin/data, then /opt/game/data. If
// the link cannot be read, both are left out.
std::vector<std::filesystem::path> Roots() {
    std::vector<std::filesystem::path> roots;
    if (const char* env = std::getenv("VELMORIN_DATA_DIR"); env && *env) roots.emplace_back(env);
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        roots.push_back(exe.parent_path() / "data");
        roots.push_back(exe.parent_path().parent_path() / "data");
    }
#ifdef VELMORIN_SOURCE_DATA_DIR
    roots.emplace_back(VELMORIN_SOURCE_DATA_DIR);
#endif
    return roots;
}
}  // namespace

std::optional<std::filesystem::path> FindDataFile(std::string_view relative) {
    const std::filesystem::path rel(relative);
    // Joining an absolute path would discard the root. Normalizing first exposes hidden climbs:
    // "a/../../b" becomes "../b" and is refused, while "a/../b" becomes "b" and passes.
    if (rel.is_absolute() || rel.lexically_normal().string().starts_with("..")) {
        LogError("data file name \"" + std::string(relative) + "\" must stay inside the data folder");
        return std::nullopt;
    }
    std::string searched;
    for (const auto& root : Roots()) {
        // The error_code overload makes an inaccessible root count as a miss instead of throwing.
        std::error_code ec;
        const auto p = root / rel;
        if (std::filesystem::is_regular_file(p, ec)) return p;
        searched += (searched.empty() ? "" : ", ") + root.string();
    }
    LogError("data file \"" + std::string(relative) + "\" not found (looked in " + searched + ")");
    return std::nullopt;
}

std::optional<std::filesystem::path> FindDataFolder(std::string_view relative) {
    const std::filesystem::path rel(relative);
    if (rel.is_absolute() || rel.lexically_normal().string().starts_with("..")) {
        LogError("data folder name \"" + std::string(relative) + "\" must stay inside the data folder");
        return std::nullopt;
    }
    for (const auto& root : Roots()) {
        std::error_code ec;
        if (std::filesystem::is_directory(root / rel, ec)) return root / rel;
    }
    LogError("data folder \"" + std::string(relative) + "\" not found");
    return std::nullopt;
}

std::optional<std::string> ReadDataFile(std::string_view relative) {
    auto path = FindDataFile(relative);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        LogError("cannot read data file " + path->string());
        return std::nullopt;
    }
    // An empty file gives an empty string, which is distinct from the empty optional of a failure.
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace engine
