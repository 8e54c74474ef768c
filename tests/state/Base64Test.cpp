/*
 * Checks the Base64 encoder and decoder against fixed pairs in both directions, then checks that
 * the decoder answers malformed text with nullopt rather than partial bytes.
 */
#include "state/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(Base64, KnownAnswersRoundTrip) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The lengths cover both kinds of padding. The zero-byte case passes its length, because a
    // std::string built from the bare literal would stop at the first NUL.
    const std::vector<Case> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},
        {std::string("\0\0\0\0", 4), "AAAAAA=="},
    };
    for (const auto& c : cases) {
        const auto bytes = Bytes(c.bytes);
        EXPECT_EQ(velmorin::Base64Encode(bytes), c.text);
        EXPECT_EQ(velmorin::Base64Decode(c.text), bytes) << c.text;
    }
}

TEST(Base64, RejectsMalformedText) {
    for (const char* text :
         {"Zg=", "Zg===", "Z===", "====", "Zg=a", "Z!==", "Zm9v\n", "Zm 9v", "Zm9-", "Zm9_", "=Zm9"})
        EXPECT_EQ(velmorin::Base64Decode(text), std::nullopt) << text;
}

}  // namespace
