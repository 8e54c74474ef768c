#include "platform/engine/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/engine/Console.h"

namespace engine {

namespace {
constexpr const char* kGameFolder = "velmorin";

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Services and some launchers start us without HOME; the password database still knows it.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec);
}
}  // namespace

std::filesystem::path DefaultUserDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path dir(xdg);
        // Relative values are invalid by the XDG rules and would depend on the working folder.
        if (dir.is_absolute()) return dir / kGameFolder;
    }
    return HomeDir() / ".local" / "share" / kGameFolder;
}

bool EnsureDir(const std::filesystem::path& dir) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        LogError("cannot create folder " + dir.string() + ": " + ec.message());
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        LogError("cannot create folder " + dir.string() + ": a file of that name is in the way");
        return false;
    }
    return true;
}

}  // namespace engine
