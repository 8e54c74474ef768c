#pragma once
// A small PNG writer for screenshots: 8-bit RGB or RGBA, adaptive row filters and our own deflate
// (LZ77 with fixed Huffman codes), so screenshots need no image library.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace desktop {

/// A picture in memory: rows top to bottom, `channels` bytes per pixel (3 = RGB, 4 = RGBA).
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * channels]; }
    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

/// zlib stream (header, one fixed-Huffman deflate block, Adler-32) of `data`.
std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data);

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc = 0);
uint32_t Adler32(std::span<const uint8_t> data);

/// The PNG file bytes of `image` (RGB or RGBA). Empty for an image with no pixels.
std::vector<uint8_t> EncodePng(const Image& image);

/// Writes `image` as a PNG file. False, with `error` set, when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

/// A copy `factor` times smaller in each direction (box filter), for small pictures in the docs.
Image Downscale(const Image& image, int factor);

}  // namespace desktop
