#pragma once
// The game's data folder (level tables, settings), found in one place for every reader. It is the
// first of these that holds a levels/ folder:
//   1. $VELMORIN_DATA_DIR;
//   2. data/ beside the executable (a build folder links it to the source tree's data/);
//   3. the installed data folder: share/velmorin of the prefix the executable sits in, then of the
//      prefix the game was built for;
//   4. velmorin/ in each folder of $XDG_DATA_DIRS (by default /usr/local/share and /usr/share);
//   5. the source tree's data/, only for an executable that runs from its build folder, so an
//      installed game never reads the source tree.
// When none is found, one error line per run names every place looked in; readers then get nothing
// and fall back on their built-in defaults.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Every place the data folder is looked for, in order, without repeats.
std::vector<std::filesystem::path> DataDirCandidates();
/// The data folder of this run, or nothing (with the one error line) when there is none.
std::optional<std::filesystem::path> DataDir();

/// The full path of a data file given relative to the data folder, or nothing, with an error line,
/// when it is not there or the name would leave the folder.
std::optional<std::filesystem::path> FindDataFile(std::string_view relative);
/// The same for a folder inside the data folder (the model recipes).
std::optional<std::filesystem::path> FindDataFolder(std::string_view relative);
/// Reads a whole data file; nothing (with an error line) when it is missing or unreadable.
std::optional<std::string> ReadDataFile(std::string_view relative);

}  // namespace engine
