/*
 * Converts between pictures in memory and PNG data through libpng's simplified API, and shrinks
 * pictures by averaging. The file functions are thin layers over the memory ones: WritePng encodes
 * first and then writes, ReadPng loads the whole file and then decodes. Failures come back as an
 * empty result or false, with the reason in the optional `error`.
 */
#include "platform/desktop/Png.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace desktop {

namespace {

// Callers may pass no error string, so messages go through here instead of being assigned
// directly.
void Fail(std::string* error, const std::string& what) {
    if (error) *error = what;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image, std::string* error) {
    if (image.empty()) {
        Fail(error, "the picture has no pixels");
        return {};
    }
    if (image.channels != 3 && image.channels != 4) {
        Fail(error, "a picture has 3 or 4 channels, not " + std::to_string(image.channels));
        return {};
    }
    // Widened before multiplying, so large pictures do not overflow int. A 100x50 RGBA picture has
    // a stride of 400 and needs 20000 bytes; extra bytes are accepted and ignored.
    const size_t stride = static_cast<size_t>(image.width) * static_cast<size_t>(image.channels);
    if (image.pixels.size() < stride * static_cast<size_t>(image.height)) {
        Fail(error, "the picture has fewer pixel bytes than its size needs");
        return {};
    }
    png_image png{};
    // libpng rejects the structure unless the version is set, and the rest must start zeroed.
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size in `size`. The second call must pass the
    // same picture and options for that size to fit. The positive stride means rows run top to
    // bottom.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), static_cast<png_int_32>(stride), nullptr)) {
        Fail(error, std::string("libpng: ") + png.message);
        png_image_free(&png);
        return {};
    }
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), static_cast<png_int_32>(stride), nullptr)) {
        Fail(error, std::string("libpng: ") + png.message);
        png_image_free(&png);
        return {};
    }
    out.resize(size);
    return out;
}

bool WritePng(const std::filesystem::path& path, const Image& image, std::string* error) {
    // Encoding comes before opening, so a picture that cannot be encoded does not truncate an
    // existing file. EncodePng has already set the error.
    const std::vector<uint8_t> bytes = EncodePng(image, error);
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Fail(error, std::string("cannot open for writing: ") + std::strerror(errno));
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only on close, so a full disk can show up here after
    // fwrite succeeded. The file is closed even when the write failed.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        Fail(error, "write failed (disk full?)");
        return false;
    }
    return true;
}

Image DecodePng(std::span<const uint8_t> bytes, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // Reads just the header, so the size can be checked before memory is set aside for the pixels.
    // At the limit an RGBA picture takes 1 GiB.
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        Fail(error, std::string("libpng: ") + png.message);
        png_image_free(&png);
        return {};
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxPngSide || png.height > kMaxPngSide) {
        Fail(error, "the picture is " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                        " pixels, more than " + std::to_string(kMaxPngSide) + " a side");
        png_image_free(&png);
        return {};
    }
    Image image;
    // Begin-read reports the file's own format. Setting another one before finish-read asks libpng
    // to convert, which turns grey, palette and 16-bit files into 8-bit RGB or RGBA.
    image.channels = (png.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
    png.format = image.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    // The size macro uses the format, so it must come after the format is chosen.
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        Fail(error, std::string("libpng: ") + png.message);
        png_image_free(&png);
        return {};
    }
    return image;
}

Image ReadPng(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open " + path.string() + ": " + std::strerror(errno));
        return {};
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodePng(bytes, error);
}

// Averages blocks of `factor` by `factor` pixels, each channel on its own. Leftover columns and
// rows are dropped: width 101 at factor 2 gives 50, and column 100 is not used.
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
                        // Matters when a side is shorter than `factor`. A picture 3 pixels wide at
                        // factor 8 becomes 1 wide and averages the 3 columns that exist.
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
