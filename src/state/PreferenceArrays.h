#pragma once
// Bool arrays kept in the preference store as one Base64 text value.
//
// Layout of the decoded bytes: byte 0 is the array kind (2 for bool), bytes 1-4 the element count
// as a little-endian signed 32-bit integer, then the elements as bits, element i in bit (i % 8) of
// byte 5 + i / 8, unused high bits 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PrefStore;
}

namespace velmorin {

/// Kind codes of the array encoding; only Bool is stored by the game.
enum class ArrayKind : std::uint8_t {
    Float = 0,
    Int32 = 1,
    Bool = 2,
    String = 3,
    Vector2 = 4,
    Vector3 = 5,
    Quaternion = 6,
    Color = 7,
};

class PreferenceArrays {
public:
    PreferenceArrays() = delete;

    /// Encodes and writes the array to the current store. False when the store could not save it
    /// (or there is no store).
    static bool SetBoolArray(std::string_view key, const std::vector<bool>& boolArray);
    /// Reads the array from the current store. Empty when the key is missing; damaged values are
    /// logged and read as empty.
    static std::vector<bool> GetBoolArray(std::string_view key);

    // The same on a given store (used before the engine has made a store current).
    static bool SetBoolArray(engine::PrefStore& store, std::string_view key,
                             const std::vector<bool>& boolArray);
    static std::vector<bool> GetBoolArray(const engine::PrefStore& store, std::string_view key);

    /// The raw bytes of an encoded bool array (before Base64).
    static std::vector<std::uint8_t> EncodeBoolArray(const std::vector<bool>& boolArray);
    /// Decodes a stored text; errors are logged naming `key`.
    static std::vector<bool> DecodeBoolArray(std::string_view key, std::string_view text);

    /// A count larger than the stored bits is still honoured (missing elements read false) up to
    /// this many elements; beyond it the count cannot be genuine and only the stored bits are read.
    static constexpr std::int32_t kMaxPaddedElements = 1 << 16;
};

}  // namespace velmorin
