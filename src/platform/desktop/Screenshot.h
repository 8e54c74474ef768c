#pragma once
// Reading back what the GL context has drawn, for screenshots and the smoke tests.
#include "platform/desktop/Png.h"

namespace desktop {

/// The pixels of the bound framebuffer's rectangle (x, y from the bottom-left), as an RGB picture
/// with rows top to bottom. Call before the buffer swap.
Image ReadPixels(int x, int y, int width, int height);

}  // namespace desktop
