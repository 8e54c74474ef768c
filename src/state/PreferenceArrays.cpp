/*
 * Packs bool arrays into text for the preference store and unpacks them again. Writing goes
 * through EncodeBoolArray and Base64, reading back through DecodeBoolArray, and the overloads
 * without a store forward to the current one. Failed reads come back as an empty vector, so a
 * caller cannot tell them from a missing key or an array saved empty; only the log shows the
 * difference.
 */
#include "state/PreferenceArrays.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Console.h"
#include "platform/engine/PrefStore.h"
#include "state/Base64.h"

namespace velmorin {

namespace {
constexpr std::size_t kHeaderSize = 5;

std::string CorruptLine(std::string_view key) {
    return "Corrupt preference file for " + std::string(key);
}
}  // namespace

std::vector<std::uint8_t> PreferenceArrays::EncodeBoolArray(const std::vector<bool>& boolArray) {
    const std::size_t n = boolArray.size();
    // The bit count rounds up to whole bytes: 14 elements give (14 + 7) / 8 = 2, so 7 bytes with
    // the header.
    std::vector<std::uint8_t> bytes(kHeaderSize + (n + 7) / 8, 0);
    bytes[0] = static_cast<std::uint8_t>(ArrayKind::Bool);
    for (std::size_t i = 0; i < n; ++i)
        if (boolArray[i]) bytes[kHeaderSize + i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    // Little-endian whatever the machine's own order.
    const auto count = static_cast<std::uint32_t>(n);
    for (int b = 0; b < 4; ++b) bytes[1 + b] = static_cast<std::uint8_t>(count >> (8 * b));
    return bytes;
}

std::vector<bool> PreferenceArrays::DecodeBoolArray(std::string_view key, std::string_view text) {
    auto decoded = Base64Decode(text);
    if (!decoded) {
        engine::LogError(CorruptLine(key) + ": the value is not valid Base64");
        return {};
    }
    const std::vector<std::uint8_t>& bytes = *decoded;
    // Checked before any header byte is read; it also keeps the unsigned subtraction for bitsHeld
    // from wrapping.
    if (bytes.size() < kHeaderSize) {
        engine::LogError(CorruptLine(key));
        return {};
    }
    if (bytes[0] != static_cast<std::uint8_t>(ArrayKind::Bool)) {
        engine::LogError(std::string(key) + " is not a boolean array");
        return {};
    }
    std::uint32_t raw = 0;
    for (int b = 0; b < 4; ++b) raw |= std::uint32_t{bytes[1 + b]} << (8 * b);
    const auto n = static_cast<std::int32_t>(raw);
    // Must be refused before the cast to size_t, which would turn a negative count into an
    // enormous one.
    if (n < 0) {
        engine::LogError(CorruptLine(key) + ": negative element count " + std::to_string(n));
        return {};
    }

    // Counts whole bytes, so it may exceed the element count: 14 elements sit in 16 bits, and the
    // two spare ones are ignored.
    const std::size_t bitsHeld = (bytes.size() - kHeaderSize) * 8;
    std::size_t count = static_cast<std::size_t>(n);
    if (count > bitsHeld) {
        // A count of 20 over two stored bytes still gives 20 elements, with 16 to 19 false.
        if (n <= kMaxPaddedElements) {
            engine::LogWarning(CorruptLine(key) + ": it holds " + std::to_string(bitsHeld) + " of " +
                               std::to_string(n) + " elements; the rest read false");
        } else {
            engine::LogError(CorruptLine(key) + ": element count " + std::to_string(n) +
                             " is far beyond the stored " + std::to_string(bitsHeld) +
                             "; reading only the stored elements");
            // Without this cut, a damaged count near two billion would size the result vector.
            count = bitsHeld;
        }
    }

    std::vector<bool> result(count, false);
    const std::size_t stored = std::min(count, bitsHeld);
    for (std::size_t i = 0; i < stored; ++i) result[i] = (bytes[kHeaderSize + i / 8] >> (i % 8)) & 1u;
    return result;
}

bool PreferenceArrays::SetBoolArray(engine::PrefStore& store, std::string_view key,
                                    const std::vector<bool>& boolArray) {
    // The count is read back as a signed 32-bit number, so a longer array would decode as
    // negative.
    if (boolArray.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        engine::LogError("bool array for " + std::string(key) + " is too long to store");
        return false;
    }
    return store.SetString(key, Base64Encode(EncodeBoolArray(boolArray)));
}

std::vector<bool> PreferenceArrays::GetBoolArray(const engine::PrefStore& store, std::string_view key) {
    // A key not yet saved is an ordinary case and is not logged, unlike a value of the wrong kind.
    if (!store.HasKey(key)) return {};
    if (store.KindOf(key) != engine::PrefKind::Text) {
        engine::LogError(CorruptLine(key) + ": the value is not a text");
        return {};
    }
    return DecodeBoolArray(key, store.GetString(key));
}

bool PreferenceArrays::SetBoolArray(std::string_view key, const std::vector<bool>& boolArray) {
    engine::PrefStore* store = engine::PrefStore::Current();
    if (!store) {
        engine::LogError("no preference store is open: cannot write \"" + std::string(key) + "\"");
        return false;
    }
    return SetBoolArray(*store, key, boolArray);
}

std::vector<bool> PreferenceArrays::GetBoolArray(std::string_view key) {
    engine::PrefStore* store = engine::PrefStore::Current();
    if (!store) {
        engine::LogError("no preference store is open: cannot read \"" + std::string(key) + "\"");
        return {};
    }
    return GetBoolArray(*store, key);
}

}  // namespace velmorin
