// PNG files through libpng: pictures come back as they went in, files made elsewhere read as their
// pixels, and broken files, odd pictures and unwritable places are refused with a reason.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "harness/Harness.h"
#include "platform/desktop/Png.h"

namespace {

// Copies the whole range, zero bytes included. The pictures below hold zero bytes too, which is
// why each is given an explicit length: a string_view made from the bare literal would end at the
// first zero.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Made outside the game (zlib and the format's chunk rules, by hand): a 2x1 RGB picture, red then
// blue; a 1x1 grey picture with alpha; and a 100000x1 picture with no pixel data.
const std::string_view kRedBlue(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\x00\x04\xff\x01\x07\x00\x01\xff\xe2\x23"
    "\x9e\x59\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    71);
const std::string_view kGreyAlpha(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x04\x00\x00"
    "\x00\xb5\x1c\x0c\x02\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\x68\x70\x00\x00\x01\x43\x00\xc1\x5f\xd4\x95\x0d"
    "\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    69);
const std::string_view kHugeHeader(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x01\x86\xa0\x00\x00\x00\x01\x08\x02\x00\x00"
    "\x00\xd2\x1c\x81\x82\x00\x00\x00\x00\x49\x44\x41\x54\x35\xaf\x06\x1e\x00\x00\x00\x00\x49\x45\x4e\x44\xae"
    "\x42\x60\x82",
    57);

// Encodes and decodes each picture in memory, with no file involved. The sizes include a single
// pixel and widths such as 37 and 13 rows, so row lengths that are not round numbers are covered
// as well as a full frame.
TEST(Png, PicturesComeBackAsTheyWentIn) {
    struct Case {
        const char* name;
        int w, h, channels;
        int kind;  // 0 noise, 1 flat, 2 gradient with repeats
    };
    const Case cases[] = {{"1x1 rgb", 1, 1, 3, 0},   {"odd noise rgba", 37, 13, 4, 0}, {"flat frame", 640, 360, 3, 1},
                          {"gradient", 300, 200, 3, 2}, {"wide noise rgb", 500, 3, 3, 0}};
    // A fixed seed gives the same noise on every run, so a failing picture can be reproduced.
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        desktop::Image img;
        img.width = c.w;
        img.height = c.h;
        img.channels = c.channels;
        // The cast comes first so that the whole product is worked out in size_t and not in int.
        img.pixels.resize(static_cast<size_t>(c.w) * c.h * c.channels);
        for (size_t i = 0; i < img.pixels.size(); ++i) {
            // The bytes are interleaved, so i / channels is the pixel and i % channels the channel
            // within it.
            const size_t px = i / c.channels;
            // In the 300 wide gradient, byte 1000 is channel 1 of pixel 333, at x 33 and y 1: 33 /
            // 3 + 1 % 7 + 1 = 13. The largest value there is 99 + 6 + 2 = 107, so the cast to a
            // byte loses nothing.
            img.pixels[i] = c.kind == 0   ? static_cast<uint8_t>(rng())
                            : c.kind == 1 ? static_cast<uint8_t>(40 + i % c.channels)
                                          : static_cast<uint8_t>((px % c.w) / 3 + (px / c.w) % 7 + i % c.channels);
        }
        // Noise with alpha: a transparent pixel's colour must survive too (no premultiplying).
        if (c.channels == 4) img.pixels[3] = 0;
        std::string error;
        const std::vector<uint8_t> png = desktop::EncodePng(img, &error);
        ASSERT_FALSE(png.empty()) << c.name << ": " << error;
        const desktop::Image back = desktop::DecodePng(png, &error);
        EXPECT_EQ(back.width, c.w) << c.name;
        EXPECT_EQ(back.height, c.h) << c.name;
        EXPECT_EQ(back.channels, c.channels) << c.name;
        EXPECT_TRUE(back.pixels == img.pixels) << c.name;
        // The raw frame is 640 * 360 * 3 = 691200 bytes, so staying below 8000 means shrinking it
        // more than 86 times.
        if (c.kind == 1) { EXPECT_LT(png.size(), 8000u) << "a flat 640x360 frame (690 kB of pixels) compresses a hundredfold"; }
    }
}

// A round trip cannot reveal a mistake that the encoder and decoder share, such as red and blue
// swapped in both. Pictures with pixels known beforehand can.
TEST(Png, FilesMadeElsewhereReadAsTheirPixels) {
    std::string error;
    const desktop::Image rb = desktop::DecodePng(Bytes(kRedBlue), &error);
    ASSERT_FALSE(rb.empty()) << error;
    EXPECT_EQ(rb.width, 2);
    EXPECT_EQ(rb.height, 1);
    EXPECT_EQ(rb.channels, 3);
    EXPECT_EQ(rb.pixels, (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));

    const desktop::Image ga = desktop::DecodePng(Bytes(kGreyAlpha), &error);
    ASSERT_FALSE(ga.empty()) << error;
    EXPECT_EQ(ga.channels, 4) << "grey with alpha is read as RGBA";
    // The grey value is repeated in red, green and blue, and the alpha of 64 comes last,
    // unchanged.
    EXPECT_EQ(ga.pixels, (std::vector<uint8_t>{128, 128, 128, 64}));
}

TEST(Png, BrokenFilesAreRefusedWithAReason) {
    std::vector<uint8_t> badCrc = Bytes(kRedBlue);
    // The signature takes 8 bytes and the header chunk's length, type and data 4 + 4 + 13, so its
    // checksum fills bytes 29 to 32. Flipping every bit of one of them guarantees a mismatch while
    // the header's own fields stay valid.
    badCrc[30] ^= 0xFF;  // inside the header chunk's checksum
    std::vector<uint8_t> truncated = Bytes(kRedBlue);
    // The header chunk ends at byte 33 and the next chunk's length and type at 41, so 4 bytes of
    // compressed pixel data remain.
    truncated.resize(45);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {{"empty", {}, "libpng"},
                 {"not a png", Bytes("GIF89a and then some more bytes"), "libpng"},
                 {"header checksum", badCrc, "libpng"},
                 {"cut off in the pixels", truncated, "libpng"},
                 {"larger than the limit", Bytes(kHugeHeader), "more than 16384 a side"}};
    for (const auto& c : cases) {
        // A fresh string for each case, so a reason left by an earlier case cannot satisfy the
        // check below.
        std::string error;
        const desktop::Image img = desktop::DecodePng(c.bytes, &error);
        EXPECT_TRUE(img.empty()) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

TEST(Png, WritesFilesAndReportsFailures) {
    harness::Harness h;
    desktop::Image img;
    img.width = 4;
    img.height = 2;
    img.channels = 3;
    // Exactly 4 * 2 * 3 bytes, all equal. The refusals further down each spoil one property of a
    // copy of this picture.
    img.pixels.assign(24, 200);
    const auto path = h.dataDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(desktop::WritePng(path, img, &error)) << error;
    EXPECT_TRUE(desktop::ReadPng(path, &error).pixels == img.pixels) << error;

    EXPECT_FALSE(desktop::WritePng(h.dataDir() / "no-such-folder" / "shot.png", img, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_TRUE(desktop::ReadPng(h.dataDir() / "no-such-folder" / "shot.png", &error).empty());
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    EXPECT_FALSE(desktop::WritePng(path, desktop::Image{}, &error)) << "an empty picture is refused";
    desktop::Image twoChannels = img;
    // The 24 bytes are more than the 16 that two channels need, so the channel count is the sole
    // ground for refusal.
    twoChannels.channels = 2;
    EXPECT_FALSE(desktop::WritePng(path, twoChannels, &error));
    EXPECT_NE(error.find("3 or 4 channels"), std::string::npos) << error;
    desktop::Image short_ = img;
    short_.pixels.resize(10);
    EXPECT_FALSE(desktop::WritePng(path, short_, &error));
    EXPECT_NE(error.find("fewer pixel bytes"), std::string::npos) << error;

    // Halving 4x2 gives 2x1, and blocks of equal bytes must keep their value of 200.
    const desktop::Image half = desktop::Downscale(img, 2);
    EXPECT_EQ(half.width, 2);
    EXPECT_EQ(half.height, 1);
    EXPECT_EQ(half.pixels[0], 200);
}

}  // namespace
