#pragma once
// Where the game keeps its files on the desktop.
#include <filesystem>

namespace engine {

/// The folder for the player's saved data: $XDG_DATA_HOME/velmorin when that is set to an absolute
/// path, else $HOME/.local/share/velmorin. The folder is not created here.
std::filesystem::path DefaultUserDataDir();

/// Creates the folder and its parents when missing. False (and an error line) when it cannot be
/// created or the path exists as something other than a folder.
bool EnsureDir(const std::filesystem::path& dir);

}  // namespace engine
