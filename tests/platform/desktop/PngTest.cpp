// The screenshot writer: files decode back to the same pixels (checked with an independent inflater
// for the block types the writer emits), checksums match their published values, and flat pictures
// come out small.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "harness/Harness.h"
#include "platform/desktop/Png.h"

namespace {

// A small inflater for stored and fixed-Huffman blocks, written from the format description.
struct Inflater {
    const std::vector<uint8_t>& in;
    size_t pos = 0;
    int bit = 0;
    bool bad = false;

    uint32_t Bits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (pos >= in.size()) {
                bad = true;
                return 0;
            }
            v |= ((in[pos] >> bit) & 1u) << i;
            if (++bit == 8) bit = 0, ++pos;
        }
        return v;
    }
    // Fixed literal/length codes, read bit by bit most significant first.
    int LitLen() {
        uint32_t code = 0;
        for (int len = 1; len <= 9; ++len) {
            code = (code << 1) | Bits(1);
            if (len == 7 && code <= 0x17) return static_cast<int>(code) + 256;
            if (len == 8 && code >= 0x30 && code <= 0xBF) return static_cast<int>(code - 0x30);
            if (len == 8 && code >= 0xC0 && code <= 0xC7) return static_cast<int>(code - 0xC0 + 280);
            if (len == 9 && code >= 0x190) return static_cast<int>(code - 0x190 + 144);
        }
        bad = true;
        return 256;
    }
    std::vector<uint8_t> Run() {
        static const int lbase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int lext[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const int dbase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const int dext[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        std::vector<uint8_t> out;
        for (bool last = false; !last && !bad;) {
            last = Bits(1);
            const uint32_t type = Bits(2);
            if (type == 0) {
                if (bit) bit = 0, ++pos;
                const uint32_t len = in[pos] | (in[pos + 1] << 8);
                pos += 4;
                out.insert(out.end(), in.begin() + static_cast<long>(pos), in.begin() + static_cast<long>(pos + len));
                pos += len;
            } else if (type == 1) {
                for (;;) {
                    const int sym = LitLen();
                    if (bad || sym == 256) break;
                    if (sym < 256) {
                        out.push_back(static_cast<uint8_t>(sym));
                        continue;
                    }
                    const int li = sym - 257;
                    const int len = lbase[li] + static_cast<int>(Bits(lext[li]));
                    uint32_t dcode = 0;
                    for (int i = 0; i < 5; ++i) dcode = (dcode << 1) | Bits(1);
                    const int dist = dbase[dcode] + static_cast<int>(Bits(dext[dcode]));
                    if (dist > static_cast<int>(out.size())) {
                        bad = true;
                        break;
                    }
                    for (int i = 0; i < len; ++i) out.push_back(out[out.size() - dist]);
                }
            } else {
                bad = true;  // the writer never makes dynamic blocks
            }
        }
        return out;
    }
};

uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// Decodes a PNG made by the writer (one IDAT), checking every chunk's CRC and the stream's Adler-32.
desktop::Image Decode(const std::vector<uint8_t>& png, std::string& problem) {
    desktop::Image img;
    if (png.size() < 8 || std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8) != 0) {
        problem = "signature";
        return img;
    }
    std::vector<uint8_t> idat;
    for (size_t p = 8; p + 12 <= png.size();) {
        const uint32_t len = Be32(&png[p]);
        const std::string type(reinterpret_cast<const char*>(&png[p + 4]), 4);
        const uint32_t crc = Be32(&png[p + 8 + len]);
        if (crc != desktop::Crc32(std::span<const uint8_t>(&png[p + 4], len + 4))) problem = "crc of " + type;
        if (type == "IHDR") {
            img.width = static_cast<int>(Be32(&png[p + 8]));
            img.height = static_cast<int>(Be32(&png[p + 12]));
            img.channels = png[p + 17] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            idat.insert(idat.end(), png.begin() + static_cast<long>(p + 8), png.begin() + static_cast<long>(p + 8 + len));
        }
        p += 12 + len;
    }
    if (idat.size() < 6 || ((idat[0] << 8) | idat[1]) % 31 != 0) {
        problem = "zlib header";
        return img;
    }
    std::vector<uint8_t> body(idat.begin() + 2, idat.end() - 4);
    Inflater inf{body};
    std::vector<uint8_t> raw = inf.Run();
    if (inf.bad) problem = "deflate stream";
    if (desktop::Adler32(raw) != Be32(&idat[idat.size() - 4])) problem = "adler";
    const size_t bpp = img.channels, stride = img.width * bpp;
    if (raw.size() != (stride + 1) * img.height) {
        problem = "size";
        return img;
    }
    img.pixels.resize(stride * img.height);
    for (int y = 0; y < img.height; ++y) {
        const uint8_t f = raw[y * (stride + 1)];
        const uint8_t* src = &raw[y * (stride + 1) + 1];
        uint8_t* row = &img.pixels[y * stride];
        const uint8_t* up = y ? row - stride : nullptr;
        for (size_t x = 0; x < stride; ++x) {
            const int a = x >= bpp ? row[x - bpp] : 0, b = up ? up[x] : 0, c = (up && x >= bpp) ? up[x - bpp] : 0;
            int pred = 0;
            if (f == 1) pred = a;
            if (f == 2) pred = b;
            if (f == 3) pred = (a + b) / 2;
            if (f == 4) {
                const int pp = a + b - c, pa = std::abs(pp - a), pb = std::abs(pp - b), pc = std::abs(pp - c);
                pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            }
            row[x] = static_cast<uint8_t>(src[x] + pred);
        }
    }
    return img;
}

TEST(Png, ChecksumsMatchTheirKnownValues) {
    const std::string text = "123456789";
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(desktop::Crc32(bytes), 0xCBF43926u);
    EXPECT_EQ(desktop::Adler32(bytes), 0x091E01DEu);
    // Long runs exercise Adler-32's deferred modulo.
    const std::vector<uint8_t> ff(100000, 0xFF);
    uint32_t a = 1, b = 0;
    for (uint8_t v : ff) a = (a + v) % 65521, b = (b + a) % 65521;
    EXPECT_EQ(desktop::Adler32(ff), (b << 16) | a);
}

TEST(Png, PicturesDecodeToTheSamePixels) {
    struct Case {
        const char* name;
        int w, h, channels;
        int kind;  // 0 noise, 1 flat, 2 gradient with repeats
    };
    const Case cases[] = {{"1x1 rgb", 1, 1, 3, 0},   {"odd noise rgba", 37, 13, 4, 0}, {"flat frame", 640, 360, 3, 1},
                          {"gradient", 300, 200, 3, 2}, {"wide noise rgb", 500, 3, 3, 0}};
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        desktop::Image img;
        img.width = c.w;
        img.height = c.h;
        img.channels = c.channels;
        img.pixels.resize(static_cast<size_t>(c.w) * c.h * c.channels);
        for (size_t i = 0; i < img.pixels.size(); ++i) {
            const size_t px = i / c.channels;
            img.pixels[i] = c.kind == 0   ? static_cast<uint8_t>(rng())
                            : c.kind == 1 ? static_cast<uint8_t>(40 + i % c.channels)
                                          : static_cast<uint8_t>((px % c.w) / 3 + (px / c.w) % 7 + i % c.channels);
        }
        const std::vector<uint8_t> png = desktop::EncodePng(img);
        std::string problem;
        const desktop::Image back = Decode(png, problem);
        EXPECT_EQ(problem, "") << c.name;
        EXPECT_EQ(back.width, c.w) << c.name;
        EXPECT_EQ(back.height, c.h) << c.name;
        EXPECT_EQ(back.channels, c.channels) << c.name;
        EXPECT_TRUE(back.pixels == img.pixels) << c.name;
        if (c.kind == 1) { EXPECT_LT(png.size(), 8000u) << "a flat 640x360 frame (690 kB of pixels) compresses a hundredfold"; }
    }
}

TEST(Png, WritesFilesAndReportsFailures) {
    harness::Harness h;
    desktop::Image img;
    img.width = 4;
    img.height = 2;
    img.channels = 3;
    img.pixels.assign(24, 200);
    const auto path = h.dataDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(desktop::WritePng(path, img, &error)) << error;
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    std::string problem;
    EXPECT_TRUE(Decode(bytes, problem).pixels == img.pixels);
    EXPECT_EQ(problem, "");

    EXPECT_FALSE(desktop::WritePng(h.dataDir() / "no-such-folder" / "shot.png", img, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_FALSE(desktop::WritePng(path, desktop::Image{}, &error)) << "an empty picture is refused";

    const desktop::Image half = desktop::Downscale(img, 2);
    EXPECT_EQ(half.width, 2);
    EXPECT_EQ(half.height, 1);
    EXPECT_EQ(half.pixels[0], 200);
}

}  // namespace
