/*
 * Turns raw SQLite bytes into rows without using the library. ScanImage walks the main file page
 * by page, then the committed WAL frames, and hands each page to ScanLeaf. That follows the cell
 * pointers and passes each payload to DecodeRecord, which splits it into key, kind and value and
 * lets DecodeValue check the pair. All pages feed one map keyed by the row's key, where the newest
 * copy wins. Lengths and offsets read from the bytes are checked before use, and a cell that fails
 * to decode is skipped.
 */
#include "platform/engine/PrefStoreSalvage.h"

#include <bit>
#include <limits>
#include <unordered_map>

namespace engine::salvage {

namespace {

constexpr std::size_t kMaxKeyBytes = 4096;
constexpr std::uint8_t kTableLeaf = 0x0D;

std::uint32_t Be16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] << 8 | p[1]); }
std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// SQLite's variable-length integer: up to nine bytes, big-endian, seven bits a byte (eight in the
// ninth). False when the bytes run out first.
bool Varint(std::span<const std::uint8_t> in, std::size_t& pos, std::uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (pos >= in.size()) return false;
        const std::uint8_t b = in[pos++];
        if (i == 8) {
            out = (out << 8) | b;
            return true;
        }
        out = (out << 7) | (b & 0x7f);
        if (!(b & 0x80)) return true;
    }
    return true;
}

// Bytes of a column of this serial type; -1 for the reserved types.
std::int64_t SerialSize(std::uint64_t type) {
    static constexpr std::int64_t kFixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
    if (type < 12) return kFixed[type];
    return static_cast<std::int64_t>((type - 12) / 2);
}

// Big-endian two's complement of 0 to 8 bytes. Starting from all ones keeps the sign: the single
// byte 0xFE reads as -2, not 254.
std::int64_t ReadInt(const std::uint8_t* p, std::int64_t size) {
    std::uint64_t v = (size > 0 && (p[0] & 0x80)) ? ~std::uint64_t{0} : 0;  // sign-extend
    for (std::int64_t i = 0; i < size; ++i) v = (v << 8) | p[i];
    return static_cast<std::int64_t>(v);
}

// One column as a view into the record's bytes, so it must not outlive them. Types 8 and 9 stand
// for the constants 0 and 1 and take no body bytes; type 7 is a floating-point number, which no
// column of ours uses.
struct Column {
    std::uint64_t type = 0;
    const std::uint8_t* data = nullptr;
    std::int64_t size = 0;
    bool IsInteger() const { return type >= 1 && type <= 9 && type != 7; }
    std::int64_t Integer() const { return type == 8 ? 0 : type == 9 ? 1 : ReadInt(data, size); }
    bool IsBytes() const { return type >= 12; }
    std::string_view Bytes() const {
        return {reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)};
    }
};

// Rows of one table leaf page (`header` is where its b-tree header starts: 100 on page 1).
void ScanLeaf(std::span<const std::uint8_t> page, std::size_t header, std::int64_t frame,
              std::unordered_map<std::string, Row>& rows) {
    if (page.size() < header + 8 || page[header] != kTableLeaf) return;
    const std::uint32_t cells = Be16(&page[header + 3]);
    const std::size_t usable = page.size();
    // Larger payloads spill onto overflow pages, which a damaged file may not have; ours are small.
    const std::size_t maxLocal = usable - 35;
    for (std::uint32_t c = 0; c < cells; ++c) {
        const std::size_t slot = header + 8 + 2 * static_cast<std::size_t>(c);
        // The cell count comes from the page and may be rubbish. Slots only move upwards, so once
        // one lies past the end the rest do too.
        if (slot + 2 > page.size()) return;
        std::size_t pos = Be16(&page[slot]);
        std::uint64_t payload = 0, rowid = 0;
        if (pos >= page.size() || !Varint(page, pos, payload) || !Varint(page, pos, rowid)) continue;
        // Testing payload against maxLocal first keeps pos + payload from wrapping around on a
        // huge length.
        if (payload > maxLocal || pos + payload > page.size()) continue;
        auto row = DecodeRecord(page.subspan(pos, payload), static_cast<std::int64_t>(rowid));
        if (!row) continue;
        row->frame = frame;
        // try_emplace gets a copy, so *row is still whole for the comparison and the move below. A
        // copy from frame 3 with row id 2 beats one from the main file (frame 0) with row id 9;
        // row ids decide only within the same frame.
        auto [it, added] = rows.try_emplace(row->key, *row);
        if (!added && (row->frame > it->second.frame ||
                       (row->frame == it->second.frame && row->rowid > it->second.rowid)))
            it->second = std::move(*row);
    }
}

// Returns 0 for a size SQLite does not allow. The main header's field has 16 bits and cannot hold
// 65536, so 1 stands for it.
std::size_t PageSizeOf(std::uint32_t field) {
    const std::size_t size = field == 1 ? 65536 : field;
    return size >= 512 && size <= 65536 && std::has_single_bit(size) ? size : 0;
}

}  // namespace

// The kinds are PrefKind's numbers as stored in the file. On false, out is left untouched.
bool DecodeValue(std::int64_t kind, bool isInteger, std::int64_t number, std::string_view bytes, Value& out) {
    switch (kind) {
        case 0:
            if (!isInteger || number < std::numeric_limits<std::int32_t>::min() ||
                number > std::numeric_limits<std::int32_t>::max())
                return false;
            out.emplace<std::int32_t>(static_cast<std::int32_t>(number));
            return true;
        case 1:
            // The float's bit pattern, so that every float comes back exactly.
            if (!isInteger || number < 0 || number > std::numeric_limits<std::uint32_t>::max()) return false;
            out.emplace<float>(std::bit_cast<float>(static_cast<std::uint32_t>(number)));
            return true;
        case 2:
            if (isInteger) return false;
            out.emplace<std::string>(bytes);
            return true;
        default: return false;
    }
}

// The header holds its own length and then the column types; the bodies follow in the same order.
// The record 04 11 08 01 61 62 05 has a 4-byte header with types 17, 8 and 1, so it reads as key
// "ab", kind 0 and value 5.
std::optional<Row> DecodeRecord(std::span<const std::uint8_t> record, std::int64_t rowid) {
    std::size_t pos = 0;
    std::uint64_t headerSize = 0;
    if (!Varint(record, pos, headerSize) || headerSize < pos || headerSize > record.size()) return std::nullopt;
    Column cols[3];
    int count = 0;
    std::size_t body = headerSize;
    // Our three columns come first; a later version may add more after them.
    while (pos < headerSize && count < 3) {
        std::uint64_t type = 0;
        if (!Varint(record.first(headerSize), pos, type)) return std::nullopt;
        const std::int64_t size = SerialSize(type);
        // body never exceeds record.size(), so the subtraction cannot wrap, whereas adding a huge
        // size to body could.
        if (size < 0 || static_cast<std::uint64_t>(size) > record.size() - body) return std::nullopt;
        cols[count++] = {type, record.data() + body, size};
        body += static_cast<std::size_t>(size);
    }
    if (count < 3) return std::nullopt;
    const Column& key = cols[0];
    if (key.type < 13 || key.type % 2 == 0 || key.size == 0 || static_cast<std::size_t>(key.size) > kMaxKeyBytes)
        return std::nullopt;  // the key is always text
    if (!cols[1].IsInteger()) return std::nullopt;
    const Column& v = cols[2];
    if (!v.IsInteger() && !v.IsBytes()) return std::nullopt;
    Row row;
    if (!DecodeValue(cols[1].Integer(), v.IsInteger(), v.IsInteger() ? v.Integer() : 0,
                     v.IsBytes() ? v.Bytes() : std::string_view{}, row.value))
        return std::nullopt;
    row.key.assign(key.Bytes());
    row.rowid = rowid;
    return row;
}

std::vector<Row> ScanImage(std::string_view database, std::string_view wal) {
    std::unordered_map<std::string, Row> rows;
    const auto bytes = [](std::string_view s) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    const auto db = bytes(database);
    // The header's page size, or the usual one when the header is gone.
    const bool header = database.size() >= 100 && database.substr(0, 16) == std::string_view("SQLite format 3\0", 16);
    std::size_t pageSize = header ? PageSizeOf(Be16(&db[16])) : 0;
    std::size_t reserved = header ? db[20] : 0;
    if (pageSize == 0) pageSize = 4096;
    // Each page may end in reserved bytes that hold no cells. A count of half a page or more is
    // taken as damage and ignored.
    if (reserved >= pageSize / 2) reserved = 0;
    // A tail shorter than 512 bytes, the smallest page size, is not scanned. Page 1 has the
    // 100-byte file header in front of its b-tree header.
    for (std::size_t off = 0; off + 512 <= db.size(); off += pageSize) {
        const std::size_t len = std::min(pageSize, db.size() - off);
        if (len > reserved) ScanLeaf(db.subspan(off, len - reserved), off == 0 ? 100 : 0, 0, rows);
    }

    const auto w = bytes(wal);
    if (w.size() >= 32) {
        const std::uint32_t magic = Be32(&w[0]);
        const std::size_t walPage = PageSizeOf(Be32(&w[8]));
        if ((magic == 0x377f0682 || magic == 0x377f0683) && walPage != 0) {
            const std::uint32_t salt1 = Be32(&w[16]), salt2 = Be32(&w[20]);
            const std::size_t frameSize = 24 + walPage;
            // Frames after the last commit belong to a transaction that never finished.
            std::size_t lastCommit = 0;
            for (std::size_t f = 0, off = 32; off + frameSize <= w.size(); ++f, off += frameSize) {
                // Each frame repeats the salts of the WAL header. Other salts mark frames left
                // over from before the WAL was restarted, so the scan ends there.
                if (Be32(&w[off + 8]) != salt1 || Be32(&w[off + 12]) != salt2) break;
                // This field is nonzero only on the frame that ends a transaction. With commits on
                // the second and fifth of seven frames, lastCommit is 5 and the last two are left
                // out.
                if (Be32(&w[off + 4]) != 0) lastCommit = f + 1;
            }
            for (std::size_t f = 0, off = 32; f < lastCommit; ++f, off += frameSize) {
                const std::uint32_t pageNo = Be32(&w[off]);
                // Frames are numbered from 1 so that each one outranks the main file's 0.
                ScanLeaf(w.subspan(off + 24, walPage), pageNo == 1 ? 100 : 0, static_cast<std::int64_t>(f) + 1, rows);
            }
        }
    }
    std::vector<Row> out;
    out.reserve(rows.size());
    // The rows come out in the map's order, which is unspecified.
    for (auto& [key, row] : rows) out.push_back(std::move(row));
    return out;
}

}  // namespace engine::salvage
