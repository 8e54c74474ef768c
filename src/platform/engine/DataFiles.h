#pragma once
// Where the game's data files (level tables, settings) are found: $VELMORIN_DATA_DIR when set, the
// data/ folder beside the executable's folder (an installed or built game), or the source tree's
// data/ folder (development builds and tests).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The full path of a data file given relative to data/, or nothing (with an error line naming the
/// places searched) when it is in none of them.
std::optional<std::filesystem::path> FindDataFile(std::string_view relative);
/// The first of the places above that has the folder `relative` (given relative to data/).
std::optional<std::filesystem::path> FindDataFolder(std::string_view relative);
/// Reads a whole data file; nothing (with an error line) when it is missing or unreadable.
std::optional<std::string> ReadDataFile(std::string_view relative);

}  // namespace engine
