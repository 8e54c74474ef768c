#include "platform/desktop/Png.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145,  8193,  12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr int kWindow = 32768;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 48;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Bits(uint32_t value, int count) {  // least significant bit first
        acc_ |= static_cast<uint64_t>(value) << n_;
        n_ += count;
        while (n_ >= 8) {
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            n_ -= 8;
        }
    }
    void Code(uint32_t code, int len) {  // Huffman codes go most significant bit first
        uint32_t rev = 0;
        for (int i = 0; i < len; ++i) rev |= ((code >> i) & 1u) << (len - 1 - i);
        Bits(rev, len);
    }
    void Flush() {
        if (n_ > 0) out_.push_back(static_cast<uint8_t>(acc_));
        acc_ = 0;
        n_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int n_ = 0;
};

// Fixed literal/length code of deflate.
void LitLen(BitWriter& w, int sym) {
    if (sym < 144)
        w.Code(0x30 + sym, 8);
    else if (sym < 256)
        w.Code(0x190 + (sym - 144), 9);
    else if (sym < 280)
        w.Code(sym - 256, 7);
    else
        w.Code(0xC0 + (sym - 280), 8);
}

void Match(BitWriter& w, int len, int dist) {
    int lc = 28;
    while (kLengthBase[lc] > len) --lc;
    LitLen(w, 257 + lc);
    if (kLengthExtra[lc]) w.Bits(len - kLengthBase[lc], kLengthExtra[lc]);
    int dc = 29;
    while (kDistBase[dc] > dist) --dc;
    w.Code(dc, 5);
    if (kDistExtra[dc]) w.Bits(dist - kDistBase[dc], kDistExtra[dc]);
}

uint32_t Hash3(const uint8_t* p) {
    const uint32_t v = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], std::span<const uint8_t> data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(std::span<const uint8_t>(out.data() + start, out.size() - start)));
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc) {
    const auto& t = CrcTable();
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (uint8_t b : data) c = t[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(std::span<const uint8_t> data) {
    uint32_t a = 1, b = 0;
    size_t i = 0;
    while (i < data.size()) {
        const size_t end = std::min(data.size(), i + 5552);  // largest run without overflow
        for (; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    out.reserve(data.size() / 4 + 64);
    out.push_back(0x78);  // deflate, 32 KiB window
    out.push_back(0x01);  // no dictionary; check bits make the header a multiple of 31
    BitWriter w(out);
    w.Bits(1, 1);  // final block
    w.Bits(1, 2);  // fixed Huffman codes

    const int n = static_cast<int>(data.size());
    const uint8_t* p = data.data();
    std::vector<int32_t> head(size_t(1) << kHashBits, -1);
    std::vector<int32_t> prev(kWindow, -1);
    auto insert = [&](int i) {
        if (i + kMinMatch > n) return;
        const uint32_t h = Hash3(p + i);
        prev[i & (kWindow - 1)] = head[h];
        head[h] = i;
    };
    int i = 0;
    while (i < n) {
        int bestLen = 0, bestDist = 0;
        if (i + kMinMatch <= n) {
            const int maxLen = std::min(kMaxMatch, n - i);
            int cand = head[Hash3(p + i)];
            for (int chain = kMaxChain; cand >= 0 && chain > 0; --chain) {
                const int dist = i - cand;
                if (dist > kWindow || dist <= 0) break;
                if (p[cand + bestLen] == p[i + bestLen]) {
                    int len = 0;
                    while (len < maxLen && p[cand + len] == p[i + len]) ++len;
                    if (len > bestLen) {
                        bestLen = len;
                        bestDist = dist;
                        if (len == maxLen) break;
                    }
                }
                const int next = prev[cand & (kWindow - 1)];
                if (next >= cand) break;  // the slot was reused by a newer position
                cand = next;
            }
        }
        if (bestLen >= kMinMatch) {
            Match(w, bestLen, bestDist);
            for (int k = 0; k < bestLen; ++k) insert(i + k);
            i += bestLen;
        } else {
            LitLen(w, p[i]);
            insert(i);
            ++i;
        }
    }
    LitLen(w, 256);  // end of block
    w.Flush();
    Put32(out, Adler32(data));
    return out;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    if (image.empty() || (image.channels != 3 && image.channels != 4)) return {};
    const size_t bpp = static_cast<size_t>(image.channels);
    const size_t stride = static_cast<size_t>(image.width) * bpp;
    if (image.pixels.size() < stride * static_cast<size_t>(image.height)) return {};

    // Each row gets the filter whose output has the smallest sum of magnitudes.
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * image.height);
    std::vector<uint8_t> candidate[5];
    for (auto& c : candidate) c.resize(stride);
    const std::vector<uint8_t> zeros(stride, 0);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixels.data() + stride * y;
        const uint8_t* up = y > 0 ? row - stride : zeros.data();
        uint64_t bestSum = UINT64_MAX;
        int best = 0;
        for (int f = 0; f < 5; ++f) {
            uint64_t sum = 0;
            for (size_t x = 0; x < stride; ++x) {
                const int a = x >= bpp ? row[x - bpp] : 0;
                const int b = up[x];
                const int c = x >= bpp ? up[x - bpp] : 0;
                int pred = 0;
                switch (f) {
                    case 1: pred = a; break;
                    case 2: pred = b; break;
                    case 3: pred = (a + b) / 2; break;
                    case 4: pred = Paeth(a, b, c); break;
                    default: break;
                }
                const uint8_t v = static_cast<uint8_t>(row[x] - pred);
                candidate[f][x] = v;
                sum += v < 128 ? v : 256 - v;
            }
            if (sum < bestSum) {
                bestSum = sum;
                best = f;
            }
        }
        raw.push_back(static_cast<uint8_t>(best));
        raw.insert(raw.end(), candidate[best].begin(), candidate[best].end());
    }

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(image.width));
    Put32(ihdr, static_cast<uint32_t>(image.height));
    ihdr.push_back(8);                                // bits per channel
    ihdr.push_back(image.channels == 4 ? 6 : 2);      // RGBA or RGB
    ihdr.insert(ihdr.end(), {0, 0, 0});               // deflate, adaptive filters, no interlace
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", ZlibCompress(raw));
    Chunk(out, "IEND", {});
    return out;
}

bool WritePng(const std::filesystem::path& path, const Image& image, std::string* error) {
    const std::vector<uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        if (error) *error = "the picture has no pixels";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = std::string("cannot open for writing: ") + std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        if (error) *error = "write failed (disk full?)";
        return false;
    }
    return true;
}

Image Downscale(const Image& image, int factor) {
    if (factor <= 1 || image.empty()) return image;
    Image out;
    out.width = std::max(1, image.width / factor);
    out.height = std::max(1, image.height / factor);
    out.channels = image.channels;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * out.channels);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < out.channels; ++c) {
                int sum = 0, count = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) {
                        const int sx = x * factor + dx, sy = y * factor + dy;
                        if (sx >= image.width || sy >= image.height) continue;
                        sum += image.At(sx, sy)[c];
                        ++count;
                    }
                out.pixels[(static_cast<size_t>(y) * out.width + x) * out.channels + c] =
                    static_cast<uint8_t>(count ? sum / count : 0);
            }
    return out;
}

}  // namespace desktop
