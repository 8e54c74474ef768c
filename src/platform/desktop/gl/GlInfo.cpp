// Kept apart: the GLX header brings in X11's macros (None, Bool, ...), which clash with engine names.
#include "platform/desktop/gl/GlInfo.h"

#include <epoxy/gl.h>
#include <epoxy/glx.h>

namespace desktop::gl {

int GraphicsMemoryMB() {
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kb = 0;
        glGetIntegerv(0x9047, &kb);  // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
        if (kb > 0) return kb / 1024;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        GLint v[4] = {};
        glGetIntegerv(0x87FC, v);  // TEXTURE_FREE_MEMORY_ATI
        if (v[0] > 0) return v[0] / 1024;
    }
    if (Display* dpy = glXGetCurrentDisplay())
        if (epoxy_has_glx_extension(dpy, DefaultScreen(dpy), "GLX_MESA_query_renderer")) {
            unsigned int mb = 0;
            if (glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, &mb) && mb > 0)
                return static_cast<int>(mb);
        }
    return 0;
}

}  // namespace desktop::gl
