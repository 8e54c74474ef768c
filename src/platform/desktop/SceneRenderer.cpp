#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/desktop/ProceduralTextures.h"
#include "platform/desktop/gl/GlUtil.h"
#include "platform/engine/render/Geometry.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"

namespace desktop {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Shared by every pass that fogs: how much of the fog colour a point at `dist` takes.
constexpr const char* kFogFunction = R"(
uniform vec4 uFog;      // x: 0 off, 1 linear, 2 exp, 3 exp2; y start; z end; w density
uniform vec3 uFogColor;
float FogAmount(float dist) {
    if (uFog.x < 0.5) return 0.0;
    if (uFog.x < 1.5) return clamp((dist - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
    float k = uFog.w * dist;
    if (uFog.x < 2.5) return 1.0 - exp(-k);
    return 1.0 - exp(-k * k);
}
)";

// Flat-shaded meshes light each face in the vertex shader (all three vertices of a face share its
// normal, so this is exact) and fog per vertex; the fragment shader only samples the texture of
// textured materials. Software rasterizers spend their time per pixel, so that is kept small.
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
layout(location = 10) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uLightDir;     // towards the sun, unit length
uniform vec3 uLightColor;   // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 vColor;
out vec3 vEmission;
out vec2 vUv;
out float vFog;
flat out float vLayer;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vec3 c = iColor.rgb;
    if (iParams.y > 0.5) {
        // Inverse-transpose of a rotation-and-scale matrix without forming the inverse.
        vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
        vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-12))));
        float diffuse = max(dot(n, uLightDir), 0.0);
        // A little light from the other side keeps faces turned away from the sun readable.
        float back = 0.15 * max(dot(n, -uLightDir), 0.0);
        c *= uAmbient * (1.0 + back) + uLightColor * diffuse;
    }
    vColor = vec4(c, iColor.a);
    vEmission = iEmission.rgb;
    vUv = aUv * iST.xy + iST.zw;
    vFog = FogAmount(length(w.xyz - uCameraPos));
    vLayer = iParams.x;
    gl_Position = uViewProj * w;
}
)";

constexpr const char* kMeshFS = R"(
uniform highp sampler2DArray uTextures;
in vec4 vColor;
in vec3 vEmission;
in vec2 vUv;
in float vFog;
flat in float vLayer;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (vLayer >= 0.0) c *= texture(uTextures, vec3(vUv, vLayer));
    fragColor = vec4(mix(c.rgb + vEmission, uFogColor, vFog), c.a);
}
)";

constexpr const char* kSkyVS = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    // On the far plane: drawn after the opaque pass, it only shades what nothing covers.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFS = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float e = dir.y;
    vec3 c = e >= 0.0 ? mix(uHorizon, uTop, pow(e, max(uExponent, 0.01)))
                      : mix(uHorizon, uBottom, pow(-e, max(uExponent, 0.01)));
    fragColor = vec4(c, 1.0);
}
)";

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
    fragColor = vec4(c, a);
}
)";

struct Instance {
    float model[16];
    float color[4];
    float emission[4];
    float st[4];
    float params[4];
};
static_assert(sizeof(Instance) == 128);

struct ShadowInstance {
    float centerYaw[4];
    float size[4];
};

struct BillboardInstance {
    float posSize[4];
    float color[4];
    float rot[4];
};

struct GpuMesh {
    std::weak_ptr<const engine::Mesh> source;
    uint64_t id = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::vector<engine::SubMesh> submeshes;
    engine::Bounds bounds;
    bool used = false;
};

struct Plane {
    Vec3 n;
    float d;
};

struct Run {
    int first;  // smallest item index in the run
    size_t begin, end;
};

void Put(float* dst, const engine::Color& c) {
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
    dst[3] = c.a;
}

}  // namespace

struct SceneRenderer::Impl {
    GLuint meshProgram = 0, skyProgram = 0, shadowProgram = 0, billboardProgram = 0;
    GLuint textures = 0;
    GLuint instanceBuffer = 0, shadowBuffer = 0, billboardBuffer = 0;
    GLuint emptyVao = 0, shadowVao = 0, billboardVao = 0;
    size_t instanceCapacity = 0, shadowCapacity = 0, billboardCapacity = 0;

    struct MeshUniforms {
        GLint viewProj, textures, lightDir, lightColor, ambient, cameraPos, fog, fogColor;
    } mu{};
    struct SkyUniforms {
        GLint invViewProj, cameraPos, top, horizon, bottom, exponent;
    } su{};
    struct FxUniforms {
        GLint viewProj, cameraPos, fog, fogColor, camRight, camUp;
    } shu{}, bu{};

    std::vector<GpuMesh> meshes;
    std::vector<int> freeSlots;
    std::unordered_map<uint64_t, int> slotOfMesh;

    // Reused every frame so drawing allocates nothing once warmed up.
    std::vector<std::pair<uint64_t, int>> order, sorted;
    std::vector<Run> runs;
    std::vector<Instance> instances;
    std::vector<ShadowInstance> shadowData;
    std::vector<BillboardInstance> billboardData;

    ~Impl() {
        for (auto& m : meshes) Release(m);
        for (GLuint p : {meshProgram, skyProgram, shadowProgram, billboardProgram})
            if (p) glDeleteProgram(p);
        if (textures) glDeleteTextures(1, &textures);
        for (GLuint b : {instanceBuffer, shadowBuffer, billboardBuffer})
            if (b) glDeleteBuffers(1, &b);
        for (GLuint v : {emptyVao, shadowVao, billboardVao})
            if (v) glDeleteVertexArrays(1, &v);
    }

    static void Release(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = GpuMesh{};
    }

    static void Upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
        // Fresh storage each time (orphaning), so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }

    void SetFog(GLint fogLoc, GLint colorLoc, const Environment& env) {
        const float mode = env.fog == Environment::FogMode::Off ? 0.f
                           : env.fog == Environment::FogMode::Linear ? 1.f
                           : env.fog == Environment::FogMode::Exponential ? 2.f : 3.f;
        glUniform4f(fogLoc, mode, env.fogStart, env.fogEnd, env.fogDensity);
        glUniform3f(colorLoc, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::ready() const { return impl_->meshProgram != 0; }

bool SceneRenderer::Init(std::string* error, int textureSize) {
    Impl& r = *impl_;
    const std::string fog = kFogFunction;
    r.meshProgram = gl::BuildProgram("mesh", fog + kMeshVS, "uniform vec3 uFogColor;\n" + std::string(kMeshFS), error);
    if (!r.meshProgram) return false;
    r.skyProgram = gl::BuildProgram("sky", kSkyVS, kSkyFS, error);
    if (!r.skyProgram) return false;
    r.shadowProgram = gl::BuildProgram("blob shadow", kShadowVS, fog + kShadowFS, error);
    if (!r.shadowProgram) return false;
    r.billboardProgram =
        gl::BuildProgram("billboard", kBillboardVS, fog + kBillboardFS, error);
    if (!r.billboardProgram) return false;

    auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    r.mu = {loc(r.meshProgram, "uViewProj"), loc(r.meshProgram, "uTextures"),  loc(r.meshProgram, "uLightDir"),
            loc(r.meshProgram, "uLightColor"), loc(r.meshProgram, "uAmbient"), loc(r.meshProgram, "uCameraPos"),
            loc(r.meshProgram, "uFog"),      loc(r.meshProgram, "uFogColor")};
    r.su = {loc(r.skyProgram, "uInvViewProj"), loc(r.skyProgram, "uCameraPos"), loc(r.skyProgram, "uTop"),
            loc(r.skyProgram, "uHorizon"),     loc(r.skyProgram, "uBottom"),    loc(r.skyProgram, "uExponent")};
    for (auto [p, u] : {std::pair{r.shadowProgram, &r.shu}, std::pair{r.billboardProgram, &r.bu}})
        *u = {loc(p, "uViewProj"), loc(p, "uCameraPos"), loc(p, "uFog"),
              loc(p, "uFogColor"), loc(p, "uCamRight"),  loc(p, "uCamUp")};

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

    glGenBuffers(1, &r.instanceBuffer);
    glGenBuffers(1, &r.shadowBuffer);
    glGenBuffers(1, &r.billboardBuffer);
    glGenVertexArrays(1, &r.emptyVao);

    glGenVertexArrays(1, &r.shadowVao);
    glBindVertexArray(r.shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.shadowBuffer);
    for (GLuint a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(a * 16)));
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
    glBindVertexArray(0);
    const std::string glError = gl::TakeError();
    if (!glError.empty()) {
        if (error) *error = "setting up the 3D pipeline: " + glError;
        r.meshProgram = 0;
        return false;
    }
    return true;
}

int SceneRenderer::PrepareMesh(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh) return -1;
    Impl& r = *impl_;
    if (auto it = r.slotOfMesh.find(mesh->id()); it != r.slotOfMesh.end()) return it->second;
    const engine::MeshGeometry g = mesh->BuildGeometry();
    GpuMesh m;
    m.source = mesh;
    m.id = mesh->id();
    m.bounds = mesh->bounds();
    // Faces come with their own corners; corners equal in position, normal and texture coordinate
    // (the two triangles of a flat quad) are merged so the vertex stage shades them once.
    std::vector<float> verts;
    verts.reserve(g.positions.size() * 8);
    std::vector<uint32_t> remap(g.positions.size());
    std::unordered_map<std::string, uint32_t> seen;
    seen.reserve(g.positions.size());
    for (size_t i = 0; i < g.positions.size(); ++i) {
        const Vec3 p = g.positions[i];
        const Vec3 n = i < g.normals.size() ? g.normals[i] : Vec3(0, 1, 0);
        const Vec2 uv = i < g.uvs.size() ? g.uvs[i] : Vec2(0.f);
        const float v[8] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y};
        std::string key(reinterpret_cast<const char*>(v), sizeof v);
        auto [it, fresh] = seen.emplace(std::move(key), static_cast<uint32_t>(verts.size() / 8));
        if (fresh) verts.insert(verts.end(), v, v + 8);
        remap[i] = it->second;
    }
    std::vector<uint32_t> indices(g.indices.size());
    for (size_t i = 0; i < g.indices.size(); ++i) indices[i] = g.indices[i] < remap.size() ? remap[g.indices[i]] : 0;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(g.indices.size());
    m.submeshes = g.submeshes;
    if (m.submeshes.empty()) m.submeshes.push_back({0, static_cast<uint32_t>(g.indices.size())});
    // Instance attributes come from the shared instance buffer; their offsets are set per batch.
    glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);

    int slot;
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

void SceneRenderer::Draw(const CameraView& cam, const Environment& env, const std::vector<DrawItem>& items,
                         const std::vector<BlobShadow>& shadows, const std::vector<Billboard>& billboards) {
    Impl& r = *impl_;
    if (!ready()) return;
    ++stats_.cameras;
    stats_.itemsSubmitted += static_cast<int>(items.size());

    glViewport(cam.x, cam.y, cam.width, cam.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(cam.x, cam.y, cam.width, cam.height);
    GLbitfield clear = 0;
    if (cam.clearColor) {
        glClearColor(cam.background.r, cam.background.g, cam.background.b, 1.f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (cam.clearDepth || cam.clearColor) clear |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (clear) glClear(clear);

    const Mat4 viewProj = cam.projection * cam.view;
    const Mat4 invViewProj = glm::inverse(viewProj);

    glDisable(GL_BLEND);

    // Frustum planes (pointing inwards) for culling by world bounds.
    Plane planes[6];
    {
        auto row = [&](int i) { return Vec4(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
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
        for (const Plane& pl : planes)
            if (glm::dot(pl.n, b.center) + pl.d + glm::dot(glm::abs(pl.n), b.extents) < 0) return false;
        return true;
    };

    // The sky last among the opaque things, at the far plane: only uncovered pixels are shaded.
    auto drawSky = [&] {
        if (!cam.drawSky) return;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(r.skyProgram);
        glUniformMatrix4fv(r.su.invViewProj, 1, GL_FALSE, &invViewProj[0][0]);
        glUniform3f(r.su.cameraPos, cam.position.x, cam.position.y, cam.position.z);
        glUniform3f(r.su.top, env.skyTop.r, env.skyTop.g, env.skyTop.b);
        glUniform3f(r.su.horizon, env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b);
        glUniform3f(r.su.bottom, env.skyBottom.r, env.skyBottom.g, env.skyBottom.b);
        glUniform1f(r.su.exponent, env.skyExponent);
        glBindVertexArray(r.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    };

    // Opaque items grouped by mesh; transparent ones back to front after them.
    r.order.clear();
    int transparentStart = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (!items[i].transparent && visible(items[i]))
            r.order.push_back({(uint64_t(items[i].mesh) << 20) | uint64_t(items[i].subMesh), i});
    std::sort(r.order.begin(), r.order.end());
    // Batches go in the order of their nearest member (the plan lists items front to back), so the
    // big terrain comes after the props in front of it and the depth test spares its hidden pixels.
    r.runs.clear();
    for (size_t k = 0; k < r.order.size();) {
        size_t e = k + 1;
        int first = r.order[k].second;
        while (e < r.order.size() && r.order[e].first == r.order[k].first) first = std::min(first, r.order[e++].second);
        r.runs.push_back({first, k, e});
        k = e;
    }
    std::sort(r.runs.begin(), r.runs.end(), [](const Run& a, const Run& b) { return a.first < b.first; });
    r.sorted.clear();
    for (const Run& run : r.runs) r.sorted.insert(r.sorted.end(), r.order.begin() + static_cast<long>(run.begin), r.order.begin() + static_cast<long>(run.end));
    r.order.swap(r.sorted);
    transparentStart = static_cast<int>(r.order.size());
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i].transparent && visible(items[i])) {
            const Vec3 c = Vec3(items[i].model[3]);
            const float d = glm::dot(c - cam.position, c - cam.position);
            // Far first: larger distances sort first through the inverted key.
            uint32_t bits;
            std::memcpy(&bits, &d, 4);
            r.order.push_back({~uint64_t(bits), i});
        }
    std::sort(r.order.begin() + transparentStart, r.order.end());
    stats_.itemsDrawn += static_cast<int>(r.order.size());

    r.instances.resize(r.order.size());
    for (size_t k = 0; k < r.order.size(); ++k) {
        const DrawItem& it = items[r.order[k].second];
        Instance& in = r.instances[k];
        std::memcpy(in.model, &it.model[0][0], sizeof(in.model));
        Put(in.color, it.color);
        Put(in.emission, it.emission);
        in.st[0] = it.textureScale.x;
        in.st[1] = it.textureScale.y;
        in.st[2] = it.textureOffset.x;
        in.st[3] = it.textureOffset.y;
        in.params[0] = static_cast<float>(it.textureLayer);
        in.params[1] = it.lit ? 1.f : 0.f;
        in.params[2] = in.params[3] = 0;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the engine's meshes wind clockwise on screen

    if (!r.instances.empty()) {
        Impl::Upload(r.instanceBuffer, r.instanceCapacity, r.instances.data(), r.instances.size() * sizeof(Instance));
        glUseProgram(r.meshProgram);
        glUniformMatrix4fv(r.mu.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, r.textures);
        glUniform1i(r.mu.textures, 0);
        const Vec3 toSun = -glm::normalize(glm::length(env.lightDirection) > 1e-6f ? env.lightDirection : Vec3(0, -1, 0));
        glUniform3f(r.mu.lightDir, toSun.x, toSun.y, toSun.z);
        const float li = env.lightIntensity;
        glUniform3f(r.mu.lightColor, env.lightColor.r * li, env.lightColor.g * li, env.lightColor.b * li);
        glUniform3f(r.mu.ambient, env.ambient.r, env.ambient.g, env.ambient.b);
        glUniform3f(r.mu.cameraPos, cam.position.x, cam.position.y, cam.position.z);
        r.SetFog(r.mu.fog, r.mu.fogColor, env);

        auto drawRange = [&](size_t begin, size_t end) {
            size_t k = begin;
            while (k < end) {
                const int mesh = items[r.order[k].second].mesh, sub = items[r.order[k].second].subMesh;
                size_t e = k + 1;
                while (e < end && items[r.order[e].second].mesh == mesh && items[r.order[e].second].subMesh == sub) ++e;
                const GpuMesh& gm = r.meshes[mesh];
                const engine::SubMesh& range = gm.submeshes[sub];
                glBindVertexArray(gm.vao);
                glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
                const uintptr_t base = k * sizeof(Instance);
                for (GLuint a = 0; a < 8; ++a)
                    glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                          reinterpret_cast<void*>(base + a * 16));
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
        glUseProgram(r.meshProgram);

        // Blob shadows lie on the ground: drawn after the opaque scene, blended, without depth writes.
        if (!shadows.empty()) {
            r.shadowData.resize(shadows.size());
            for (size_t i = 0; i < shadows.size(); ++i) {
                const BlobShadow& s = shadows[i];
                r.shadowData[i] = {{s.center.x, s.center.y, s.center.z, s.yaw},
                                   {s.halfSize.x, s.halfSize.y, s.strength, 0}};
            }
            Impl::Upload(r.shadowBuffer, r.shadowCapacity, r.shadowData.data(),
                         r.shadowData.size() * sizeof(ShadowInstance));
            glUseProgram(r.shadowProgram);
            glUniformMatrix4fv(r.shu.viewProj, 1, GL_FALSE, &viewProj[0][0]);
            glUniform3f(r.shu.cameraPos, cam.position.x, cam.position.y, cam.position.z);
            r.SetFog(r.shu.fog, r.shu.fogColor, env);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-2.f, -4.f);
            glBindVertexArray(r.shadowVao);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
            ++stats_.drawCalls;
            glDisable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_CULL_FACE);
            glUseProgram(r.meshProgram);
        }

        if (static_cast<size_t>(transparentStart) < r.order.size()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            drawRange(static_cast<size_t>(transparentStart), r.order.size());
        }
    }

    if (r.instances.empty()) drawSky();

    if (!billboards.empty()) {
        r.billboardData.resize(billboards.size());
        for (size_t i = 0; i < billboards.size(); ++i) {
            const Billboard& b = billboards[i];
            r.billboardData[i] = {{b.position.x, b.position.y, b.position.z, b.size},
                                  {b.color.r, b.color.g, b.color.b, b.color.a},
                                  {b.rotation, 0, 0, 0}};
        }
        Impl::Upload(r.billboardBuffer, r.billboardCapacity, r.billboardData.data(),
                     r.billboardData.size() * sizeof(BillboardInstance));
        glUseProgram(r.billboardProgram);
        glUniformMatrix4fv(r.bu.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(r.bu.cameraPos, cam.position.x, cam.position.y, cam.position.z);
        // The camera's right and up axes in world space are the first two rows of the view rotation.
        const Vec3 right(cam.view[0][0], cam.view[1][0], cam.view[2][0]);
        const Vec3 up(cam.view[0][1], cam.view[1][1], cam.view[2][1]);
        glUniform3f(r.bu.camRight, right.x, right.y, right.z);
        glUniform3f(r.bu.camUp, up.x, up.y, up.z);
        r.SetFog(r.bu.fog, r.bu.fogColor, env);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(r.billboardVao);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(billboards.size()));
        ++stats_.drawCalls;
    }

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace desktop
