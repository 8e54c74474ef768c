/*
 * Copies a rectangle of the framebuffer bound for reading into an Image, choosing the back buffer
 * for the window and the first colour attachment for an offscreen target, then flips the rows.
 */
#include "platform/desktop/Screenshot.h"

#include <cstring>

#include "platform/desktop/gl/GlUtil.h"

namespace desktop {

Image ReadPixels(int x, int y, int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.channels = 3;
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> raw(stride * height);
    // The default alignment of 4 would pad a 5-pixel row from 15 to 16 bytes and overrun `raw`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint fbo = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &fbo);
    glReadBuffer(fbo == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
    img.pixels.resize(raw.size());
    for (int row = 0; row < height; ++row)  // GL rows run bottom to top
        std::memcpy(&img.pixels[stride * row], &raw[stride * (height - 1 - row)], stride);
    return img;
}

}  // namespace desktop
