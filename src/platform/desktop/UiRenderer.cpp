#include "platform/desktop/UiRenderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "platform/desktop/IconFields.h"
#include "platform/desktop/ProceduralTextures.h"
#include "platform/desktop/TextLayout.h"
#include "platform/desktop/gl/GlUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Icons.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"

namespace desktop {

namespace ui = engine::ui;
using engine::Color;

namespace {

constexpr const char* kUiVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aSize;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aP0;
layout(location = 6) in vec4 aP1;
uniform vec2 uScreen;
uniform float uDepth;  // 2 / (quads + 1): a later quad lies nearer
out vec2 vUv;
out vec2 vLocal;
out vec2 vSize;
out vec4 vColor;
flat out vec4 vP0;
flat out vec4 vP1;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vSize = aSize;
    vColor = aColor;
    vP0 = aP0;
    vP1 = aP1;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 1.0 - aP1.w * uDepth, 1.0);
}
)";

// Quads that cover their pixels fully: only a colour, no blending, no discard, so the rasterizer
// tests depth before shading and a covered pixel costs next to nothing.
constexpr const char* kSolidVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 4) in vec4 aColor;
layout(location = 6) in vec4 aP1;
uniform vec2 uScreen;
uniform float uDepth;
flat out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 1.0 - aP1.w * uDepth, 1.0);
}
)";

constexpr const char* kSolidFS = R"(
flat in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The interface's fragment programs, one per kind of quad (the KIND define): a software
// rasterizer runs every branch of a shader for every pixel, so a shape or a letter must not pay
// for the texture arrays, the icon field and the radial fill it does not use.
//   0 shapes and text: a flat or rounded rectangle (distance field, outline) or a glyph
//   1 icons: the icon's distance field
//   2 everything: textured or radially filled shapes too
constexpr const char* kUiFS = R"(
uniform sampler2D uAtlas;
uniform highp sampler2DArray uTextures;
uniform highp sampler2DArray uIcons;
in vec2 vUv;
in vec2 vLocal;
in vec2 vSize;
in vec4 vColor;
flat in vec4 vP0;   // x mode (0 shape, 1 texture, 2 text, 3 icon), y corner radius px, z texture layer, w fill amount
flat in vec4 vP1;   // x radial fill origin (-1 none), y clockwise, z outline width px (0: filled), w draw order
out vec4 fragColor;
const float kTau = 6.28318530718;
float RoundedEdge() {
    // Signed distance to the rounded rectangle, one pixel of anti-aliasing.
    float r = vP0.y;
    if (r <= 0.0) return 1.0;
    vec2 p = (vLocal - 0.5) * vSize;
    vec2 q = abs(p) - (vSize * 0.5 - vec2(r));
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
    // An outline keeps only a band just inside the edge.
    if (vP1.z > 0.0) d = abs(d + 0.5 * vP1.z) - 0.5 * vP1.z;
    return clamp(0.5 - d, 0.0, 1.0);
}
float IconEdge() {
    // An icon's distance field: the edge is at one half, anti-aliased over a screen pixel.
    float s = texture(uIcons, vec3(vUv, vP0.z)).r;
    float w = max(fwidth(s) * 0.75, 0.002);
    return smoothstep(0.5 - w, 0.5 + w, s);
}
void main() {
    vec4 c = vColor;
#if KIND == 1
    c.a *= IconEdge();
#elif KIND == 0
    if (vP0.x > 1.5) c.a *= texture(uAtlas, vUv).r;
    else c.a *= RoundedEdge();
#else
    if (vP0.x > 2.5) {
        c.a *= IconEdge();
    } else if (vP0.x > 1.5) {
        c.a *= texture(uAtlas, vUv).r;
    } else {
        if (vP0.x > 0.5) c *= texture(uTextures, vec3(vUv, vP0.z));
        c.a *= RoundedEdge();
        if (vP1.x > -0.5) {
            vec2 p = vLocal - 0.5;
            float origin = vP1.x < 0.5 ? -1.5707963 : vP1.x < 1.5 ? 0.0 : vP1.x < 2.5 ? 1.5707963 : 3.14159265;
            float a = atan(p.y, p.x);
            float delta = vP1.y > 0.5 ? origin - a : a - origin;
            delta = mod(delta + 2.0 * kTau, kTau);
            if (delta > vP0.w * kTau || vP0.w <= 0.0) discard;
        }
    }
#endif
    if (c.a <= 0.001) discard;
    fragColor = c;
}
)";

/// Which program draws a quad: Kind's values are the KIND define's; Flat quads (one colour, square
/// corners) are drawn by the covering quads' program, blended.
enum class Kind : uint8_t { Common = 0, Icon = 1, Full = 2, Flat = 3 };
constexpr int kFragmentKinds = 3;

/// Side of an icon's distance field in texels.
constexpr int kIconField = kIconFieldSize;

struct UiVertex {
    float x, y, u, v, lx, ly, w, h;
    uint32_t rgba;
    float p0[4];
    float p1[4];
};
static_assert(sizeof(UiVertex) == 68);

uint32_t Pack(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ClipRect&) const = default;
};

struct Batch {
    size_t first = 0, count = 0;
    ClipRect clip;
    /// Every quad of the batch covers its pixels fully (opaque, square-cornered, untextured): drawn
    /// without blending, which software rasterizers do much faster. Only without a depth buffer;
    /// with one, such quads go to their own list (see Impl::solid).
    bool opaque = false;
    Kind kind = Kind::Common;
};

struct TintEntry {
    const ui::Graphic* graphic = nullptr;
    uint32_t order = 0;
    Color color;
};

struct CachedText {
    std::string text;
    Color color;
    int fontSize = 0;
    ui::FontStyle style = ui::FontStyle::Normal;
    ui::TextAnchor anchor = ui::TextAnchor::UpperLeft;
    bool rich = true, bestFit = false;
    int minSize = 0, maxSize = 0;
    float lineSpacing = 1, scale = 1, w = 0, h = 0;
    int atlasResets = -1;
    int64_t lastFrame = 0;
    TextResult layout;  // relative to the box's lower-left corner
};

// The canvas walk's view of the engine's "sprite" names.
struct SpriteLook {
    float radius = 0;  // canvas units; < 0 fully round
    int layer = -1;
    int icon = -1;
    bool known = true;
};

SpriteLook LookOf(const std::string& sprite) {
    SpriteLook s;
    if (sprite.empty()) return s;
    if (sprite == "rounded") {
        s.radius = 16;
    } else if (sprite.rfind("rounded:", 0) == 0) {
        float r = 0;
        const char* b = sprite.data() + 8;
        const auto res = std::from_chars(b, sprite.data() + sprite.size(), r);
        if (res.ec == std::errc() && res.ptr == sprite.data() + sprite.size() && r >= 0)
            s.radius = r;
        else
            s.known = false;
    } else if (sprite == "pill" || sprite == "circle") {
        s.radius = -1;
    } else if (const int icon = ui::IconOfSprite(sprite); icon >= 0) {
        s.icon = icon;
    } else if (engine::IsProceduralTexture(sprite)) {
        s.layer = ProceduralTextureLayer(sprite);
    } else {
        s.known = false;
    }
    return s;
}

}  // namespace

struct UiRenderer::Impl {
    FontLibrary fonts;
    GlyphAtlas atlas{fonts};
    struct Program {
        GLuint id = 0;
        GLint screen = -1, depth = -1, atlas = -1, textures = -1, icons = -1;
    };
    Program programs[kFragmentKinds];
    Program solidProgram;  // covering quads, and flat ones blended
    GLuint vao = 0, vbo = 0;
    GLuint textures = 0, icons = 0;
    size_t capacity = 0;
    int width = 1, height = 1;
    // The frame's quads in drawing order: those that blend (in batches by clip rectangle), and the
    // fully covering ones. Each quad carries its place in the order as its depth; with a depth
    // buffer the covering ones are drawn first, nearest first and without blending, and the
    // blending ones after them in order, each only where nothing later covers it. A pixel under a
    // panel is then shaded once, not once per layer, and the picture is the same as drawing every
    // quad over the last.
    std::vector<UiVertex> verts;
    std::vector<UiVertex> solid;
    std::vector<UiVertex> upload;
    std::vector<Batch> batches;
    uint32_t order = 0;
    bool useDepth = false;
    GLint depthFramebuffer = -1;  // the framebuffer whose depth bits were looked up
    std::vector<ClipRect> clipStack;
    bool clipping = false;

    std::unordered_map<uint64_t, CachedText> textCache;
    // The graphics that show a control's state and their tints, sorted by graphic: refilled each
    // frame into the same room (a hash map would allocate a node per control per frame).
    std::vector<TintEntry> tints;
    Color TintOf(const ui::Graphic* g) const {
        auto it = std::lower_bound(tints.begin(), tints.end(), g,
                                   [](const TintEntry& e, const ui::Graphic* k) { return e.graphic < k; });
        return it != tints.end() && it->graphic == g ? it->color : Color::White();
    }
    std::unordered_set<std::string> unknownSprites;
    std::vector<const ui::Canvas*> roots;
    TextResult scratchText;
    int64_t frame = 0;

    // A pressed control and what it holds shrink a little about its centre; a turned object (the
    // steering wheel) is drawn turned about its centre. Both apply to every quad while set.
    struct Squeeze {
        engine::Vec2 centre{0.f};
        float k = 1;
    };
    std::vector<Squeeze> squeezes;
    std::unordered_map<const ui::Selectable*, float> pressAmount;
    engine::Vec2 turnCentre{0.f};
    float turnCos = 1, turnSin = 0;
    bool turning = false;

    engine::Vec2 Place(float x, float y) const {
        engine::Vec2 p(x, y);
        if (turning) {
            const engine::Vec2 d = p - turnCentre;
            p = turnCentre + engine::Vec2(turnCos * d.x - turnSin * d.y, turnSin * d.x + turnCos * d.y);
        }
        for (auto it = squeezes.rbegin(); it != squeezes.rend(); ++it) p = it->centre + (p - it->centre) * it->k;
        return p;
    }

    ~Impl() {
        for (Program& p : programs)
            if (p.id) glDeleteProgram(p.id);
        if (solidProgram.id) glDeleteProgram(solidProgram.id);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (textures) glDeleteTextures(1, &textures);
        if (icons) glDeleteTextures(1, &icons);
    }

    ClipRect CurrentClip() const {
        return clipping && !clipStack.empty() ? clipStack.back() : ClipRect{0, 0, width, height};
    }

    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c,
              float mode, float radius, float layer, float amount, float radial, bool clockwise, float outline,
              // Where this quad sits inside the full shape (for the corner distance field and fills).
              float lx0 = 0, float ly0 = 0, float lx1 = 1, float ly1 = 1, float fullW = -1, float fullH = -1) {
        if (x1 <= x0 || y1 <= y0) return;
        const bool plain = mode < 0.5f && c.a >= 0.999f && radial < -0.5f && outline <= 0 && !turning;
        if (plain && radius > 0 && useDepth && fullW < 0 && fullH < 0) {
            // An opaque rounded panel: only a frame a pixel wider than the corners needs the distance
            // field and blending; the inside is a covering quad.
            const float m = radius + 1.f, w = x1 - x0, h = y1 - y0;
            if (w > 2.f * m + 1.f && h > 2.f * m + 1.f) {
                const float ix0 = x0 + m, iy0 = y0 + m, ix1 = x1 - m, iy1 = y1 - m;
                const float fx0 = m / w, fy0 = m / h, fx1 = (w - m) / w, fy1 = (h - m) / h;
                auto piece = [&](float ax, float ay, float bx, float by, float lax, float lay, float lbx, float lby) {
                    Quad(ax, ay, bx, by, lax, lay, lbx, lby, c, mode, radius, layer, amount, radial, clockwise, outline, lax,
                         lay, lbx, lby, w, h);
                };
                piece(x0, y0, x1, iy0, 0, 0, 1, fy0);       // bottom
                piece(x0, iy1, x1, y1, 0, fy1, 1, 1);       // top
                piece(x0, iy0, ix0, iy1, 0, fy0, fx0, fy1);  // left
                piece(ix1, iy0, x1, iy1, fx1, fy0, 1, fy1);  // right
                Quad(ix0, iy0, ix1, iy1, 0, 0, 1, 1, c, mode, 0, layer, amount, radial, clockwise, outline);
                return;
            }
        }
        const bool opaque = plain && radius <= 0;
        const float w = fullW > 0 ? fullW : x1 - x0, h = fullH > 0 ? fullH : y1 - y0;
        const uint32_t rgba = Pack(c);
        UiVertex a{x0, y0, u0, v0, lx0, ly0, w, h, rgba, {mode, radius, layer, amount},
                         {radial, clockwise ? 1.f : 0.f, outline, static_cast<float>(++order)}};
        UiVertex b = a, cc = a, d = a;
        b.x = x1, b.u = u1, b.lx = lx1;
        cc.x = x1, cc.y = y1, cc.u = u1, cc.v = v1, cc.lx = lx1, cc.ly = ly1;
        d.y = y1, d.v = v1, d.ly = ly1;
        UiVertex* corners[] = {&a, &b, &cc, &d};
        if (turning || !squeezes.empty())
            for (UiVertex* v : corners) {
                const engine::Vec2 p = Place(v->x, v->y);
                v->x = p.x, v->y = p.y;
            }
        const ClipRect clip = CurrentClip();
        if (opaque) {
            // Squeezes only scale about a centre, so the quad is still the box from a to cc.
            const float cx0 = std::max(a.x, float(clip.x)), cy0 = std::max(a.y, float(clip.y));
            const float cx1 = std::min(cc.x, float(clip.x + clip.w)), cy1 = std::min(cc.y, float(clip.y + clip.h));
            if (cx1 <= cx0 || cy1 <= cy0) return;
            if (cx0 <= 0 && cy0 <= 0 && cx1 >= float(width) && cy1 >= float(height)) {
                // It covers the whole screen: nothing drawn before it can show.
                verts.clear();
                batches.clear();
                solid.clear();
            }
            if (useDepth) {
                a.x = d.x = cx0, b.x = cc.x = cx1;
                a.y = b.y = cy0, cc.y = d.y = cy1;
                solid.insert(solid.end(), {a, b, cc, a, cc, d});
                return;
            }
        }
        const Kind kind = mode > 2.5f                       ? Kind::Icon
                          : (mode > 0.5f && mode < 1.5f) || radial > -0.5f ? Kind::Full
                          : mode > 1.5f || radius > 0      ? Kind::Common
                                                           : Kind::Flat;
        if (batches.empty() || !(batches.back().clip == clip) || batches.back().opaque != opaque ||
            batches.back().kind != kind)
            batches.push_back({verts.size(), 0, clip, opaque, kind});
        verts.insert(verts.end(), {a, b, cc, a, cc, d});
        batches.back().count += 6;
    }

    void Text(const TextResult& layout, float ox, float oy, const Color& mult) {
        for (const GlyphQuad& q : layout.quads) {
            const Color c{q.color.r * mult.r, q.color.g * mult.g, q.color.b * mult.b, q.color.a * mult.a};
            // Atlas rows run top to bottom, screen y runs up: v0 is the glyph's top.
            Quad(q.x0 + ox, q.y0 + oy, q.x1 + ox, q.y1 + oy, q.u0, q.v1, q.u1, q.v0, c, 2.f, 0, 0, 1, -1, true, 0);
        }
    }

    void Flush(UiStats& stats) {
        if (verts.empty() && solid.empty()) return;
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // One upload: the blending quads in order, then the covering ones nearest first.
        const UiVertex* data = verts.data();
        size_t count = verts.size();
        if (!solid.empty()) {
            upload.assign(verts.begin(), verts.end());
            for (size_t q = solid.size(); q >= 6; q -= 6) upload.insert(upload.end(), solid.begin() + long(q - 6), solid.begin() + long(q));
            data = upload.data();
            count = upload.size();
        }
        const size_t bytes = count * sizeof(UiVertex);
        if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
        const float depthStep = 2.f / (static_cast<float>(order) + 1.f);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        // With nothing covering, the blending quads need no depth test (and no cleared depth).
        if (useDepth && !solid.empty()) {
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);  // the 3D picture's depths mean nothing to the interface
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        auto use = [&](const Program& p) {
            glUseProgram(p.id);
            glUniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
            glUniform1f(p.depth, depthStep);
        };
        use(solidProgram);  // also draws the flat quads that blend, below
        if (!solid.empty()) {
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(verts.size()), static_cast<GLsizei>(solid.size()));
            ++stats.drawCalls;
        }
        glDepthMask(GL_FALSE);
        for (const Program& p : programs) {
            use(p);
            glUniform1i(p.atlas, 0);
            glUniform1i(p.textures, 1);
            glUniform1i(p.icons, 2);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlas.texture());
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D_ARRAY, textures);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D_ARRAY, icons);
        glActiveTexture(GL_TEXTURE0);
        // Premultiplied-free alpha over the picture; destination alpha kept for screenshots.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_SCISSOR_TEST);
        bool blending = false;
        GLuint current = programs[kFragmentKinds - 1].id;
        for (const Batch& b : batches) {
            if (b.count == 0 || b.clip.w <= 0 || b.clip.h <= 0) continue;
            if (b.opaque == blending) {
                blending = !b.opaque;
                if (blending) glEnable(GL_BLEND); else glDisable(GL_BLEND);
            }
            const GLuint want = b.kind == Kind::Flat ? solidProgram.id : programs[static_cast<int>(b.kind)].id;
            if (want != current) glUseProgram(current = want);
            glScissor(b.clip.x, b.clip.y, b.clip.w, b.clip.h);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
            ++stats.drawCalls;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
        verts.clear();
        solid.clear();
        batches.clear();
        order = 0;
    }

    /// Whether the framebuffer drawn into has depth bits the interface can order its quads with.
    void LookUpDepth() {
        GLint fb = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
        if (fb == depthFramebuffer) return;
        depthFramebuffer = fb;
        GLint type = GL_NONE, bits = 0;
        const GLenum attachment = fb == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
        (void)gl::TakeError();
        useDepth = bits >= 16;
        engine::Log(std::string("interface: ") + (useDepth ? "covered layers rejected by depth" : "no depth buffer, layers drawn in order"));
    }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
UiRenderer::~UiRenderer() = default;

bool UiRenderer::ready() const {
    for (const Impl::Program& p : impl_->programs)
        if (!p.id) return false;
    return impl_->solidProgram.id != 0;
}
FontLibrary& UiRenderer::fonts() { return impl_->fonts; }
GlyphAtlas& UiRenderer::atlas() { return impl_->atlas; }

bool UiRenderer::Init(std::string* error, const std::string& fontPath, const std::string& boldFontPath) {
    Impl& r = *impl_;
    if (!r.fonts.Init(fontPath, boldFontPath, error)) return false;
    if (!r.atlas.CreateTexture()) {
        if (error) *error = "cannot create the glyph atlas texture";
        return false;
    }
    auto locate = [](Impl::Program& p) {
        p.screen = glGetUniformLocation(p.id, "uScreen");
        p.depth = glGetUniformLocation(p.id, "uDepth");
        p.atlas = glGetUniformLocation(p.id, "uAtlas");
        p.textures = glGetUniformLocation(p.id, "uTextures");
        p.icons = glGetUniformLocation(p.id, "uIcons");
    };
    for (int k = 0; k < kFragmentKinds; ++k) {
        const std::string source = "#define KIND " + std::to_string(k) + "\n" + kUiFS;
        r.programs[k].id = gl::BuildProgram("interface", kUiVS, source, error);
        if (!r.programs[k].id) return false;
        locate(r.programs[k]);
    }
    r.solidProgram.id = gl::BuildProgram("interface solid", kSolidVS, kSolidFS, error);
    if (!r.solidProgram.id) return false;
    locate(r.solidProgram);

    glGenVertexArrays(1, &r.vao);
    glBindVertexArray(r.vao);
    glGenBuffers(1, &r.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    const GLsizei stride = sizeof(UiVertex);
    auto attr = [&](GLuint loc, GLint n, size_t offset) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attr(0, 2, offsetof(UiVertex, x));
    attr(1, 2, offsetof(UiVertex, u));
    attr(2, 2, offsetof(UiVertex, lx));
    attr(3, 2, offsetof(UiVertex, w));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    attr(5, 4, offsetof(UiVertex, p0));
    attr(6, 4, offsetof(UiVertex, p1));
    glBindVertexArray(0);

    // Interface images can show the procedural textures too (at a modest size: they are small).
    const int size = 128;
    glGenTextures(1, &r.textures);
    glBindTexture(GL_TEXTURE_2D_ARRAY, r.textures);
    UploadProceduralTextureArray(size);  // with its mip levels, built on the texture workers
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // The icons' distance fields, one layer each; sampled linearly, never mipmapped (the field
    // itself keeps small icons smooth).
    const auto& iconNames = ui::IconNames();
    glGenTextures(1, &r.icons);
    glBindTexture(GL_TEXTURE_2D_ARRAY, r.icons);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, kIconField, kIconField, static_cast<GLsizei>(iconNames.size()), 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    const auto& fields = IconFields(kIconField);  // drawn on workers while the window opened
    for (size_t i = 0; i < iconNames.size(); ++i) {
        const auto& field = fields[i];
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), kIconField, kIconField, 1, GL_RED,
                        GL_UNSIGNED_BYTE, field.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const std::string glError = gl::TakeError();
    if (!glError.empty()) {
        if (error) *error = "setting up the interface pipeline: " + glError;
        for (Impl::Program* p : {&r.programs[0], &r.programs[1], &r.programs[2], &r.solidProgram}) {
            glDeleteProgram(p->id);
            p->id = 0;
        }
        return false;
    }
    return true;
}

void UiRenderer::Begin(int width, int height) {
    Impl& r = *impl_;
    r.width = std::max(width, 1);
    r.height = std::max(height, 1);
    r.verts.clear();
    r.solid.clear();
    r.batches.clear();
    r.order = 0;
    r.LookUpDepth();
    r.clipStack.clear();
    r.clipping = false;
    r.squeezes.clear();
    r.turning = false;
}

void UiRenderer::Shape(const UiShape& s) {
    Impl& r = *impl_;
    if (s.icon >= 0) {
        r.Quad(s.x0, s.y0, s.x1, s.y1, 0, 1, 1, 0, s.color, 3.f, 0, static_cast<float>(s.icon), 1, -1, true, 0);
        return;
    }
    const float w = s.x1 - s.x0, h = s.y1 - s.y0;
    const float radius = s.radius < 0 ? 0.5f * std::min(w, h) : std::min(s.radius, 0.5f * std::min(w, h));
    const float mode = s.textureLayer >= 0 ? 1.f : 0.f;
    r.Quad(s.x0, s.y0, s.x1, s.y1, s.u0, s.v0, s.u1, s.v1, s.color, mode, radius,
           static_cast<float>(std::max(s.textureLayer, 0)), s.fillAmount, static_cast<float>(s.radialOrigin), s.clockwise,
           s.outline);
}

void UiRenderer::Label(std::string_view text, float x0, float y0, float x1, float y1, float size, Color color,
                       int anchor, bool bold) {
    Impl& r = *impl_;
    TextStyle st;
    st.size = size;
    st.color = color;
    st.bold = bold;
    st.anchor = static_cast<TextAnchor>(std::clamp(anchor, 0, 8));
    st.truncate = false;
    LayoutText(r.atlas, r.fonts, text, st, 0, 0, x1 - x0, y1 - y0, r.scratchText);
    r.Text(r.scratchText, std::round(x0), std::round(y0), Color::White());
    stats_.glyphs += static_cast<int>(r.scratchText.quads.size());
}

void UiRenderer::End() { impl_->Flush(stats_); }

namespace {
// A camera-space canvas is drawn by its camera: while that camera is switched off (its object
// hidden or the component disabled) the canvas does not show. Without a camera it falls back to
// the overlay, as screen canvases do.
bool CameraDraws(const ui::Canvas& c) {
    if (c.renderMode != ui::RenderMode::ScreenSpaceCamera) return true;
    const engine::GameObject* camObject = c.worldCamera.Get();
    if (!camObject) return true;
    const auto* cam = camObject->GetComponent<engine::Camera>();
    return camObject->activeInHierarchy() && (!cam || cam->enabled());
}
}  // namespace

void UiRenderer::DrawCanvases(engine::Engine& engine, int width, int height) {
    Impl& r = *impl_;
    stats_ = {};
    if (!ready()) return;
    ++r.frame;
    r.atlas.BeginFrame();
    auto* es = engine.FindSystem<ui::EventSystem>();
    if (!es || es->canvases().empty()) return;
    es->SettleModals();  // a panel shown during this frame's update covers the one under it now
    es->LayoutAll();
    Begin(width, height);

    // Which graphics show a control's state, and with what tint.
    r.tints.clear();
    for (const ui::Selectable* s : es->selectables())
        if (const ui::Graphic* g = s->targetGraphic.Get())
            r.tints.push_back({g, static_cast<uint32_t>(r.tints.size()), s->CurrentTint()});
    // Sorted by graphic (std::sort needs no scratch buffer); of two controls on one graphic the
    // later one's tint wins, as it always has.
    std::sort(r.tints.begin(), r.tints.end(),
              [](const TintEntry& a, const TintEntry& b) { return a.graphic != b.graphic ? a.graphic < b.graphic : a.order < b.order; });
    size_t kept = 0;
    for (size_t i = 0; i < r.tints.size(); ++i) {
        if (i + 1 < r.tints.size() && r.tints[i + 1].graphic == r.tints[i].graphic) continue;
        r.tints[kept++] = r.tints[i];
    }
    r.tints.resize(kept);

    r.roots.clear();
    for (const ui::Canvas* c : es->canvases())
        if (c->IsScreenSpace() && c->isRootCanvas() && c->isActiveAndEnabled() && CameraDraws(*c)) r.roots.push_back(c);
    // A total order (creation breaks ties), so std::sort, which needs no scratch buffer.
    std::sort(r.roots.begin(), r.roots.end(), [](const ui::Canvas* a, const ui::Canvas* b) {
        const bool ao = a->renderMode == ui::RenderMode::ScreenSpaceOverlay, bo = b->renderMode == ui::RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return bo;  // camera canvases first, overlays over them
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->gameObject().creationOrder() < b->gameObject().creationOrder();
    });

    auto drawImage = [&](const ui::Image& img, const Color& tint, float scale) {
        const Color c = img.DrawColor(tint);
        if (c.a <= 0.001f) return;
        const ui::Rect rect = img.rectTransform().ScreenRectNoLayout();
        if (rect.width() <= 0 || rect.height() <= 0) return;
        const SpriteLook look = LookOf(img.sprite);
        if (!look.known && r.unknownSprites.insert(img.sprite).second)
            engine::LogWarning("interface sprite \"" + img.sprite + "\" (on '" + img.gameObject().name +
                               "') is not one the desktop draws; shown as a plain box");
        float x0 = rect.min.x, y0 = rect.min.y, x1 = rect.max.x, y1 = rect.max.y;
        if (look.icon >= 0) {  // icons are square, centred in their rectangle
            const float side = std::min(x1 - x0, y1 - y0), cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1);
            ++stats_.images;
            // Field rows run top to bottom, screen y runs up.
            r.Quad(cx - side / 2, cy - side / 2, cx + side / 2, cy + side / 2, 0, 1, 1, 0, c, 3.f, 0,
                   static_cast<float>(look.icon), 1, -1, true, 0);
            return;
        }
        if (img.preserveAspect && look.layer >= 0) {  // square textures keep their shape
            const float side = std::min(x1 - x0, y1 - y0), cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1);
            x0 = cx - side / 2, x1 = cx + side / 2, y0 = cy - side / 2, y1 = cy + side / 2;
        }
        const float w = x1 - x0, h = y1 - y0;
        const float radius = look.radius < 0 ? 0.5f * std::min(w, h) : std::min(look.radius * scale, 0.5f * std::min(w, h));
        const float mode = look.layer >= 0 ? 1.f : 0.f;
        const float layer = static_cast<float>(std::max(look.layer, 0));
        ++stats_.images;
        if (img.type == ui::ImageType::Filled && img.fillMethod == ui::FillMethod::Radial360) {
            r.Quad(x0, y0, x1, y1, 0, 0, 1, 1, c, mode, radius, layer, img.fillAmount(), static_cast<float>(img.fillOrigin & 3),
                   img.fillClockwise, 0);
            return;
        }
        const ui::Rect f = img.FilledFraction();
        if (f.width() <= 0 || f.height() <= 0) return;
        // The visible part of the shape, with its place in the whole kept for the rounded corners.
        r.Quad(x0 + f.min.x * w, y0 + f.min.y * h, x0 + f.max.x * w, y0 + f.max.y * h, f.min.x, f.min.y, f.max.x, f.max.y, c,
               mode, radius, layer, 1, -1, true, 0, f.min.x, f.min.y, f.max.x, f.max.y, w, h);
    };

    auto drawText = [&](const ui::Text& t, const Color& tint, float scale) {
        const float groupAlpha = ui::CanvasGroup::Alpha(t.gameObject());
        const Color mult{tint.r, tint.g, tint.b, tint.a * groupAlpha};
        const std::string& shown = t.Shown();
        if (mult.a * t.color.a <= 0.001f || shown.empty()) return;
        const ui::Rect rect = t.rectTransform().ScreenRectNoLayout();
        const engine::HandleId key = t.Handle();
        CachedText& cache = r.textCache[(uint64_t(key.generation) << 32) | key.index];
        const ui::FontStyle style = t.fontStyle;
        const bool bold = style == ui::FontStyle::Bold || style == ui::FontStyle::BoldItalic;
        if (cache.text != shown || cache.fontSize != t.fontSize || cache.style != style || cache.anchor != t.alignment ||
            cache.rich != t.richText || cache.bestFit != t.resizeTextForBestFit || cache.minSize != t.resizeTextMinSize ||
            cache.maxSize != t.resizeTextMaxSize || cache.lineSpacing != t.lineSpacing || cache.scale != scale ||
            cache.w != rect.width() || cache.h != rect.height() || cache.atlasResets != r.atlas.resets() ||
            !(cache.color == t.color) || cache.layout.lines == 0) {
            TextStyle st;
            st.size = static_cast<float>(t.fontSize);
            st.scale = scale;
            st.color = t.color;
            st.bold = bold;
            st.anchor = static_cast<TextAnchor>(t.alignment);
            st.richText = t.richText;
            st.bestFit = t.resizeTextForBestFit;
            st.minSize = static_cast<float>(t.resizeTextMinSize);
            st.maxSize = static_cast<float>(t.resizeTextMaxSize);
            st.lineSpacing = t.lineSpacing;
            st.wrap = true;
            st.truncate = true;
            LayoutText(r.atlas, r.fonts, shown, st, 0, 0, rect.width(), rect.height(), cache.layout);
            cache.text = shown;
            cache.color = t.color;
            cache.fontSize = t.fontSize;
            cache.style = style;
            cache.anchor = t.alignment;
            cache.rich = t.richText;
            cache.bestFit = t.resizeTextForBestFit;
            cache.minSize = t.resizeTextMinSize;
            cache.maxSize = t.resizeTextMaxSize;
            cache.lineSpacing = t.lineSpacing;
            cache.scale = scale;
            cache.w = rect.width();
            cache.h = rect.height();
            cache.atlasResets = r.atlas.resets();
            ++stats_.layoutsComputed;
        }
        cache.lastFrame = r.frame;
        // The layout carries the text's own colour; canvas-group fades and control tints multiply on top.
        r.Text(cache.layout, std::round(rect.min.x), std::round(rect.min.y), mult);
        ++stats_.texts;
        stats_.glyphs += static_cast<int>(cache.layout.quads.size());
    };

    // Depth-first over each root canvas: components in order, then children in sibling order.
    struct Walker {
        Impl& r;
        decltype(drawImage)& image;
        decltype(drawText)& text;
        float scale;
        void Visit(engine::GameObject& o) {
            if (!o.activeInHierarchy()) return;
            // A faded-out layer (a panel waiting under another, a hidden group) draws nothing.
            if (o.GetComponent<ui::CanvasGroup>() && ui::CanvasGroup::Alpha(o) <= 0.001f) return;
            bool pushedClip = false;
            const bool squeezed = Squeeze(o);
            // A widget's own scale (a panel popping in, a pulsing card) about its centre; a canvas's
            // scale is its pixels per unit, already in the layout.
            const engine::Vec3& ls = o.transform().localScale;
            const bool scaled = std::abs(ls.x - 1.f) > 1e-3f && !o.GetComponent<ui::Canvas>();
            if (scaled) r.squeezes.push_back({ui::RectOf(o).ScreenRectNoLayout().center(), std::max(ls.x, 0.f)});
            const bool wasTurning = r.turning;
            const float oldCos = r.turnCos, oldSin = r.turnSin;
            const engine::Vec2 oldCentre = r.turnCentre;
            if (const engine::Quat& q = o.transform().localRotation; std::abs(q.z) > 1e-4f) {
                // A turn about the screen's axis (the wheel), drawn about the object's centre.
                const float angle = 2.f * std::atan2(q.z, q.w);
                r.turnCentre = ui::RectOf(o).ScreenRectNoLayout().center();
                r.turnCos = std::cos(angle), r.turnSin = std::sin(angle);
                r.turning = true;
            }
            for (const auto& comp : o.components()) {
                if (!comp->Alive() || !comp->enabled()) continue;
                if (auto* img = dynamic_cast<const ui::Image*>(comp.get())) {
                    image(*img, r.TintOf(img), scale);
                } else if (auto* txt = dynamic_cast<const ui::Text*>(comp.get())) {
                    text(*txt, r.TintOf(txt), scale);
                } else if (dynamic_cast<const ui::RectMask*>(comp.get()) && !pushedClip) {
                    const ui::Rect m = ui::RectOf(o).ScreenRectNoLayout();
                    ClipRect c{static_cast<int>(std::floor(m.min.x)), static_cast<int>(std::floor(m.min.y)),
                               static_cast<int>(std::ceil(m.max.x) - std::floor(m.min.x)),
                               static_cast<int>(std::ceil(m.max.y) - std::floor(m.min.y))};
                    const ClipRect outer = r.CurrentClip();
                    const int x0 = std::max(c.x, outer.x), y0 = std::max(c.y, outer.y);
                    const int x1 = std::min(c.x + c.w, outer.x + outer.w), y1 = std::min(c.y + c.h, outer.y + outer.h);
                    r.clipStack.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
                    r.clipping = true;
                    pushedClip = true;
                }
            }
            for (engine::GameObject* child : o.transform().children()) Visit(*child);
            if (pushedClip) {
                r.clipStack.pop_back();
                r.clipping = !r.clipStack.empty();
            }
            if (scaled) r.squeezes.pop_back();
            if (squeezed) r.squeezes.pop_back();
            r.turning = wasTurning, r.turnCos = oldCos, r.turnSin = oldSin, r.turnCentre = oldCentre;
        }
        /// A control under a finger eases down to 92 % of its size over a few frames and back.
        bool Squeeze(engine::GameObject& o) {
            const auto* sel = o.GetComponent<ui::Selectable>();
            if (!sel) return false;
            const bool down = sel->isPressed() && sel->IsInteractable();
            auto it = r.pressAmount.find(sel);
            if (it == r.pressAmount.end()) {
                if (!down) return false;
                it = r.pressAmount.emplace(sel, 0.f).first;
            }
            float& amount = it->second;
            amount = down ? std::min(1.f, amount + 0.5f) : std::max(0.f, amount - 0.34f);
            if (amount <= 0.f) {
                r.pressAmount.erase(it);
                return false;
            }
            r.squeezes.push_back({ui::RectOf(o).ScreenRectNoLayout().center(), 1.f - 0.08f * amount});
            return true;
        }
    };
    // The control selected by keyboard or gamepad gets a ring, drawn over its own canvas.
    const ui::Selectable* selected = es->selected();
    const ui::Canvas* selectedRoot = selected && selected->isActiveAndEnabled() ? selected->rectTransform().rootCanvas() : nullptr;
    for (const ui::Canvas* c : r.roots) {
        ++stats_.canvases;
        Walker w{r, drawImage, drawText, c->ScaleFactor()};
        w.Visit(c->gameObject());
        if (c == selectedRoot) {
            const float s = c->ScaleFactor();
            const ui::Rect rect = selected->rectTransform().ScreenRectNoLayout();
            const float pad = 6.f * s;
            const ui::Graphic* g = selected->targetGraphic.Get();
            const auto* img = dynamic_cast<const ui::Image*>(g);
            const SpriteLook look = img ? LookOf(img->sprite) : SpriteLook{};
            UiShape ring;
            ring.x0 = rect.min.x - pad, ring.y0 = rect.min.y - pad, ring.x1 = rect.max.x + pad, ring.y1 = rect.max.y + pad;
            ring.radius = look.radius < 0 ? -1.f : look.radius * s + pad;
            ring.color = {1.f, 0.85f, 0.2f, 0.95f};
            ring.outline = 4.f * s;
            Shape(ring);
        }
    }
    End();

    // Forget layouts of texts that have not been drawn for a while.
    if (r.frame % 300 == 0)
        std::erase_if(r.textCache, [&](const auto& kv) { return r.frame - kv.second.lastFrame > 300; });
}

namespace {

// A plain, opaque image over the whole screen, shown as it is laid out (the walk below has already
// ruled out faded, scaled, turned, clipped and pressed parents).
bool CoveringImage(const ui::Image& img, const ui::EventSystem& es, int width, int height) {
    if (!img.enabled() || !img.sprite.empty() || img.type == ui::ImageType::Filled) return false;
    const ui::Rect rect = img.rectTransform().ScreenRectNoLayout();
    if (rect.min.x > 0 || rect.min.y > 0 || rect.max.x < float(width) || rect.max.y < float(height)) return false;
    float alpha = img.DrawColor(Color::White()).a;
    for (const ui::Selectable* s : es.selectables())
        if (s->targetGraphic.Get() == &img) alpha *= s->CurrentTint().a;
    return alpha >= 0.999f;
}

template <class Squeezed>
bool Covers(const engine::GameObject& o, const ui::EventSystem& es, int width, int height, bool root, const Squeezed& squeezed) {
    if (!o.activeInHierarchy()) return false;
    if (o.GetComponent<ui::CanvasGroup>() && ui::CanvasGroup::Alpha(o) < 0.999f) return false;
    if (!root) {
        const engine::Vec3& ls = o.transform().localScale;
        if (std::abs(ls.x - 1.f) > 1e-3f || std::abs(o.transform().localRotation.z) > 1e-4f) return false;
        if (o.GetComponent<ui::RectMask>()) return false;
        if (const auto* sel = o.GetComponent<ui::Selectable>(); sel && (sel->isPressed() || squeezed(sel))) return false;
    }
    for (const auto& comp : o.components())
        if (const auto* img = dynamic_cast<const ui::Image*>(comp.get()); img && comp->Alive() && CoveringImage(*img, es, width, height))
            return true;
    for (const engine::GameObject* child : o.transform().children())
        if (Covers(*child, es, width, height, false, squeezed)) return true;
    return false;
}

}  // namespace

bool UiRenderer::CoversScreen(engine::Engine& engine, int width, int height) const {
    if (!ready()) return false;
    auto* es = engine.FindSystem<ui::EventSystem>();
    if (!es) return false;
    es->SettleModals();
    es->LayoutAll();
    // A control let go of a moment ago is still easing back to its size.
    auto squeezed = [this](const ui::Selectable* s) { return impl_->pressAmount.count(s) > 0; };
    for (const ui::Canvas* c : es->canvases())
        if (c->IsScreenSpace() && c->isRootCanvas() && c->isActiveAndEnabled() && CameraDraws(*c) &&
            Covers(c->gameObject(), *es, width, height, true, squeezed))
            return true;
    return false;
}

}  // namespace desktop
