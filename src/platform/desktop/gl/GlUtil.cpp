/*
 * Builds GLSL programs and reports GL errors as text. BuildProgram sends both stages through
 * Compile, which puts the ShaderPrelude lines in front of each body, then links them. A failure at
 * either step frees what was created and returns 0 with the driver's log. The GL calls need a
 * current context.
 */
#include "platform/desktop/gl/GlUtil.h"

#include <vector>

namespace desktop::gl {

namespace {

GLuint Compile(GLenum type, std::string_view source, std::string* error) {
    const GLuint s = glCreateShader(type);
    const std::string full = std::string(ShaderPrelude(type)) + std::string(source);
    const char* text = full.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // With a reported length of 0 the buffer still holds one zero char, so log.data() stays a
        // valid empty string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

const char* ShaderPrelude(GLenum stage) {
    // A phone build would use "#version 300 es" with "precision highp float; precision highp
    // sampler2DArray;" in fragment shaders; the bodies are written to compile under both.
    return stage == GL_FRAGMENT_SHADER ? "#version 330 core\nprecision highp float;\n" : "#version 330 core\n";
}

GLuint BuildProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                    std::string* error) {
    std::string err;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &err);
    // Skipped when the vertex stage failed, so err keeps that stage's log.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, &err) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (error) *error = std::string(name) + ": " + err;
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        if (error) *error = std::string(name) + ": link: " + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Loops until the flags are clear, so several errors come back joined by commas. Each code gives
// four hex digits: 0x0502 shifted by 12, 8, 4 and 0 yields 0, 5, 0, 2.
std::string TakeError() {
    std::string out;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (!out.empty()) out += ", ";
        out += "GL error 0x" + [](GLenum v) {
            const char* hex = "0123456789abcdef";
            std::string s;
            for (int i = 12; i >= 0; i -= 4) s += hex[(v >> i) & 0xF];
            return s;
        }(e);
    }
    return out;
}

}  // namespace desktop::gl
