#pragma once
// Reading what is left of a damaged preference store. SQLite stops at the first damaged page it
// meets, so besides asking SQLite for every row it can still give, this reads the file's pages
// itself: every table leaf page of the main file and of the last committed frames of its WAL is
// decoded cell by cell, and every cell that holds a row of our table (key text, kind, value) is
// kept. A page of rubbish yields nothing; it never stops the pages after it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::salvage {

using Value = std::variant<std::int32_t, float, std::string>;

/// The value of one stored row from its kind column and its value column (an integer column, or
/// text / blob bytes) into `out`; false when the pair is not a value of ours. Loading a store uses
/// it too.
bool DecodeValue(std::int64_t kind, bool isInteger, std::int64_t number, std::string_view bytes, Value& out);

struct Row {
    std::string key;
    Value value;
    /// Which copy is newer when a key turns up more than once: WAL frame number (0 for the main
    /// file), then the row id.
    std::int64_t frame = 0;
    std::int64_t rowid = 0;
};

/// One SQLite record (header and body) as a row of our table; nullopt when it is not one.
std::optional<Row> DecodeRecord(std::span<const std::uint8_t> record, std::int64_t rowid);

/// Every row found in the table leaf pages of a database image and its WAL (either may be empty
/// or damaged anywhere). Each key appears once, its newest copy.
std::vector<Row> ScanImage(std::string_view database, std::string_view wal);

}  // namespace engine::salvage
