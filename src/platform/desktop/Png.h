#pragma once
// PNG files of pictures in memory (screenshots, the pictures the tests check), read and written
// with libpng.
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

/// The largest picture read, in pixels per side: a file that claims more is refused.
inline constexpr int kMaxPngSide = 16384;

/// The PNG file bytes of `image` (8-bit RGB or RGBA). Empty, with `error` set, for a picture with
/// no pixels, another channel count or too few pixel bytes.
std::vector<uint8_t> EncodePng(const Image& image, std::string* error = nullptr);
/// Writes `image` as a PNG file. False, with `error` set, when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

/// The picture in PNG file bytes, as 8-bit RGBA when the file has transparency and RGB otherwise.
/// An empty image, with `error` set, when the bytes are not a PNG file libpng can read.
Image DecodePng(std::span<const uint8_t> bytes, std::string* error = nullptr);
/// Reads a PNG file; an empty image, with `error` set, when it cannot be read.
Image ReadPng(const std::filesystem::path& path, std::string* error = nullptr);

/// A copy `factor` times smaller in each direction (box filter), for small pictures in the docs.
Image Downscale(const Image& image, int factor);

}  // namespace desktop
