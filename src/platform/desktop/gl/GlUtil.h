#pragma once
// OpenGL helpers of the desktop renderer (only desktop .cpp files include this). Shaders are written
// in the subset that GLSL ES 3.00 shares with GLSL 3.30, so the same sources can run on a phone with
// only the version line changed.
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace desktop::gl {

/// The first lines of every shader of this stage for this platform (version, default precisions).
const char* ShaderPrelude(GLenum stage);

/// Compiles and links a program; 0 with `error` set (the driver's log) on failure. Attribute
/// locations are fixed in the sources with layout(location = N).
GLuint BuildProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                    std::string* error);

/// The last GL error as text, or empty; clears the error flags.
std::string TakeError();

}  // namespace desktop::gl
