#pragma once
// The parking-jam level table (data/levels/parking_jam.json): lot sizes, cars and obstacles per
// level, with the template count and the index play wraps to. It is read through the world kit's
// table reader as a list table (the levels in list order, no indexes): every value is checked and
// bounded; a broken level is logged as "<file>: level <n>: <field>: <problem>" (n is its place in
// the list, from 0) and replaced by a plain level that can be won.
#include <string>
#include <string_view>
#include <vector>

namespace velmorin::jam {

/// One car of a lot. (x, z) is the cell of its rear-left end; it covers `length` cells along its
/// axis: +X when `horizontal`, +Z otherwise.
struct JamCar {
    int x = 0, z = 0;
    int length = 2;
    bool horizontal = true;
};

/// A fixed obstacle (bollard, planter, kiosk) on one cell.
struct JamHurdle {
    int x = 0, z = 0;
};

struct JamLevel {
    int cols = 4, rows = 4;  // cells across (X) and deep (Z)
    float speed = 14.f;      // units per second of a car inside the lot
    std::vector<JamCar> cars;
    std::vector<JamHurdle> hurdles;
    bool fallback = false;  // replaced because the table's entry was broken
};

struct JamTable {
    int totalLevels = 0;
    int nextLevel = 0;
    std::vector<JamLevel> levels;
};

// Bounds of the table.
inline constexpr int kMinCells = 3, kMaxCells = 10;
inline constexpr int kMaxCars = 24, kMaxHurdles = 16, kMaxLevels = 200;
inline constexpr float kMinSpeed = 4.f, kMaxSpeed = 40.f;
/// Units per cell of the lot.
inline constexpr float kCellSize = 2.5f;

inline constexpr const char* kJamTableFile = "levels/parking_jam.json";

/// Parses and checks a table; `file` names it in the log lines.
JamTable ParseJamTable(std::string_view text, std::string_view file);
/// Reads the game's table; a missing or unreadable file gives one plain level (and an error line).
JamTable LoadJamTable();
/// The plain level that stands in for a broken one: two cars that drive straight out.
JamLevel PlainLevel();
/// A problem with a level's layout (overlaps, cells outside the lot, a car boxed in by obstacles on
/// both sides), as "field: problem", or empty when it is sound.
std::string CheckLayout(const JamLevel& level);

}  // namespace velmorin::jam
