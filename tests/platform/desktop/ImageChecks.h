#pragma once
// Measures on captured frames: how much a picture varies, and how many pixels of a region match a
// colour test. Regions are in screen pixels with the origin at the bottom-left, as the interface
// layout gives them; images are stored top row first.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/desktop/Png.h"

namespace desktoptest {

/// Variance of the pixels' brightness (0..255 scale). A blank or one-colour frame is close to 0.
inline double LumaVariance(const desktop::Image& img) {
    double sum = 0, sq = 0;
    const size_t n = static_cast<size_t>(img.width) * img.height;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += l;
            sq += l * l;
        }
    const double mean = sum / n;
    return sq / n - mean * mean;
}

/// The pixel at screen position (x, y), origin bottom-left.
inline const uint8_t* PixelAt(const desktop::Image& img, float x, float y) {
    const int px = std::clamp(static_cast<int>(x), 0, img.width - 1);
    const int py = std::clamp(img.height - 1 - static_cast<int>(y), 0, img.height - 1);
    return img.At(px, py);
}

/// Pixels of the screen rectangle that pass `test`.
inline int CountPixels(const desktop::Image& img, float x0, float y0, float x1, float y1,
                       const std::function<bool(const uint8_t*)>& test) {
    int n = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
            if (x >= 0 && y >= 0 && x < img.width && y < img.height && test(PixelAt(img, static_cast<float>(x), static_cast<float>(y))))
                ++n;
    return n;
}

/// Writes a small copy of `img` when VELMORIN_SCREENSHOT_DIR is set (how the pictures in
/// docs/screenshots are made), and always into the test's temporary folder.
inline void KeepPicture(const desktop::Image& img, const std::string& name, const std::filesystem::path& tempDir) {
    desktop::WritePng(tempDir / (name + ".png"), img);
    if (const char* dir = std::getenv("VELMORIN_SCREENSHOT_DIR"); dir && *dir)
        desktop::WritePng(std::filesystem::path(dir) / (name + ".png"), desktop::Downscale(img, 2));
}

}  // namespace desktoptest
