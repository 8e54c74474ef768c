/*
 * Turns lists of draw items, blob shadows and particles into instanced OpenGL draws, with a sun
 * shadow map, fog, a sky dome and an optional scaled or multisampled target. Init must succeed
 * before Draw does anything, and PrepareMesh hands out the slot numbers that draw items carry. A
 * frame is BeginFrame, a Draw per camera, then EndFrame, which brings an offscreen picture to the
 * window. Within Draw the order is shadow map, clear, opaque batches, sky, blob shadows,
 * transparent items, particles. GL objects, mesh slots and scratch vectors live in Impl.
 */
#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/desktop/ProceduralTextures.h"
#include "platform/desktop/gl/GlUtil.h"
#include "platform/engine/Console.h"
#include "platform/engine/render/Geometry.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"

namespace desktop {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Shared by every pass that fogs: how much of the fog colour a point at `dist` takes. The fog mode
// is built into each program (FOG_MODE 0 off, 1 linear, 2 exp, 3 exp2): a software rasterizer
// runs every side of a branch for every pixel, so a choice made by a uniform costs all its sides.
constexpr const char* kFogFunction = R"(
uniform vec4 uFog;      // y start; z end; w density
uniform vec3 uFogColor; // linear
float FogAmount(float dist) {
#if FOG_MODE == 1
    return clamp((dist - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
#elif FOG_MODE == 2
    return 1.0 - exp(-uFog.w * dist);
#elif FOG_MODE == 3
    float k = uFog.w * dist;
    return 1.0 - exp(-k * k);
#else
    return 0.0;
#endif
}
)";

// Everything that costs per vertex stays here: the world position, the normal, the shadow-map
// coordinate (linear in world space, so interpolating it is exact), the texture coordinate and the
// fog. Colours arrive already squared (linear).
constexpr const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iST;
layout(location = 10) in vec4 iParams;  // texture layer, lit, gloss, flags (1 receives shadows, 2 world uv)
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;   // world to shadow-map texture space
uniform vec4 uShadowFade;     // z: normal offset
uniform vec3 uCameraPos;
out vec4 vColor;
out vec3 vEmission;
out vec2 vUv;
out vec3 vNormal;
out vec3 vToEye;
out vec4 vShadow;             // xyz: map coordinate and depth, w: 1 where shadows are received
flat out vec3 vMaterial;      // layer, lit, gloss
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix without forming the inverse.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-12))));
    vNormal = n;
    vColor = iColor;
    vEmission = iEmission.rgb;
    float flags = iParams.w;
    if (flags >= 2.0) {
        vec3 a = abs(n);
        vec2 p = a.y >= a.x && a.y >= a.z ? w.xz : (a.x >= a.z ? w.zy : w.xy);
        vUv = p * iST.xy + iST.zw;
        flags -= 2.0;
    } else {
        vUv = aUv * iST.xy + iST.zw;
    }
    // The distance (for fog and the shadows' fade) is taken per pixel: the ground is one box a few
    // kilometres wide, and its corners are far in the fog.
    vToEye = uCameraPos - w.xyz;
    vShadow = vec4((uShadowMatrix * vec4(w.xyz + n * uShadowFade.z, 1.0)).xyz, flags >= 1.0 ? 1.0 : 0.0);
    vMaterial = iParams.xyz;
    gl_Position = uViewProj * w;
}
)";

// Works in linear colour: the texture is squared on reading, light, emission and fog are added,
// and the square root at the end returns to display values (a texel of 0.5 becomes 0.25 and, under
// light of 1, comes out as 0.5 again). A negative layer skips the texture, and an unlit material
// skips the sun and the ambient light but still gets emission and fog. Shadows dim the sun's share
// and its highlight, while the ambient light stays.
constexpr const char* kMeshFS = R"(
uniform highp sampler2DArray uTextures;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uLightDir;       // towards the sun, unit length
uniform vec3 uLightColor;     // linear, times intensity
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec2 uShadow;         // y: texel size
uniform vec4 uShadowFade;     // x: distance where shadows start to fade, y: 1 / fade length
in vec4 vColor;
in vec3 vEmission;
in vec2 vUv;
in vec3 vNormal;
in vec3 vToEye;
in vec4 vShadow;
flat in vec3 vMaterial;
out vec4 fragColor;
// The shadow lookups are built in by SHADOW_TAPS (0 none, 1 one filtered lookup, 4 four), and
// the map's edges are handled without branches, for the same reason as the fog.
float Sunlit(float dist) {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec3 p = vShadow.xyz;
    float inside = float(all(greaterThan(p.xy, vec2(0.0))) && all(lessThan(p, vec3(1.0))));
    float fade = inside * vShadow.w * (1.0 - clamp((dist - uShadowFade.x) * uShadowFade.y, 0.0, 1.0));
#if SHADOW_TAPS == 1
    float lit = texture(uShadowMap, p);
#else
    // Four bilinear lookups a texel apart: a 4x4 texel footprint with smooth weights.
    float o = uShadow.y;
    float lit = 0.25 * (texture(uShadowMap, p + vec3(-o, -o, 0.0)) + texture(uShadowMap, p + vec3(o, -o, 0.0)) +
                        texture(uShadowMap, p + vec3(-o, o, 0.0)) + texture(uShadowMap, p + vec3(o, o, 0.0)));
#endif
    return mix(1.0, lit, fade);
#endif
}
void main() {
    vec4 c = vColor;
    if (vMaterial.x >= 0.0) {
        vec4 t = texture(uTextures, vec3(vUv, vMaterial.x));
        c *= vec4(t.rgb * t.rgb, t.a);
    }
    vec3 rgb = c.rgb;
    float dist = length(vToEye);
    if (vMaterial.y > 0.5) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, uLightDir), 0.0);
        float sun = diffuse * Sunlit(dist);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        rgb = c.rgb * (ambient + uLightColor * sun);
        if (vMaterial.z > 0.0 && sun > 0.0) {
            // The sun's highlight: a power of 32 by repeated squaring.
            float s = max(dot(n, normalize(uLightDir + vToEye / dist)), 0.0);
            s *= s; s *= s; s *= s; s *= s; s *= s;
            rgb += uLightColor * (s * vMaterial.z * sun);
        }
    }
    rgb = mix(rgb + vEmission, uFogColor, FogAmount(dist));
    fragColor = vec4(sqrt(rgb), c.a);
}
)";

// The sun's view: depth only.
constexpr const char* kDepthVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// The shadow framebuffer has no colour buffer, so this output goes nowhere; the pass leaves depth
// behind and nothing else.
constexpr const char* kDepthFS = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky dome: a sphere of directions around the camera, on the far plane. The gradient, the fog
// near the horizon and the cloud coordinates are worked out per vertex; the pixels add the sun and
// read the cloud texture.
constexpr const char* kSkyVS = R"(
layout(location = 0) in vec3 aDir;
uniform mat4 uRotViewProj;    // view rotation and projection, no translation
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec4 uSkyFog;         // rgb: fog colour, a: how much of the horizon it takes
uniform vec4 uClouds;         // xy: drift, z: cover, w: unused
out vec3 vColor;
out vec3 vDir;
out vec3 vCloud;              // uv and strength
void main() {
    float e = aDir.y;
    vec3 c = e >= 0.0 ? mix(uHorizon, uTop, pow(e, max(uExponent, 0.01)))
                      : mix(uHorizon, uBottom, pow(-e, max(uExponent, 0.01)));
    // Fogged scenes fade into the sky: the lower sky turns to the fog colour.
    c = mix(c, uSkyFog.rgb, uSkyFog.a * (1.0 - smoothstep(-0.02, 0.22, e)));
    vColor = c;
    vDir = aDir;
    vCloud = vec3(aDir.xz / max(e + 0.12, 0.05) * 0.22 + uClouds.xy, uClouds.z * smoothstep(0.02, 0.3, e));
    gl_Position = (uRotViewProj * vec4(aDir, 1.0)).xyww;
}
)";

// Both glows come from one chain of squarings: g ends as d to the 16th, and g * g is the 32nd
// power for the tighter halo. The disc fades in between cosines 0.9990 and 0.9995, about 2.6 to
// 1.8 degrees from the sun's centre. Cloud texture values below 0.42 leave clear sky and values
// above 0.78 reach the full strength set by the vertex stage.
constexpr const char* kSkyFS = R"(
uniform highp sampler2DArray uTextures;
uniform float uCloudLayer;
uniform vec3 uSunDir;         // towards the sun
uniform vec3 uSunColor;       // linear
in vec3 vColor;
in vec3 vDir;
in vec3 vCloud;
out vec4 fragColor;
void main() {
    vec3 c = vColor;
    float d = max(dot(normalize(vDir), uSunDir), 0.0);
    float g = d * d; g *= g; g *= g; g *= g;                 // d^16: the glow
    float disc = smoothstep(0.9990, 0.9995, d);
    c += uSunColor * (0.35 * g * g + 0.12 * g + 6.0 * disc);
    if (vCloud.z > 0.003) {
        float t = texture(uTextures, vec3(vCloud.xy, uCloudLayer)).r;
        float a = smoothstep(0.42, 0.78, t) * vCloud.z;
        vec3 cloud = mix(vec3(0.62, 0.66, 0.72), vec3(1.0), t) * (0.55 + 0.45 * uSunColor);
        c = mix(c, cloud, a);
    }
    fragColor = vec4(sqrt(c), 1.0);
}
)";

// Builds a flat quad from the vertex number, without a vertex buffer: numbers 0 to 3 give corners
// (-1,-1), (1,-1), (-1,1), (1,1), the order of a triangle strip. With a yaw of a quarter turn, the
// local offset (0, 1) lands at world offset (1, 0, 0).
constexpr const char* kShadowVS = R"(
layout(location = 0) in vec4 iCenterYaw;
layout(location = 1) in vec4 iSize;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec3 vWorld;
out float vStrength;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    float c = cos(iCenterYaw.w), s = sin(iCenterYaw.w);
    vec2 l = corner * iSize.xy;
    // Yaw turns +Z towards +X, as the engine's rotations do.
    vec3 offset = vec3(l.x * c + l.y * s, 0.0, -l.x * s + l.y * c);
    vWorld = iCenterYaw.xyz + offset;
    vLocal = corner;
    vStrength = iSize.z;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Black with a soft alpha: full strength out to 0.35 of the radius and nothing from 1.0 on, so the
// quad's corners, at 1.41, stay invisible and the blob reads as an ellipse. The alpha also falls
// with the fog, since black over a fogged ground would darken the fog itself.
constexpr const char* kShadowFS = R"(
uniform vec3 uCameraPos;
in vec2 vLocal;
in vec3 vWorld;
in float vStrength;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = vStrength * (1.0 - smoothstep(0.35, 1.0, r));
    a *= 1.0 - FogAmount(length(vWorld - uCameraPos));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// Spreads the quad along the camera's own right and up axes, so it faces the view however the
// camera turns. The size is the full width: with a size of 2 the unrotated corners lie 1 unit to
// each side of the centre. The corner is turned before it is scaled, and vLocal keeps the unturned
// corner for the round falloff.
constexpr const char* kBillboardVS = R"(
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iRot;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vLocal;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    float c = cos(iRot.x), s = sin(iRot.x);
    vec2 r = vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c) * 0.5 * iPosSize.w;
    vWorld = iPosSize.xyz + uCamRight * r.x + uCamUp * r.y;
    vLocal = corner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// A round particle with a soft rim: opaque to 0.55 of the radius, gone at 1.0. Nearly clear pixels
// are dropped before the fog is worked out. Fog changes the colour and leaves the alpha, so a
// distant particle turns into the fog colour rather than fading away.
constexpr const char* kBillboardFS = R"(
uniform vec3 uCameraPos;
in vec2 vLocal;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.002) discard;
    vec3 c = mix(vColor.rgb, uFogColor, FogAmount(length(vWorld - uCameraPos)));
    fragColor = vec4(sqrt(c), a);
}
)";

// The scene drawn at a fraction of the window's size, scaled up into it: one triangle over the
// window reading the picture with bilinear filtering (a plain textured pass, which a software
// rasterizer does faster than a scaling framebuffer blit).
constexpr const char* kUpscaleVS = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The picture already holds display values, because the scene shaders end in a square root, so it
// is copied without another conversion.
constexpr const char* kUpscaleFS = R"(
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";

// One drawn copy of a mesh, laid out as the eight vec4 attributes 3 to 10 of kMeshVS. Field order
// and size are a contract with the shader and with BindInstances, which steps 16 bytes per
// attribute. Both colours are stored linear, through PutLinear. The shadow pass uses the same
// layout but fills in the matrix alone.
struct Instance {
    float model[16];
    float color[4];
    float emission[4];
    float st[4];
    float params[4];
};
// Eight attributes of 16 bytes: padding or a new field would shift the offsets that BindInstances
// works out.
static_assert(sizeof(Instance) == 128);

// One blob shadow as kShadowVS reads it: centre and yaw, then the half sizes in x and y and the
// strength in z.
struct ShadowInstance {
    float centerYaw[4];
    float size[4];
};

// One particle as kBillboardVS reads it: position and full size, linear colour with alpha, and the
// rotation in the first element of rot.
struct BillboardInstance {
    float posSize[4];
    float color[4];
    float rot[4];
};

// A mesh on the graphics side, living in a slot of Impl::meshes. A vao of 0 marks a free slot,
// which is what the range checks before drawing look for. The source is held weakly, so the
// renderer does not keep an engine mesh alive; its expiry is the sign that the slot can be
// recycled.
struct GpuMesh {
    std::weak_ptr<const engine::Mesh> source;
    uint64_t id = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    // Index ranges that a draw item picks by number. PrepareMesh puts in one range over the whole
    // mesh when the geometry brings none, so subMesh 0 exists for every prepared mesh.
    std::vector<engine::SubMesh> submeshes;
    engine::Bounds bounds;
    bool used = false;
    /// A closed solid (box, cylinder, wedge, capsule, sphere): its back faces are never the nearest
    /// to the sun, so the shadow map leaves them out.
    bool closed = false;
};

// Points with dot(n, p) + d >= 0 are on the inner side. The normal has unit length, so that sum is
// a distance and can be compared with a box's reach.
struct Plane {
    Vec3 n;
    float d;
};

// A half-open range [begin, end) of Impl::order whose items share mesh and submesh. Sorting runs
// by first restores the front-to-back order between batches that grouping by mesh has lost.
struct Run {
    int first;  // smallest item index in the run
    size_t begin, end;
};

// The shaders light in linear colour: inputs are squared on the way in (alpha stays as it is).
Vec3 Linear(const engine::Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

void PutLinear(float* dst, const engine::Color& c) {
    dst[0] = c.r * c.r;
    dst[1] = c.g * c.g;
    dst[2] = c.b * c.b;
    dst[3] = c.a;
}

}  // namespace

// Owns the GL objects, with a name of 0 meaning not created yet, and the state that lasts between
// calls. Its destructor deletes GL names, so the renderer must be destroyed while its context is
// still current.
struct SceneRenderer::Impl {
    GLuint skyProgram = 0, depthProgram = 0, upscaleProgram = 0, upscaleVao = 0;
    GLint upscalePicture = -1;
    GLuint textures = 0;
    GLuint instanceBuffer = 0, casterBuffer = 0, shadowBuffer = 0, billboardBuffer = 0, skyBuffer = 0, skyIndices = 0;
    GLuint shadowVao = 0, billboardVao = 0, skyVao = 0;
    // Bytes allocated so far for each streamed buffer. Upload raises them and nothing lowers them,
    // so a busy frame sets the size for the quieter ones after it.
    size_t instanceCapacity = 0, casterCapacity = 0, shadowCapacity = 0, billboardCapacity = 0;
    GLsizei skyIndexCount = 0;
    int cloudLayer = 0;

    // Filled by position in Mesh(), so the order here must match the list of names there; swapping
    // two would send values to the wrong uniforms without an error.
    struct MeshUniforms {
        GLint viewProj, textures, shadowMap, shadowMatrix, shadowFade, shadow, lightDir, lightColor, skyAmbient,
            groundAmbient, cameraPos, fog, fogColor;
    };
    // Filled by position in Init, in the same way as MeshUniforms.
    struct SkyUniforms {
        GLint rotViewProj, top, horizon, bottom, exponent, skyFog, clouds, textures, cloudLayer, sunDir, sunColor;
    } su{};
    // Shared by the blob-shadow and particle programs. The blob program has no camera axes, so
    // camRight and camUp are -1 there and Draw does not set them.
    struct FxUniforms {
        GLint viewProj, cameraPos, fog, fogColor, camRight, camUp;
    };
    GLint depthViewProj = -1;

    // The mesh program per shadow lookup count (none, one, four) and fog mode, the blob-shadow and
    // particle programs per fog mode: each built the first time a frame needs it.
    static constexpr int kFogModes = 4, kShadowKinds = 3;
    // Indexed by lookup kind and then by FOG_MODE. An id of 0 means that the variant has not been
    // built.
    struct MeshProgram {
        GLuint id = 0;
        MeshUniforms u{};
    } meshPrograms[kShadowKinds][kFogModes];
    struct FxProgram {
        GLuint id = 0;
        FxUniforms u{};
    } blobPrograms[kFogModes], billboardPrograms[kFogModes];
    // ready is set at the very end of Init, and Draw does nothing before that. programFailed stops
    // further builds after one failure, so a broken source is not compiled again each frame;
    // variants built earlier go on being used.
    bool ready = false, programFailed = false;

    // Gives the lines put in front of a fragment source; Defines(4, 2) yields "#define SHADOW_TAPS
    // 4" and "#define FOG_MODE 2". They must come before kFogFunction, whose #if tests read
    // FOG_MODE.
    static std::string Defines(int shadowTaps, int fog) {
        return "#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n#define FOG_MODE " + std::to_string(fog) + "\n";
    }
    // A program that does not build is logged once and its draws are left out (the sources are
    // the same for every variant, so Init has already built one of each).
    const MeshProgram* Mesh(int shadowKind, int fog, std::string* error = nullptr) {
        MeshProgram& m = meshPrograms[shadowKind][fog];
        if (m.id) return &m;
        if (programFailed) return nullptr;
        std::string err;
        // The table index is the kind, not the number of lookups: kinds 0, 1 and 2 stand for 0, 1
        // and 4 taps.
        const int taps = shadowKind == 0 ? 0 : shadowKind == 1 ? 1 : 4;
        m.id = gl::BuildProgram("mesh", kMeshVS, Defines(taps, fog) + kFogFunction + kMeshFS, &err);
        if (!m.id) return Failed(err, error), nullptr;
        auto loc = [&](const char* n) { return glGetUniformLocation(m.id, n); };
        // A uniform that a variant does not use, such as uShadowMap with no taps, may be reported
        // as -1. OpenGL ignores writes to location -1, so Draw can set the full list for each
        // variant.
        m.u = {loc("uViewProj"),  loc("uTextures"),   loc("uShadowMap"),     loc("uShadowMatrix"), loc("uShadowFade"),
               loc("uShadow"),    loc("uLightDir"),   loc("uLightColor"),    loc("uSkyAmbient"),   loc("uGroundAmbient"),
               loc("uCameraPos"), loc("uFog"),        loc("uFogColor")};
        return &m;
    }
    // Builds or fetches one fog variant from the given table, for both effect programs.
    // SHADOW_TAPS is passed as 0 because these shaders look up no shadows. The returned pointer
    // stays valid as long as Impl, since the tables are plain member arrays.
    const FxProgram* Fx(FxProgram (&set)[kFogModes], const char* name, const char* vs, const char* fs, int fog,
                        std::string* error = nullptr) {
        FxProgram& p = set[fog];
        if (p.id) return &p;
        if (programFailed) return nullptr;
        std::string err;
        p.id = gl::BuildProgram(name, vs, Defines(0, fog) + kFogFunction + fs, &err);
        if (!p.id) return Failed(err, error), nullptr;
        auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
        p.u = {loc("uViewProj"), loc("uCameraPos"), loc("uFog"), loc("uFogColor"), loc("uCamRight"), loc("uCamUp")};
        return &p;
    }
    const FxProgram* Blob(int fog, std::string* error = nullptr) {
        return Fx(blobPrograms, "blob shadow", kShadowVS, kShadowFS, fog, error);
    }
    const FxProgram* Particles(int fog, std::string* error = nullptr) {
        return Fx(billboardPrograms, "billboard", kBillboardVS, kBillboardFS, fog, error);
    }
    // Init passes an error string and hands the text to its caller; Draw passes none, so the text
    // goes to the engine's log.
    void Failed(const std::string& err, std::string* error) {
        if (error) *error = err;
        else engine::LogError("3D pipeline: " + err);
        programFailed = true;
    }

    // The sun's shadow map.
    GLuint shadowFbo = 0, shadowDepth = 0;
    // Side of the map in texels, 0 when there is none. It is set after the framebuffer has proved
    // complete, so a failed attempt does not look like a finished map.
    int shadowSize = 0;
    // What the map in it was drawn for, so a frame with nearly the same view can use it again.
    struct ShadowView {
        // Cleared whenever the texture is released or the quality changes, since the stored matrix
        // would no longer fit the map.
        bool valid = false;
        uint64_t frame = 0;
        Vec3 eye{0.f}, forward{0.f}, light{0.f};
        Mat4 projection{0.f}, matrix{0.f};
    } shadowView;
    // Counted up by BeginFrame; a stored shadow view counts for the frame whose number it carries.
    uint64_t frameNumber = 0;

    // The offscreen scene target of a frame: multisampled colour and depth, and a plain colour target
    // to resolve into before scaling.
    // The colour the picture ends in (the scene target's own, or the resolved one) is a texture.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0, resolveFbo = 0, picture = 0;
    // Size and sample count of the present target, compared in MakeTarget. The count starts at -1
    // because 0 is a real setting, meaning a target without multisampling.
    int sceneW = 0, sceneH = 0, sceneSamples = -1;
    int frameW = 0, frameH = 0;
    // offscreen tells EndFrame whether there is a picture to bring to the window. It is false when
    // the frame draws into the window directly, also when that is the fallback after a target
    // could not be made.
    bool inFrame = false, offscreen = false;
    float scale = 1;
    int maxSamples = 0;
    RenderQuality quality;

    // Indexed by the slot numbers that PrepareMesh returns. Entries are reset and reused rather
    // than erased, because erasing one would shift the slots that draw items already hold.
    std::vector<GpuMesh> meshes;
    std::vector<int> freeSlots;
    // From an engine mesh's id to its slot. CollectUnusedMeshes must remove the entry along with
    // the slot, or a lookup would return a slot that has passed to another mesh.
    std::unordered_map<uint64_t, int> slotOfMesh;

    // Reused every frame so drawing allocates nothing once warmed up.
    std::vector<std::pair<uint64_t, int>> order, sorted;
    std::vector<Run> runs;
    std::vector<Instance> instances;
    std::vector<std::pair<uint64_t, int>> casterOrder;
    std::vector<Instance> casterInstances;
    std::vector<ShadowCaster> casterScratch;
    std::vector<ShadowInstance> shadowData;
    std::vector<BillboardInstance> billboardData;

    ~Impl() {
        for (auto& m : meshes) Release(m);
        for (GLuint p : {skyProgram, depthProgram, upscaleProgram})
            if (p) glDeleteProgram(p);
        if (upscaleVao) glDeleteVertexArrays(1, &upscaleVao);
        for (auto& row : meshPrograms)
            for (MeshProgram& m : row)
                if (m.id) glDeleteProgram(m.id);
        for (auto* set : {&blobPrograms, &billboardPrograms})
            for (FxProgram& p : *set)
                if (p.id) glDeleteProgram(p.id);
        if (textures) glDeleteTextures(1, &textures);
        for (GLuint b : {instanceBuffer, casterBuffer, shadowBuffer, billboardBuffer, skyBuffer, skyIndices})
            if (b) glDeleteBuffers(1, &b);
        for (GLuint v : {shadowVao, billboardVao, skyVao})
            if (v) glDeleteVertexArrays(1, &v);
        ReleaseShadowMap();
        ReleaseTarget();
    }

    // The assignment from an empty GpuMesh sets vao to 0, which marks the slot as free, and also
    // clears the id, so a caller that needs the id must read it first.
    static void Release(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = GpuMesh{};
    }

    // Also forgets the stored view: without that, a later pass in the same frame could match it
    // and sample a new map that nothing has been drawn into.
    void ReleaseShadowMap() {
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowDepth) glDeleteTextures(1, &shadowDepth);
        shadowFbo = shadowDepth = 0;
        shadowSize = 0;
        shadowView.valid = false;
    }

    void ReleaseTarget() {
        for (GLuint* f : {&sceneFbo, &resolveFbo})
            if (*f) glDeleteFramebuffers(1, f), *f = 0;
        for (GLuint* rb : {&sceneColor, &sceneDepth})
            if (*rb) glDeleteRenderbuffers(1, rb), *rb = 0;
        if (picture) glDeleteTextures(1, &picture), picture = 0;
        sceneW = sceneH = 0;
        sceneSamples = -1;
    }

    // A depth texture compared in the lookup: the filtering then blends lit and shadowed results.
    bool MakeShadowMap(int size) {
        // Keeps the present map when the size is unchanged, so this can be called for each pass. A
        // false result makes Draw go on without a shadow map rather than fail.
        if (size == shadowSize && shadowFbo) return true;
        ReleaseShadowMap();
        glGenTextures(1, &shadowDepth);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With this mode a lookup returns how much of the filter area passes the depth test
        // instead of the raw depth, as sampler2DShadow expects. LEQUAL makes a point lit when it
        // is no farther from the sun than the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        // A framebuffer without a colour attachment needs its draw and read buffers set to none;
        // otherwise some drivers report it as incomplete.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            ReleaseShadowMap();
            return false;
        }
        shadowSize = size;
        return true;
    }

    // Makes or keeps the offscreen target for this size and sample count. On failure everything
    // made so far is released and the sizes reset, so the next frame starts afresh, and BeginFrame
    // draws into the window instead.
    bool MakeTarget(int w, int h, int samples) {
        if (w == sceneW && h == sceneH && samples == sceneSamples && sceneFbo) return true;
        ReleaseTarget();
        auto storage = [&](GLuint& rb, GLenum format, int n) {
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            if (n > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, w, h);
            else glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
        };
        glGenTextures(1, &picture);
        glBindTexture(GL_TEXTURE_2D, picture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        // With samples, colour goes to a renderbuffer that EndFrame resolves into the picture;
        // without, the scene is drawn straight into the picture texture, which saves that copy.
        if (samples > 0) {
            storage(sceneColor, GL_RGBA8, samples);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
        } else {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
        }
        // Depth must have the same sample count as colour, or the framebuffer is incomplete;
        // storage() takes the plain path when the count is 0.
        storage(sceneDepth, GL_DEPTH24_STENCIL8, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (ok && samples > 0) {
            // A multisampled picture is resolved into the texture first.
            glGenFramebuffers(1, &resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
            ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            ReleaseTarget();
            return false;
        }
        sceneW = w, sceneH = h, sceneSamples = samples;
        return true;
    }

    // Replaces the contents of a streamed buffer. Growth at least doubles: with a capacity of 1000
    // bytes, a need of 1200 gives 2000, and a need of 5000 gives 5000. The buffer keeps its name,
    // so vertex arrays that point at it stay valid after the reallocation.
    static void Upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
        // Fresh storage each time (orphaning), so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }

    // The program that owns these locations must be in use, since glUniform writes to the current
    // program. The fog colour is squared here because the shaders mix it in before their square
    // root.
    void SetFog(GLint fogLoc, GLint colorLoc, const Environment& env) {
        const float mode = env.fog == Environment::FogMode::Off ? 0.f
                           : env.fog == Environment::FogMode::Linear ? 1.f
                           : env.fog == Environment::FogMode::Exponential ? 2.f : 3.f;
        glUniform4f(fogLoc, mode, env.fogStart, env.fogEnd, env.fogDensity);
        const Vec3 f = Linear(env.fogColor);
        glUniform3f(colorLoc, f.x, f.y, f.z);
    }

    // Binds a batch's slice of an instance buffer to the mesh's instance attributes.
    static void BindInstances(GLuint buffer, size_t first, GLuint attributes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // Shifting the attribute pointers picks the batch's first instance: one that starts at
        // instance 3 begins at byte 384, and its attribute 7 (the colour) at 384 + 64. The mesh's
        // vertex array must be bound, because the pointers are stored in it. The depth pass asks
        // for 4 attributes, the matrix; the colour pass for 8.
        const uintptr_t base = first * sizeof(Instance);
        for (GLuint a = 0; a < attributes; ++a)
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + a * 16));
    }

    // Returns the matrix from world space to shadow-map texture coordinates, as kMeshVS needs it.
    // When casters is null, the opaque items of this pass cast instead. MakeShadowMap must have
    // succeeded before.
    Mat4 DrawShadowMap(const CameraView& cam, const Environment& env, const std::vector<DrawItem>& items,
                       const std::vector<ShadowCaster>* casters, RenderStats& stats);
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::ready() const { return impl_->ready; }

// Brings the settings into ranges that the rest relies on: a shadow size of 100 becomes 256, 0 or
// less turns the map off, and 3 taps become 4, the only counts with a program being 1 and 4.
// maxSamples is 0 until Init has asked the driver, so msaa comes out as 0 if this is called
// earlier. A shadow distance of at least 5 keeps Draw's fade length from being zero.
void SceneRenderer::SetQuality(const RenderQuality& q) {
    RenderQuality& cur = impl_->quality;
    cur = q;
    cur.renderScale = std::clamp(q.renderScale, 0.25f, 1.f);
    cur.msaa = std::clamp(q.msaa, 0, impl_->maxSamples);
    cur.shadowMapSize = q.shadowMapSize <= 0 ? 0 : std::clamp(q.shadowMapSize, 256, 4096);
    cur.shadowTaps = q.shadowTaps > 1 ? 4 : 1;
    cur.shadowDistance = std::clamp(q.shadowDistance, 5.f, 500.f);
    // The kept map may have been drawn for another size or distance.
    impl_->shadowView.valid = false;
}

const RenderQuality& SceneRenderer::quality() const { return impl_->quality; }
int SceneRenderer::maxSamples() const { return impl_->maxSamples; }

// Creates the programs, textures, buffers and vertex arrays that do not depend on a mesh or a
// frame. It needs a current GL context, and it returns false with the reason in error at the first
// program that does not build or when GL has reported an error by the end.
bool SceneRenderer::Init(std::string* error, int textureSize) {
    Impl& r = *impl_;
    // The most involved variant of each program is built now, so a broken source shows here.
    if (!r.Mesh(2, 3, error) || !r.Blob(3, error) || !r.Particles(3, error)) return false;
    r.skyProgram = gl::BuildProgram("sky", kSkyVS, kSkyFS, error);
    if (!r.skyProgram) return false;
    r.depthProgram = gl::BuildProgram("shadow map", kDepthVS, kDepthFS, error);
    if (!r.depthProgram) return false;
    r.upscaleProgram = gl::BuildProgram("upscale", kUpscaleVS, kUpscaleFS, error);
    if (!r.upscaleProgram) return false;
    r.upscalePicture = glGetUniformLocation(r.upscaleProgram, "uPicture");
    glGenVertexArrays(1, &r.upscaleVao);

    auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    const GLuint sp = r.skyProgram;
    r.su = {loc(sp, "uRotViewProj"), loc(sp, "uTop"),      loc(sp, "uHorizon"),    loc(sp, "uBottom"),
            loc(sp, "uExponent"),    loc(sp, "uSkyFog"),   loc(sp, "uClouds"),     loc(sp, "uTextures"),
            loc(sp, "uCloudLayer"),  loc(sp, "uSunDir"),   loc(sp, "uSunColor")};
    r.depthViewProj = loc(r.depthProgram, "uLightViewProj");
    glGetIntegerv(GL_MAX_SAMPLES, &r.maxSamples);
    // The driver's limit, capped at 8 and kept from going below 0; SetQuality clamps against it.
    r.maxSamples = std::max(0, std::min(r.maxSamples, 8));

    // Every procedural texture is one layer of a single array, so texture changes never split a batch.
    textureSize = std::clamp(textureSize, 16, 1024);
    glGenTextures(1, &r.textures);
    glBindTexture(GL_TEXTURE_2D_ARRAY, r.textures);
    UploadProceduralTextureArray(textureSize);  // with its mip levels, built on the texture workers
    // Nearest mip level: trilinear filtering costs a software rasterizer twice the texture reads.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Looked up once, since the sky reads the same layer in each pass.
    r.cloudLayer = ProceduralTextureLayer("clouds");

    glGenBuffers(1, &r.instanceBuffer);
    glGenBuffers(1, &r.casterBuffer);
    glGenBuffers(1, &r.shadowBuffer);
    glGenBuffers(1, &r.billboardBuffer);

    glGenVertexArrays(1, &r.shadowVao);
    glBindVertexArray(r.shadowVao);
    // glVertexAttribPointer stores the buffer bound at that moment in the vertex array, so the
    // buffer must be bound before the loop. Later uploads reallocate the same buffer name, and
    // this setup need not be repeated.
    glBindBuffer(GL_ARRAY_BUFFER, r.shadowBuffer);
    for (GLuint a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(a * 16)));
        // A divisor of 1 moves on once per instance, so the four corners of a quad share one
        // record.
        glVertexAttribDivisor(a, 1);
    }
    glGenVertexArrays(1, &r.billboardVao);
    glBindVertexArray(r.billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.billboardBuffer);
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(a * 16)));
        glVertexAttribDivisor(a, 1);
    }

    // The sky dome: rings of directions, denser near the horizon where the gradient and the fog change.
    {
        constexpr int kSegments = 32, kRings = 16;
        std::vector<float> dirs;
        std::vector<uint32_t> idx;
        for (int j = 0; j <= kRings; ++j) {
            // Squaring t while keeping its sign bunches the rings around the horizon: ring 8 of 16
            // lies at 0 degrees, ring 9 at about 1.4, ring 12 at 22.5 and ring 16 at 90.
            const float t = float(j) / kRings * 2.f - 1.f;  // -1 (nadir) .. 1 (zenith)
            const float e = std::copysign(t * t, t) * 1.5707963f;
            // The first column is repeated as the last one, 33 points per ring, so the index loop
            // needs no wrap-around.
            for (int i = 0; i <= kSegments; ++i) {
                const float a = float(i) / kSegments * 6.2831853f;
                dirs.insert(dirs.end(), {std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)});
            }
        }
        for (int j = 0; j < kRings; ++j)
            for (int i = 0; i < kSegments; ++i) {
                // a is a point on ring j and b the one above it on ring j + 1, 33 places further
                // on. The 16 by 32 cells give two triangles each, 3072 indices in all. Their
                // winding does not matter, as the sky is drawn without culling.
                const uint32_t a = uint32_t(j * (kSegments + 1) + i), b = a + kSegments + 1;
                idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        glGenVertexArrays(1, &r.skyVao);
        glBindVertexArray(r.skyVao);
        glGenBuffers(1, &r.skyBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, r.skyBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dirs.size() * sizeof(float)), dirs.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        glGenBuffers(1, &r.skyIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.skyIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        r.skyIndexCount = static_cast<GLsizei>(idx.size());
    }
    glBindVertexArray(0);
    // The GL calls above are not checked one by one; an error they left behind is picked up here,
    // before the renderer counts as ready.
    const std::string glError = gl::TakeError();
    if (!glError.empty()) {
        if (error) *error = "setting up the 3D pipeline: " + glError;
        return false;
    }
    r.ready = true;
    return true;
}

// Uploads a mesh on first sight and returns its slot; later calls with the same mesh id find the
// slot without touching GL. A null mesh gives -1, which the checks in Draw and DrawShadowMap skip.
// The slot stays the mesh's own until the mesh has been destroyed and CollectUnusedMeshes has run.
int SceneRenderer::PrepareMesh(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh) return -1;
    Impl& r = *impl_;
    if (auto it = r.slotOfMesh.find(mesh->id()); it != r.slotOfMesh.end()) return it->second;
    const engine::MeshGeometry g = mesh->BuildGeometry();
    GpuMesh m;
    m.source = mesh;
    m.id = mesh->id();
    m.bounds = mesh->bounds();
    {
        using engine::MeshKind;
        const MeshKind k = mesh->kind();
        m.closed = k == MeshKind::Box || k == MeshKind::Cylinder || k == MeshKind::Wedge || k == MeshKind::Capsule ||
                   k == MeshKind::Sphere;
    }
    // Faces come with their own corners; corners equal in position, normal and texture coordinate
    // (the two triangles of a flat quad) are merged so the vertex stage shades them once. An open
    // table of vertex numbers keyed by the corner's bits finds the equal ones.
    std::vector<float> verts;
    verts.reserve(g.positions.size() * 8);
    // From a corner's number in the source geometry to its number among the merged vertices, used
    // to rewrite the indices.
    std::vector<uint32_t> remap(g.positions.size());
    // The table is a power of two, so masking the hash gives a place in it, and at least twice the
    // number of corners: 36 corners give 128 places. It can therefore not fill up, and the probing
    // loop is sure to meet an empty place.
    size_t tableSize = 16;
    while (tableSize < g.positions.size() * 2) tableSize *= 2;
    constexpr uint32_t kEmpty = ~0u;
    std::vector<uint32_t> table(tableSize, kEmpty);
    for (size_t i = 0; i < g.positions.size(); ++i) {
        const Vec3 p = g.positions[i];
        // Geometry may lack normals or texture coordinates; such corners get an upward normal and
        // coordinate (0, 0).
        const Vec3 n = i < g.normals.size() ? g.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < g.uvs.size() ? g.uvs[i] : Vec2(0.f);
        const float v[8] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y};
        uint64_t h = 1469598103934665603ull;  // FNV-1a over the corner's bytes
        for (size_t b = 0; b < sizeof v; ++b) h = (h ^ reinterpret_cast<const unsigned char*>(v)[b]) * 1099511628211ull;
        size_t at = static_cast<size_t>(h) & (tableSize - 1);
        // Steps on from place to place until an equal corner or an empty place turns up. The
        // comparison goes by bits, so 0.0 and -0.0 count as different; that costs a vertex but
        // changes nothing in the picture.
        while (table[at] != kEmpty && std::memcmp(&verts[size_t(table[at]) * 8], v, sizeof v) != 0)
            at = (at + 1) & (tableSize - 1);
        if (table[at] == kEmpty) {
            table[at] = static_cast<uint32_t>(verts.size() / 8);
            verts.insert(verts.end(), v, v + 8);
        }
        remap[i] = table[at];
    }
    std::vector<uint32_t> indices(g.indices.size());
    // An index outside the geometry's corners becomes 0, so the graphics card is not sent past the
    // end of the vertex buffer.
    for (size_t i = 0; i < g.indices.size(); ++i) indices[i] = g.indices[i] < remap.size() ? remap[g.indices[i]] : 0;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // A vertex is 32 bytes: position at 0, normal at 12, texture coordinate at 24, the same order
    // as the array v above.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    glGenBuffers(1, &m.ibo);
    // The index buffer's binding is part of the vertex array, so it has to be made while m.vao is
    // bound; the draw calls bind the vertex array and nothing else for indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(g.indices.size());
    m.submeshes = g.submeshes;
    if (m.submeshes.empty()) m.submeshes.push_back({0, static_cast<uint32_t>(g.indices.size())});
    // Instance attributes come from the shared instance buffer; their offsets are set per batch.
    glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
    // Attributes 3 to 10 match the fields of Instance and move on once per instance.
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);

    int slot;
    // Takes a slot freed by CollectUnusedMeshes before growing the list, which keeps the list as
    // long as the largest number of meshes held at once.
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
        r.meshes[slot] = std::move(m);
    } else {
        slot = static_cast<int>(r.meshes.size());
        r.meshes.push_back(std::move(m));
    }
    r.slotOfMesh[mesh->id()] = slot;
    return slot;
}

// Frees the buffers of meshes that no longer have an owner. The vao test matters: a free slot also
// has an expired source, and without the test it would go onto the free list again and later be
// given to two meshes. The map entry is erased before Release, which clears the id.
void SceneRenderer::CollectUnusedMeshes() {
    Impl& r = *impl_;
    for (size_t i = 0; i < r.meshes.size(); ++i)
        if (r.meshes[i].vao && r.meshes[i].source.expired()) {
            r.slotOfMesh.erase(r.meshes[i].id);
            Impl::Release(r.meshes[i]);
            r.freeSlots.push_back(static_cast<int>(i));
        }
}

size_t SceneRenderer::meshCount() const { return impl_->meshes.size() - impl_->freeSlots.size(); }

// Chooses where the frame's passes draw. A window of 1280x720 at a scale of 0.5 gives a 640x360
// target; at full scale without multisampling the test stops early and no target is made. If
// making one fails, the scale returns to 1 so that Draw uses the camera rectangles unchanged. The
// window itself is not cleared here; that is left to the cameras.
void SceneRenderer::BeginFrame(int width, int height) {
    Impl& r = *impl_;
    r.frameW = std::max(1, width), r.frameH = std::max(1, height);
    r.inFrame = true;
    ++r.frameNumber;
    r.scale = r.quality.renderScale;
    const int w = std::max(1, static_cast<int>(std::lround(r.frameW * r.scale)));
    const int h = std::max(1, static_cast<int>(std::lround(r.frameH * r.scale)));
    r.offscreen = (r.quality.msaa > 0 || w != r.frameW || h != r.frameH) && r.MakeTarget(w, h, r.quality.msaa);
    if (!r.offscreen) {
        r.scale = 1;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, r.sceneFbo);
    glViewport(0, 0, w, h);
    // Clearing obeys the scissor rectangle and the write masks, so settings left over from earlier
    // drawing would leave parts of the old picture standing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Brings an offscreen picture to the window and leaves the window's framebuffer bound. A call
// without a matching BeginFrame does nothing, and a frame drawn directly needs the viewport reset
// and no more.
void SceneRenderer::EndFrame() {
    Impl& r = *impl_;
    if (!r.inFrame) return;
    r.inFrame = false;
    // What draws next (the interface) covers the whole window.
    glViewport(0, 0, r.frameW, r.frameH);
    if (!r.offscreen) return;
    glDisable(GL_SCISSOR_TEST);
    // A multisampled renderbuffer cannot be read as a plain texture, so its samples are first
    // averaged into the picture. Source and destination have the same size; the change of size is
    // left to the triangle below.
    if (r.sceneSamples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.resolveFbo);
        glBlitFramebuffer(0, 0, r.sceneW, r.sceneH, 0, 0, r.sceneW, r.sceneH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // These switches are turned off for the copy and put back afterwards, so code drawing after
    // the frame finds them as they were.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(r.upscaleProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.picture);
    glUniform1i(r.upscalePicture, 0);
    glBindVertexArray(r.upscaleVao);
    // kUpscaleVS makes the corners (-1,-1), (3,-1) and (-1,3) from the vertex numbers; that one
    // triangle covers the window and has no diagonal seam. upscaleVao has no attributes, but the
    // core profile wants a vertex array bound for a draw.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    if (depthTest) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (blend) glEnable(GL_BLEND);
    r.offscreen = false;
    r.scale = 1;
}

// Fits the sun's orthographic view around the part of the camera's view that shadows cover (a
// sphere, so its size does not change as the camera turns) and draws the casters' depth. The map
// moves in whole texels, so still shadows do not crawl while the camera moves.
Mat4 SceneRenderer::Impl::DrawShadowMap(const CameraView& cam, const Environment& env,
                                        const std::vector<DrawItem>& items, const std::vector<ShadowCaster>* casters,
                                        RenderStats& stats) {
    // How far in front of the camera shadows are drawn, in world units.
    const float reach = quality.shadowDistance;
    const Mat4 invViewProj = glm::inverse(cam.projection * cam.view);
    // The third row of the view matrix is the viewing direction, the engine's view space having +z
    // ahead.
    const Vec3 forward = glm::normalize(Vec3(cam.view[0][2], cam.view[1][2], cam.view[2][2]));
    Vec3 corners[5] = {cam.position, {}, {}, {}, {}};
    for (int k = 0; k < 4; ++k) {
        // Unprojects the four corners of the far plane; the division by w undoes the perspective.
        const Vec4 far = invViewProj * Vec4(k & 1 ? 1.f : -1.f, k & 2 ? 1.f : -1.f, 1.f, 1.f);
        const Vec3 dir = glm::normalize(Vec3(far) / far.w - cam.position);
        // Dividing by the cosine puts the corner at depth reach rather than at distance reach, so
        // the four lie in one plane. The lower bound of 0.2 keeps a very wide view from pushing
        // them out without limit.
        corners[k + 1] = cam.position + dir * (reach / std::max(0.2f, glm::dot(dir, forward)));
    }
    Vec3 centre(0.f);
    for (const Vec3& c : corners) centre += c * 0.2f;
    // With a reach of 60 and a square 90 degree view, the corners lie at (±60, ±60, 60) from the
    // eye, the centre 48 ahead and the farthest corner 85.7 from it. Rounding up gives 86, so
    // small numeric differences between frames do not change the size of a texel.
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius);

    const Vec3 travel = glm::normalize(glm::length(env.lightDirection) > 1e-6f ? env.lightDirection : Vec3(0, -1, 0));
    // A sun straight above or below would be parallel to the usual up axis, and the light's view
    // would have no defined sideways direction.
    const Vec3 up = std::abs(travel.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Casters up to 80 m up-sun of the covered sphere still throw their shadow into it.
    constexpr float kBehind = 80.f;
    // Looks from the world origin, not from the sphere's centre, so these axes depend on the sun
    // alone and the texel grid below stays fixed in the world while the camera moves.
    Mat4 view = glm::lookAtLH(Vec3(0.f), travel, up);
    // Snap the centre to the texel grid in the light's view.
    const float texel = 2.f * radius / float(shadowSize);
    Vec3 lc = Vec3(view * Vec4(centre, 1.f));
    // With a texel of 0.084, a centre at 10.00 and one at 10.05 both snap to 9.996, so the map
    // stays put until the camera has moved a whole texel.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // The near side reaches 80 further towards the sun than the sphere, and the far side ends with
    // the sphere.
    const Mat4 proj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                      lc.z - radius - kBehind, lc.z + radius);
    const Mat4 lightViewProj = proj * view;

    // Casters that reach into the map, grouped by mesh.
    casterOrder.clear();
    auto consider = [&](int mesh, const Mat4& model, size_t index) {
        if (mesh < 0 || mesh >= static_cast<int>(meshes.size()) || !meshes[mesh].vao) return;
        // The bounds in world space; extents are half sizes, so the slab test below takes boxes
        // less than 0.4 thick and more than 4 across.
        const engine::Bounds b = meshes[mesh].bounds.Transformed(model);
        // Wide flat slabs (ground, roads, floors) only receive: drawing them would fill the map.
        const float wide = std::max(b.extents.x, b.extents.z);
        if (b.extents.y < 0.2f && wide > 2.f) return;
        const Vec3 p = Vec3(view * Vec4(b.center, 1.f));
        // The length of the half diagonal is a radius around the box, so the tests need no care
        // for how the box is turned in the light's view. They may keep a caster that just misses
        // the map, at the price of some drawing.
        const float ext = glm::length(b.extents);
        if (std::abs(p.x - lc.x) > radius + ext || std::abs(p.y - lc.y) > radius + ext) return;
        if (p.z - ext > lc.z + radius || p.z + ext < lc.z - radius - kBehind) return;
        // Closed solids first (drawn with back faces culled), then the rest from both sides.
        casterOrder.push_back({(meshes[mesh].closed ? 0 : uint64_t(1) << 40) | uint64_t(mesh), static_cast<int>(index)});
    };
    const std::vector<ShadowCaster>* list = casters;
    if (!list) {
        // Without a list from the caller the opaque items of this pass cast; transparent ones
        // throw no shadow. The list is built before culling to the camera, so an object outside
        // the picture can still throw its shadow into it.
        casterScratch.clear();
        for (const DrawItem& it : items)
            if (!it.transparent) casterScratch.push_back({it.mesh, it.model});
        list = &casterScratch;
    }
    for (size_t i = 0; i < list->size(); ++i) consider((*list)[i].mesh, (*list)[i].model, i);
    std::sort(casterOrder.begin(), casterOrder.end());
    // Fills in the matrix alone, the one part that kDepthVS reads, but keeps the stride of
    // Instance so that BindInstances serves both buffers.
    casterInstances.resize(casterOrder.size());
    for (size_t k = 0; k < casterOrder.size(); ++k)
        std::memcpy(casterInstances[k].model, &(*list)[static_cast<size_t>(casterOrder[k].second)].model[0][0], 64);
    stats.shadowCasters += static_cast<int>(casterOrder.size());

    GLint target = 0;
    // The map is drawn in the middle of a pass, so the framebuffer bound on entry is put back at
    // the end. The viewport is not: Draw sets its own afterwards.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, more on slanted faces, so that rounding
    // does not make a surface shade itself.
    glPolygonOffset(1.6f, 4.f);
    if (!casterInstances.empty()) {
        Upload(casterBuffer, casterCapacity, casterInstances.data(), casterInstances.size() * sizeof(Instance));
        glUseProgram(depthProgram);
        glUniformMatrix4fv(depthViewProj, 1, GL_FALSE, &lightViewProj[0][0]);
        for (size_t k = 0; k < casterOrder.size();) {
            // Sorting has put copies of one mesh side by side, so a stretch of equal keys becomes
            // one instanced draw.
            size_t e = k + 1;
            while (e < casterOrder.size() && casterOrder[e].first == casterOrder[k].first) ++e;
            // The low 32 bits of the key are the slot; bit 40 served only to sort open meshes
            // after closed ones.
            const GpuMesh& gm = meshes[casterOrder[k].first & 0xffffffffu];
            // Open shapes (planes, signs, model parts) cast from both sides.
            if (gm.closed) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            glBindVertexArray(gm.vao);
            BindInstances(casterBuffer, k, 4);
            // Draws the whole index buffer in one go, since submeshes differ in material and that
            // does not matter to depth.
            glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(e - k));
            ++stats.drawCalls;
            k = e;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    // Clip space to texture space.
    const Mat4 bias = glm::translate(Mat4(1.f), Vec3(0.5f)) * glm::scale(Mat4(1.f), Vec3(0.5f));
    // Clip coordinates run from -1 to 1 and texture coordinates and depth from 0 to 1, so a value
    // of -0.5 becomes 0.25. The projection is orthographic and w stays 1, which is why the shader
    // needs no division.
    return bias * lightViewProj;
}

// Draws one camera's view into the current target, inside or outside a BeginFrame and EndFrame
// pair. casters may be null; a list lets objects outside this camera's items throw shadows, and
// makes the map reusable within the frame. Items with an invalid slot or submesh are left out
// quietly.
void SceneRenderer::Draw(const CameraView& camIn, const Environment& env, const std::vector<DrawItem>& items,
                         const std::vector<BlobShadow>& shadows, const std::vector<Billboard>& billboards,
                         const std::vector<ShadowCaster>* casters) {
    Impl& r = *impl_;
    if (!ready()) return;
    ++stats_.cameras;
    stats_.itemsSubmitted += static_cast<int>(items.size());

    // Inside a scaled frame the passes' pixel rectangles shrink with the target.
    CameraView cam = camIn;
    if (r.inFrame && r.scale != 1.f) {
        // Rounds the two edges rather than the width, so views side by side still meet: at a scale
        // of 0.5, the ranges 0 to 5 and 5 to 10 become 0 to 3 and 3 to 5, without a gap or an
        // overlap.
        const int x0 = static_cast<int>(std::lround(camIn.x * r.scale)), y0 = static_cast<int>(std::lround(camIn.y * r.scale));
        const int x1 = static_cast<int>(std::lround((camIn.x + camIn.width) * r.scale));
        const int y1 = static_cast<int>(std::lround((camIn.y + camIn.height) * r.scale));
        cam.x = x0, cam.y = y0, cam.width = std::max(1, x1 - x0), cam.height = std::max(1, y1 - y0);
    }

    const Mat4 viewProj = cam.projection * cam.view;
    // This element is 1 in an orthographic matrix and 0 in a perspective one; orthographic cameras
    // get no shadow map.
    const bool perspective = cam.projection[3][3] != 1.f;
    const bool sunlit = env.lightIntensity > 0 && glm::length(env.lightDirection) > 1e-6f;
    // MakeShadowMap comes last in the condition, so no map is allocated for a pass that would not
    // use one.
    const bool shadowMapped = r.quality.shadowMapSize > 0 && perspective && sunlit && !items.empty() &&
                              r.MakeShadowMap(r.quality.shadowMapSize);
    Mat4 shadowMatrix(0.f);
    if (shadowMapped) {
        // The map depends on the view, the sun and the casters. A caller's list of casters is the
        // whole frame's, so a second camera pass with the same view (an overlay camera) uses the
        // map the first one drew. (A map kept from the frame before would leave a moving car
        // shading itself a little out of step: stripes on its own body.)
        Impl::ShadowView& last = r.shadowView;
        const Vec3 forward(cam.view[0][2], cam.view[1][2], cam.view[2][2]);
        const bool sameView = glm::distance(last.eye, cam.position) < 1e-4f &&
                              glm::dot(last.forward, forward) > 0.99999f && last.projection == cam.projection;
        // Reuse needs a caller's list, because without one the casters are this pass's own items,
        // which may differ from the last camera's. The frame number rules out a map from an
        // earlier frame.
        if (last.valid && casters && r.inFrame && last.frame == r.frameNumber && sameView &&
            last.light == env.lightDirection) {
            shadowMatrix = last.matrix;
            ++stats_.shadowMapsReused;
        } else {
            shadowMatrix = r.DrawShadowMap(cam, env, items, casters, stats_);
            last = {true, r.frameNumber, cam.position, forward, env.lightDirection, cam.projection, shadowMatrix};
        }
    }

    glViewport(cam.x, cam.y, cam.width, cam.height);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor rectangle, so a camera covering part of the target clears that
    // part and leaves the rest.
    glScissor(cam.x, cam.y, cam.width, cam.height);
    GLbitfield clear = 0;
    if (cam.clearColor) {
        // The background is used without squaring: the target holds display values, the shaders
        // having taken the square root before writing.
        glClearColor(cam.background.r, cam.background.g, cam.background.b, 1.f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    // Clearing the colour clears the depth too, or depth left from an earlier camera would hide
    // parts of the new view. With neither flag the pass draws over what is there.
    if (cam.clearDepth || cam.clearColor) clear |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (clear) glClear(clear);
    glDisable(GL_BLEND);

    // Frustum planes (pointing inwards) for culling by world bounds.
    Plane planes[6];
    {
        // glm stores columns first, so row i is made of element i of each column.
        auto row = [&](int i) { return Vec4(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        // A point is in view when each clip coordinate lies between -w and w. The left side, x >=
        // -w, is the sum of the fourth and the first row; the right side is their difference, and
        // so on for y and z.
        const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            const float len = glm::length(Vec3(p[i]));
            planes[i] = {Vec3(p[i]) / len, p[i].w / len};
        }
    }
    auto visible = [&](const DrawItem& it) {
        if (it.mesh < 0 || it.mesh >= static_cast<int>(r.meshes.size()) || !r.meshes[it.mesh].vao) return false;
        if (it.subMesh < 0 || it.subMesh >= static_cast<int>(r.meshes[it.mesh].submeshes.size())) return false;
        const engine::Bounds b = r.meshes[it.mesh].bounds.Transformed(it.model);
        // The last term is how far the box reaches along the normal. For normal (1, 0, 0) and d =
        // 5, a box centred at x = -6 with half width 2 gives 1 and stays; with half width 0.5 it
        // gives -0.5 and is dropped.
        for (const Plane& pl : planes)
            if (glm::dot(pl.n, b.center) + pl.d + glm::dot(glm::abs(pl.n), b.extents) < 0) return false;
        return true;
    };

    // Without a usable sun the vector points straight up, because normalizing a zero direction
    // would give NaN; the sun's colour is then zero, so the direction has no effect on the light.
    const Vec3 toSun = -glm::normalize(sunlit ? env.lightDirection : Vec3(0, -1, 0));
    const float li = sunlit ? env.lightIntensity : 0.f;
    const Vec3 sunColor = Linear(env.lightColor) * li;

    // The sky last among the opaque things, at the far plane: only uncovered pixels are shaded.
    auto drawSky = [&] {
        if (!cam.drawSky) return;
        glEnable(GL_DEPTH_TEST);
        // kSkyVS sets z equal to w, which is depth 1, the value of a cleared buffer; a strict
        // less-than test would reject the sky.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(r.skyProgram);
        // Keeping just the rotation of the view leaves the dome centred on the camera, so it does
        // not come nearer as the camera moves.
        const Mat4 rot = cam.projection * Mat4(glm::mat3(cam.view));
        glUniformMatrix4fv(r.su.rotViewProj, 1, GL_FALSE, &rot[0][0]);
        const Vec3 top = Linear(env.skyTop), hor = Linear(env.skyHorizon), bot = Linear(env.skyBottom);
        glUniform3f(r.su.top, top.x, top.y, top.z);
        glUniform3f(r.su.horizon, hor.x, hor.y, hor.z);
        glUniform3f(r.su.bottom, bot.x, bot.y, bot.z);
        glUniform1f(r.su.exponent, env.skyExponent);
        const Vec3 fogc = Linear(env.fogColor);
        glUniform4f(r.su.skyFog, fogc.x, fogc.y, fogc.z, env.fog == Environment::FogMode::Off ? 0.f : 1.f);
        // The clouds slide along u and about a third as fast along v. At a time of 100 the offsets
        // are 0.4 and 0.148 of the texture, and GL_REPEAT lets them grow past 1.
        const float drift = env.time * 0.004f;
        glUniform4f(r.su.clouds, drift, drift * 0.37f, std::clamp(env.cloudiness, 0.f, 1.f), 0.f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, r.textures);
        glUniform1i(r.su.textures, 0);
        glUniform1f(r.su.cloudLayer, static_cast<float>(r.cloudLayer));
        glUniform3f(r.su.sunDir, toSun.x, toSun.y, toSun.z);
        glUniform3f(r.su.sunColor, sunColor.x, sunColor.y, sunColor.z);
        glBindVertexArray(r.skyVao);
        glDrawElements(GL_TRIANGLES, r.skyIndexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        // Culling and depth writes go back on, as the blob shadows and transparent items that
        // follow count on culling.
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    };

    // Opaque items grouped by mesh; transparent ones back to front after them.
    r.order.clear();
    int transparentStart = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (!items[i].transparent && visible(items[i]))
            r.order.push_back({(uint64_t(items[i].mesh) << 20) | uint64_t(items[i].subMesh), i});
    // The pairs compare by key and then by item number, so items within a batch keep the order
    // they were submitted in. The key has 20 bits for the submesh; a larger number would run into
    // the mesh bits.
    std::sort(r.order.begin(), r.order.end());
    // Batches go in the order of their nearest member (the plan lists items front to back), so the
    // big terrain comes after the props in front of it and the depth test spares its hidden pixels.
    r.runs.clear();
    for (size_t k = 0; k < r.order.size();) {
        size_t e = k + 1;
        // The smallest item number decides the batch's place. If slot 2 holds items 1 and 3 and
        // slot 5 holds items 0 and 2, the sort by key puts slot 2 first, and the sort of runs then
        // puts slot 5 in front.
        int first = r.order[k].second;
        while (e < r.order.size() && r.order[e].first == r.order[k].first) first = std::min(first, r.order[e++].second);
        r.runs.push_back({first, k, e});
        k = e;
    }
    std::sort(r.runs.begin(), r.runs.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
    r.sorted.clear();
    for (const Run& run : r.runs) r.sorted.insert(r.sorted.end(), r.order.begin() + static_cast<long>(run.begin), r.order.begin() + static_cast<long>(run.end));
    r.order.swap(r.sorted);
    // From here on order holds transparent items; drawRange is called once for each side of this
    // mark.
    transparentStart = static_cast<int>(r.order.size());
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].transparent && visible(items[i])) {
            const Vec3 c = Vec3(items[i].model[3]);
            // The squared distance from the camera to the model's origin gives the same order as
            // the distance and needs no root.
            const float d = glm::dot(c - cam.position, c - cam.position);
            // Far first: larger distances sort first through the inverted key.
            uint32_t bits;
            // The bits of non-negative floats, read as integers, sort like the numbers. Distances
            // 4 and 9 give 0x40800000 and 0x41100000; inverted, the one for 9 is smaller and so is
            // drawn first.
            std::memcpy(&bits, &d, 4);
            r.order.push_back({~uint64_t(bits), i});
        }
    std::sort(r.order.begin() + transparentStart, r.order.end());
    stats_.itemsDrawn += static_cast<int>(r.order.size());

    // instances runs parallel to order: place k in one belongs to place k in the other, so
    // drawRange can use k as the offset in the buffer.
    r.instances.resize(r.order.size());
    for (size_t k = 0; k < r.order.size(); ++k) {
        const DrawItem& it = items[r.order[k].second];
        Instance& in = r.instances[k];
        std::memcpy(in.model, &it.model[0][0], sizeof(in.model));
        PutLinear(in.color, it.color);
        PutLinear(in.emission, it.emission);
        in.st[0] = it.textureScale.x;
        in.st[1] = it.textureScale.y;
        in.st[2] = it.textureOffset.x;
        in.st[3] = it.textureOffset.y;
        in.params[0] = static_cast<float>(it.textureLayer);
        in.params[1] = it.lit ? 1.f : 0.f;
        in.params[2] = std::clamp(it.gloss, 0.f, 1.f);
        // Packs two switches into one float, 1 for receiving shadows and 2 for world coordinates;
        // 3 means both. The shader tests for 2 first and subtracts it before testing for 1.
        in.params[3] = (it.receiveShadows && shadowMapped ? 1.f : 0.f) + (it.worldUv ? 2.f : 0.f);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the engine's meshes wind clockwise on screen

    // The enumerator's value serves as FOG_MODE and as an index into the program tables, so
    // FogMode must keep its values 0 to 3 in the order off, linear, exp, exp2.
    const int fogMode = static_cast<int>(env.fog);
    const Impl::MeshProgram* mp =
        r.Mesh(shadowMapped ? (r.quality.shadowTaps > 1 ? 2 : 1) : 0, fogMode);
    if (!r.instances.empty() && mp) {
        const Impl::MeshUniforms& mu = mp->u;
        // Opaque and transparent instances go up together in one upload, before either is drawn.
        Impl::Upload(r.instanceBuffer, r.instanceCapacity, r.instances.data(), r.instances.size() * sizeof(Instance));
        glUseProgram(mp->id);
        glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, r.textures);
        glUniform1i(mu.textures, 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMapped ? r.shadowDepth : 0);
        glUniform1i(mu.shadowMap, 1);
        glActiveTexture(GL_TEXTURE0);
        glUniformMatrix4fv(mu.shadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
        const float reach = r.quality.shadowDistance;
        // Receivers move a little off their surface along the normal: more with bigger texels.
        const float texel = shadowMapped ? 2.2f * reach / float(r.shadowSize) : 0.f;
        // Shadows fade over the last fifth of their distance: with a reach of 60 the fade starts
        // at 48, is half done at 54 and complete at 60, which hides the edge of the map. With a
        // map of 2048 the normal offset is 2.2 * 60 / 2048 * 1.5, about 0.097.
        glUniform4f(mu.shadowFade, reach * 0.8f, 1.f / (reach * 0.2f), texel * 1.5f, 0.f);
        glUniform2f(mu.shadow, shadowMapped ? static_cast<float>(r.quality.shadowTaps) : 0.f,
                    shadowMapped ? 1.f / float(r.shadowSize) : 0.f);
        glUniform3f(mu.lightDir, toSun.x, toSun.y, toSun.z);
        glUniform3f(mu.lightColor, sunColor.x, sunColor.y, sunColor.z);
        // Light from the sky above and bounced off the ground below, from the scene's ambient colour.
        const Vec3 amb = Linear(env.ambient);
        const Vec3 top = Linear(env.skyTop);
        // Divides the sky colour by its strongest channel, leaving hue without brightness, and
        // takes 35 percent of it. A linear sky of (0.1, 0.2, 0.4) gives (0.25, 0.5, 1) and then a
        // tint of about (0.74, 0.83, 1). The 1e-3 keeps a black sky from dividing by zero.
        const Vec3 skyTint = glm::mix(Vec3(1.f), top / std::max({1e-3f, top.x, top.y, top.z}), 0.35f);
        const Vec3 sky = amb * skyTint * 1.15f, ground = amb * Vec3(0.62f, 0.58f, 0.52f);
        glUniform3f(mu.skyAmbient, sky.x, sky.y, sky.z);
        glUniform3f(mu.groundAmbient, ground.x, ground.y, ground.z);
        glUniform3f(mu.cameraPos, cam.position.x, cam.position.y, cam.position.z);
        r.SetFog(mu.fog, mu.fogColor, env);

        // Joins neighbours with the same mesh and submesh into instanced draws. For the opaque
        // part that is a whole batch; among transparent items just those adjacent in depth order
        // are joined, so the blending order holds.
        auto drawRange = [&](size_t begin, size_t end) {
            size_t k = begin;
            while (k < end) {
                const int mesh = items[r.order[k].second].mesh, sub = items[r.order[k].second].subMesh;
                size_t e = k + 1;
                while (e < end && items[r.order[e].second].mesh == mesh && items[r.order[e].second].subMesh == sub) ++e;
                const GpuMesh& gm = r.meshes[mesh];
                const engine::SubMesh& range = gm.submeshes[sub];
                glBindVertexArray(gm.vao);
                Impl::BindInstances(r.instanceBuffer, k, 8);
                glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                                        reinterpret_cast<void*>(uintptr_t(range.firstIndex) * sizeof(uint32_t)),
                                        static_cast<GLsizei>(e - k));
                ++stats_.drawCalls;
                stats_.triangles += static_cast<int>(range.indexCount / 3 * (e - k));
                k = e;
            }
        };
        drawRange(0, static_cast<size_t>(transparentStart));
        // Hand the opaque scene to the rasterizer now: a software driver's worker threads then fill
        // it while this thread goes on with the sky, the effects and the interface.
        glFlush();
        drawSky();
        // The sky switched programs. The mesh uniforms need not be sent again, since GL keeps
        // their values with the program.
        glUseProgram(mp->id);

        // Blob shadows lie on the ground: drawn after the opaque scene, blended, without depth writes.
        const Impl::FxProgram* blob = shadows.empty() ? nullptr : r.Blob(fogMode);
        if (blob) {
            r.shadowData.resize(shadows.size());
            for (size_t i = 0; i < shadows.size(); ++i) {
                const BlobShadow& s = shadows[i];
                r.shadowData[i] = {{s.center.x, s.center.y, s.center.z, s.yaw},
                                   {s.halfSize.x, s.halfSize.y, s.strength, 0}};
            }
            Impl::Upload(r.shadowBuffer, r.shadowCapacity, r.shadowData.data(),
                         r.shadowData.size() * sizeof(ShadowInstance));
            glUseProgram(blob->id);
            glUniformMatrix4fv(blob->u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            // The blob program has its own uniforms, so the view, the camera position and the fog
            // are set again here.
            glUniform3f(blob->u.cameraPos, cam.position.x, cam.position.y, cam.position.z);
            r.SetFog(blob->u.fog, blob->u.fogColor, env);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pulls the quads slightly towards the camera so that they do not flicker against the
            // ground they lie on.
            glPolygonOffset(-2.f, -4.f);
            glBindVertexArray(r.shadowVao);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
            ++stats_.drawCalls;
            glDisable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_CULL_FACE);
            glUseProgram(mp->id);
        }

        // Transparent items are tested against the opaque depth but write none themselves, so one
        // pane does not cut away another that overlaps it.
        if (static_cast<size_t>(transparentStart) < r.order.size()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            drawRange(static_cast<size_t>(transparentStart), r.order.size());
        }
    }

    // Covers the passes that skipped the block above, with nothing visible or no mesh program;
    // otherwise the sky has been drawn already.
    if (r.instances.empty() || !mp) drawSky();

    // Particles come last and are blended in the order the caller lists them; no sorting happens
    // here.
    const Impl::FxProgram* bp = billboards.empty() ? nullptr : r.Particles(fogMode);
    if (bp) {
        r.billboardData.resize(billboards.size());
        for (size_t i = 0; i < billboards.size(); ++i) {
            const Billboard& b = billboards[i];
            BillboardInstance& bi = r.billboardData[i];
            bi = {{b.position.x, b.position.y, b.position.z, b.size}, {}, {b.rotation, 0, 0, 0}};
            PutLinear(bi.color, b.color);
        }
        Impl::Upload(r.billboardBuffer, r.billboardCapacity, r.billboardData.data(),
                     r.billboardData.size() * sizeof(BillboardInstance));
        glUseProgram(bp->id);
        glUniformMatrix4fv(bp->u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(bp->u.cameraPos, cam.position.x, cam.position.y, cam.position.z);
        // The camera's right and up axes in world space are the first two rows of the view rotation.
        const Vec3 right(cam.view[0][0], cam.view[1][0], cam.view[2][0]);
        const Vec3 up(cam.view[0][1], cam.view[1][1], cam.view[2][1]);
        glUniform3f(bp->u.camRight, right.x, right.y, right.z);
        glUniform3f(bp->u.camUp, up.x, up.y, up.z);
        r.SetFog(bp->u.fog, bp->u.fogColor, env);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Particles are hidden by solid things in front of them but leave no depth, so the clear
        // rim of one does not cut a hole in another.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(r.billboardVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(billboards.size()));
        ++stats_.drawCalls;
    }

    glBindVertexArray(0);
    // glClear obeys the depth mask and the scissor rectangle, so leaving them set would affect
    // whatever clears next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace desktop
