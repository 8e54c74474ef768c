#include "platform/engine/DataFiles.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/Console.h"
#include "platform/engine/Statics.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Each problem is told once per run: every reader of data asks again.
RunStatic<bool> toldMissing{false};
RunStatic<bool> toldBadEnv{false};

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path Executable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

// True when `path` lies inside `dir` (both made absolute and normal first).
bool Inside(const fs::path& path, const fs::path& dir) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(dir, ec);
    if (ec || d.empty()) return false;
    auto pi = p.begin();
    for (auto di = d.begin(); di != d.end(); ++di, ++pi) {
        if (di->empty()) continue;  // the trailing "" of a path that ends in a separator
        if (pi == p.end() || *pi != *di) return false;
    }
    return true;
}

// A data folder holds the level tables. Telling it by that, not by the name alone, passes over a
// folder of the same name that holds something else: installed to ~/.local, share/velmorin is also
// where the player's saves go.
bool IsDataFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "levels", ec);
}

}  // namespace

std::vector<fs::path> DataDirCandidates() {
    std::vector<fs::path> out;
    auto add = [&out](const fs::path& p) {
        if (p.empty()) return;
        const fs::path n = p.lexically_normal();
        for (const auto& have : out)
            if (have == n) return;
        out.push_back(n);
    };
    if (const std::string env = Env("VELMORIN_DATA_DIR"); !env.empty()) add(env);
    const fs::path exe = Executable();
    const fs::path bin = exe.parent_path();
    if (!exe.empty()) add(bin / "data");
#ifdef VELMORIN_DATA_FROM_BIN
    if (!exe.empty()) add(bin / VELMORIN_DATA_FROM_BIN);
#endif
#ifdef VELMORIN_INSTALL_DATA_DIR
    add(VELMORIN_INSTALL_DATA_DIR);
#endif
    // The XDG base directory rules: relative entries are ignored, and an unset or empty list means
    // /usr/local/share:/usr/share.
    std::string xdg = Env("XDG_DATA_DIRS");
    if (xdg.empty()) xdg = "/usr/local/share:/usr/share";
    for (size_t start = 0; start <= xdg.size();) {
        size_t end = xdg.find(':', start);
        if (end == std::string::npos) end = xdg.size();
        const fs::path entry = xdg.substr(start, end - start);
        if (entry.is_absolute()) add(entry / "velmorin");
        start = end + 1;
    }
#if defined(VELMORIN_SOURCE_DATA_DIR) && defined(VELMORIN_BUILD_DIR)
    if (!exe.empty() && Inside(exe, VELMORIN_BUILD_DIR)) add(VELMORIN_SOURCE_DATA_DIR);
#endif
    return out;
}

std::optional<fs::path> DataDir() {
    const std::vector<fs::path> candidates = DataDirCandidates();
    const std::string env = Env("VELMORIN_DATA_DIR");
    std::string looked;
    for (const auto& dir : candidates) {
        if (IsDataFolder(dir)) return dir;
        if (!env.empty() && dir == fs::path(env).lexically_normal() && !toldBadEnv) {
            toldBadEnv = true;
            LogError("VELMORIN_DATA_DIR is set to \"" + env +
                     "\", which is not a game data folder (it has no levels/ folder); looking elsewhere");
        }
        looked += (looked.empty() ? "" : ", ") + dir.string();
    }
    if (!toldMissing) {
        toldMissing = true;
        LogError("no game data folder (one with a levels/ folder) was found; looked in " + looked +
                 ". Set VELMORIN_DATA_DIR to the data folder. The game goes on with its built-in defaults");
    }
    return std::nullopt;
}

namespace {
// The path of `relative` in the data folder when it is there as a file or a folder (`what`); else
// nothing, with an error line.
std::optional<fs::path> InDataFolder(std::string_view relative, bool folder) {
    const char* what = folder ? "data folder" : "data file";
    const fs::path rel(relative);
    const std::string normal = rel.lexically_normal().string();
    if (rel.empty() || rel.is_absolute() || normal == ".." || normal.starts_with("../")) {
        LogError(std::string(what) + " name \"" + std::string(relative) + "\" must stay inside the data folder");
        return std::nullopt;
    }
    const std::optional<fs::path> dir = DataDir();
    if (!dir) return std::nullopt;  // DataDir has said where it looked
    std::error_code ec;
    const fs::path p = *dir / rel.lexically_normal();
    if (folder ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec)) return p;
    LogError(std::string(what) + " \"" + std::string(relative) + "\" is not in the data folder " + dir->string());
    return std::nullopt;
}
}  // namespace

std::optional<fs::path> FindDataFile(std::string_view relative) { return InDataFolder(relative, false); }

std::optional<fs::path> FindDataFolder(std::string_view relative) { return InDataFolder(relative, true); }

std::optional<std::string> ReadDataFile(std::string_view relative) {
    auto path = FindDataFile(relative);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        LogError("cannot read data file " + path->string());
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace engine
