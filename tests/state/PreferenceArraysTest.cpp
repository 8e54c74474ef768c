/*
 * Checks how boolean arrays are packed into bytes, turned into Base64 text and kept under a
 * preference key. Valid arrays are compared byte for byte and then read back, also across a
 * reopen. Damaged values are planted in the store as text, and each must give the elements its
 * bytes still hold, with the exact log lines expected. The remaining tests cover a missing key, a
 * key of another type, a refused write and no store at all.
 */
#include "state/PreferenceArrays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "state/Base64.h"
#include "state/StoreFixture.h"

namespace {

using velmorin::PreferenceArrays;

// Reads space-separated hex bytes until the text ends, so "02 0e" gives {2, 14} and an empty text
// gives no bytes.
std::vector<std::uint8_t> Hex(const std::string& hex) {
    std::vector<std::uint8_t> out;
    std::istringstream in(hex);
    unsigned v;
    while (in >> std::hex >> v) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Builds the stored form of hand-written bytes without going through EncodeBoolArray, so tests can
// plant values that the encoder would not produce.
std::string Text(const std::string& hex) {
    return velmorin::Base64Encode(Hex(hex));
}

class PreferenceArraysTest : public statetest::StoreFixture {};

TEST_F(PreferenceArraysTest, EncodesTheDocumentedLayout) {
    // Element 8 is the first one in the second element byte, so the bits must come out as 00 01.
    const std::vector<bool> nine8 = {false, false, false, false, false, false, false, false, true};
    struct Case {
        const char* name;
        std::vector<bool> array;
        const char* bytes;
        const char* text;
    };
    // A kind byte 02, four count bytes, then eight elements per byte with the lowest bit first:
    // true, false, true is 1 + 4 = 05. An empty array still has its five header bytes, which sets
    // it apart from an empty text.
    const std::vector<Case> cases = {
        {"empty", {}, "02 00 00 00 00", "AgAAAAA="},
        {"true false true", {true, false, true}, "02 03 00 00 00 05", "AgMAAAAF"},
        {"nine, element 8 set", nine8, "02 09 00 00 00 00 01", "AgkAAAAAAQ=="},
        {"nine, all set", std::vector<bool>(9, true), "02 09 00 00 00 ff 01", "AgkAAAD/AQ=="},
        {"fourteen, all set", std::vector<bool>(14, true), "02 0e 00 00 00 ff 3f", "Ag4AAAD/Pw=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PreferenceArrays::EncodeBoolArray(c.array), Hex(c.bytes));
        ASSERT_TRUE(PreferenceArrays::SetBoolArray("ShirtUnlocked", c.array));
        EXPECT_EQ(store->GetString("ShirtUnlocked"), c.text);
        EXPECT_EQ(PreferenceArrays::GetBoolArray("ShirtUnlocked"), c.array);
    }
    // The count is little-endian over all four bytes.
    const auto bytes = PreferenceArrays::EncodeBoolArray(std::vector<bool>(300, false));
    // 300 is 0x012c, so its low byte 2c comes first. The elements need 300 / 8 rounded up, 38
    // bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 5), Hex("02 2c 01 00 00"));
    EXPECT_EQ(bytes.size(), 5u + 38u);
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(PreferenceArraysTest, EverySizeRoundTripsAcrossRestart) {
    std::vector<std::vector<bool>> arrays;
    // Sizes 0 to 70 cross every byte boundary up to the ninth element byte, with full and partly
    // filled last bytes.
    for (int n = 0; n <= 70; ++n) {
        std::vector<bool> a(n);
        // Sets every third element and shifts the pattern with n, so an array read from a
        // neighbouring key or moved by one bit would not match.
        for (int i = 0; i < n; ++i) a[i] = (i * 7 + n) % 3 == 0;
        arrays.push_back(a);
        ASSERT_TRUE(PreferenceArrays::SetBoolArray("array" + std::to_string(n), a));
    }
    Reopen();
    for (int n = 0; n <= 70; ++n)
        EXPECT_EQ(PreferenceArrays::GetBoolArray("array" + std::to_string(n)), arrays[n]) << n;
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(PreferenceArraysTest, DamagedValuesGiveWhatTheBytesHoldAndALogLine) {
    const std::vector<bool> tft = {true, false, true};
    // Expected for a count of 14 with a single element byte ff: the eight stored elements are true
    // and the six without bits read as false.
    std::vector<bool> firstEight(14, false);
    for (int i = 0; i < 8; ++i) firstEight[i] = true;
    const std::string corrupt = "Corrupt preference file for ShirtUnlocked";
    struct Case {
        const char* name;
        std::string stored;
        std::vector<bool> expected;
        std::vector<std::string> errors;
        int warnings = 0;
    };
    // A count somewhat too large keeps its size and costs a warning, while 2147483647 is cut to
    // the 8 stored elements and logged as an error, so no huge array is built. Spare data is
    // ignored quietly: fd is 11111101, and its low three bits still read true, false, true.
    const std::vector<Case> cases = {
        {"four bytes", Text("02 00 00 00"), {}, {corrupt}},
        {"empty text", "", {}, {corrupt}},
        {"kind code Int32", Text("01 03 00 00 00 05"), {}, {"ShirtUnlocked is not a boolean array"}},
        {"kind code String", Text("03 03 00 00 00 05"), {}, {"ShirtUnlocked is not a boolean array"}},
        {"bad Base64 character", "AgMA*AAF", {}, {corrupt + ": the value is not valid Base64"}},
        {"bad Base64 length", "AgMAAAA", {}, {corrupt + ": the value is not valid Base64"}},
        {"padding inside", "AgM=AAAF", {}, {corrupt + ": the value is not valid Base64"}},
        {"negative count", Text("02 ff ff ff ff"), {}, {corrupt + ": negative element count -1"}},
        {"count beyond the stored bits", Text("02 0e 00 00 00 ff"), firstEight, {}, 1},
        {"absurd count",
         Text("02 ff ff ff 7f ff"),
         std::vector<bool>(8, true),
         {corrupt +
          ": element count 2147483647 is far beyond the stored 8; reading only the stored elements"}},
        {"unused high bits set", Text("02 03 00 00 00 fd"), tft, {}},
        {"bytes after the elements", Text("02 03 00 00 00 05 ff ff"), tft, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison below is with the whole list of error lines, so lines from the previous
        // case must be gone.
        log.Clear();
        ASSERT_TRUE(store->SetString("ShirtUnlocked", c.stored));
        EXPECT_EQ(PreferenceArrays::GetBoolArray("ShirtUnlocked"), c.expected);
        EXPECT_EQ(log.ErrorLines(), c.errors);
        EXPECT_EQ(log.Warnings("ShirtUnlocked"), c.warnings);
    }
}

TEST_F(PreferenceArraysTest, MissingKeyIsEmptyAndQuiet) {
    EXPECT_TRUE(PreferenceArrays::GetBoolArray("PantUnlocked").empty());
    // Stricter than counting errors: a key that was never written must not log a line of any
    // level.
    EXPECT_TRUE(log.console().Lines().empty()) << log.All();
}

TEST_F(PreferenceArraysTest, KeyHoldingANumberIsEmptyAndLogged) {
    store->SetInt("CapUnlocked", 5);
    EXPECT_TRUE(PreferenceArrays::GetBoolArray("CapUnlocked").empty());
    EXPECT_EQ(log.Errors("CapUnlocked"), 1) << log.All();
}

TEST_F(PreferenceArraysTest, RefusedWriteReturnsFalseAndKeepsTheArrayForTheRun) {
    store->SimulateWriteFailure(true);
    const std::vector<bool> array = {true, true, false};
    EXPECT_FALSE(PreferenceArrays::SetBoolArray("GlassesUnlocked", array));
    EXPECT_EQ(PreferenceArrays::GetBoolArray("GlassesUnlocked"), array);
    // Writes have to work again before the reopen, because closing the old store is what finally
    // saves the array.
    store->SimulateWriteFailure(false);
    Reopen();  // saved at close
    EXPECT_EQ(PreferenceArrays::GetBoolArray("GlassesUnlocked"), array);
}

TEST_F(PreferenceArraysTest, WithoutAStoreNothingCrashes) {
    engine::PrefStore::SetCurrent(nullptr);
    EXPECT_FALSE(PreferenceArrays::SetBoolArray("ShirtUnlocked", {true}));
    EXPECT_TRUE(PreferenceArrays::GetBoolArray("ShirtUnlocked").empty());
    // One line from the refused write and one from the read.
    EXPECT_EQ(log.Errors("ShirtUnlocked"), 2) << log.All();
}

}  // namespace
