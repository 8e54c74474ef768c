#include "platform/desktop/SceneView.h"

#include <algorithm>
#include <cmath>

#include "platform/desktop/ProceduralTextures.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/AnimationSystem.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Shader.h"

namespace desktop {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

Environment EnvironmentOf(const engine::RenderFrame& frame) {
    Environment env;
    env.skyTop = frame.sky.top;
    env.skyHorizon = frame.sky.horizon;
    env.skyBottom = frame.sky.bottom;
    env.skyExponent = frame.sky.exponent;
    if (const engine::RenderSettings* s = frame.settings) {
        if (s->fog) {
            env.fog = s->fogMode == engine::FogMode::Linear        ? Environment::FogMode::Linear
                      : s->fogMode == engine::FogMode::Exponential ? Environment::FogMode::Exponential
                                                                   : Environment::FogMode::ExponentialSquared;
        } else {
            env.fog = Environment::FogMode::Off;
        }
        env.fogColor = s->fogColor;
        env.fogStart = s->fogStartDistance;
        env.fogEnd = s->fogEndDistance;
        env.fogDensity = s->fogDensity;
        const float k = s->ambientIntensity;
        env.ambient = {s->ambientLight.r * k, s->ambientLight.g * k, s->ambientLight.b * k, 1};
    }
    // The sun leads the light list; a scene without one is lit by ambient light alone.
    env.lightIntensity = 0;
    for (const engine::LightInfo& l : frame.lights)
        if (l.type == engine::LightType::Directional) {
            env.lightDirection = l.direction;
            env.lightColor = l.color;
            env.lightIntensity = l.intensity;
            break;
        }
    return env;
}

RenderQuality RenderQualityOf(const engine::QualityPreset& preset) {
    RenderQuality q;
    q.msaa = preset.antiAliasing;
    q.renderScale = preset.renderScale;
    q.shadowMapSize = preset.shadowDistance > 0 ? preset.shadowResolution : 0;
    q.shadowTaps = preset.shadowFilterTaps;
    q.shadowDistance = preset.shadowDistance;
    return q;
}

const SceneView::MaterialLook& SceneView::Look(const engine::Material& m) {
    MaterialLook& look = looks_[&m];
    if (look.version == m.version()) return look;
    look.version = m.version();
    look.color = m.HasProperty(engine::kColorProperty) ? m.color() : Color::White();
    look.emission = m.HasProperty(engine::kEmissionColorProperty) ? m.emissionColor() : Color{0, 0, 0, 1};
    // Plain white (no texture, or one the desktop does not draw) skips the texture read altogether.
    const std::string& tex = m.mainTexture();
    look.layer = engine::IsProceduralTexture(tex) && tex != "white" ? ProceduralTextureLayer(tex) : -1;
    look.scale = m.HasProperty(engine::kMainTexProperty) ? m.mainTextureScale() : Vec2(1.f);
    look.offset = m.HasProperty(engine::kMainTexProperty) ? m.mainTextureOffset() : Vec2(0.f);
    look.lit = m.shader().lit;
    look.transparent = m.renderQueue() >= engine::RenderQueue::Transparent;
    look.gloss = m.HasProperty(engine::kGlossinessProperty) ? m.GetFloat(engine::kGlossinessProperty) : 0.f;
    const float tile = m.HasProperty(engine::kWorldTileProperty) ? m.GetFloat(engine::kWorldTileProperty) : 0.f;
    look.worldUv = tile > 0;
    if (look.worldUv) look.scale /= tile;  // tiles per metre
    look.flow = m.HasProperty(engine::kTextureFlowProperty) ? Vec2(m.GetVector(engine::kTextureFlowProperty)) : Vec2(0.f);
    return look;
}

namespace {
bool HasLevelsOfDetail(const engine::Mesh& mesh) {
    using engine::MeshKind;
    const MeshKind k = mesh.kind();
    return (k == MeshKind::Sphere || k == MeshKind::Cylinder || k == MeshKind::Capsule) && mesh.segments() > 6;
}
}  // namespace

const std::shared_ptr<const engine::Mesh>& SceneView::Detail(const std::shared_ptr<const engine::Mesh>& mesh,
                                                              float pixels) {
    using engine::MeshKind;
    if (pixels >= 100.f || !HasLevelsOfDetail(*mesh)) return mesh;
    Lods& l = lods_[mesh->id()];
    const MeshKind k = mesh->kind();
    auto make = [&](int segments) {
        switch (k) {
            case MeshKind::Sphere: return engine::Mesh::Sphere(mesh->radius(), segments);
            case MeshKind::Cylinder: return engine::Mesh::Cylinder(mesh->radius(), mesh->height(), segments);
            default: return engine::Mesh::Capsule(mesh->radius(), mesh->height(), segments);
        }
    };
    if (pixels < 30.f) {
        if (!l.quarter) l.quarter = make(std::max(6, mesh->segments() / 4));
        return l.quarter;
    }
    if (!l.half) l.half = make(std::max(6, mesh->segments() / 2));
    return l.half;
}

void SceneView::PrepareNewRenderers() {
    const auto* world = engine_.FindSystem<engine::RenderWorld>();
    if (!world || world->rendererAdditions() == additionsSeen_) return;
    additionsSeen_ = world->rendererAdditions();
    Look(world->defaultMaterial());
    for (const engine::Renderer* r : world->renderers()) {
        for (const auto& m : r->sharedMaterials())
            if (m) Look(*m);
        const std::shared_ptr<const engine::Mesh>& mesh = r->drawMesh();
        if (!mesh) continue;
        renderer_.PrepareMesh(mesh);
        if (!HasLevelsOfDetail(*mesh)) continue;
        renderer_.PrepareMesh(Detail(mesh, 50.f));
        renderer_.PrepareMesh(Detail(mesh, 0.f));
    }
}

void SceneView::Convert(const engine::CameraPass& pass, bool interpolate) {
    items_.clear();
    // Pixels per world unit at distance 1 (perspective) or at any distance (orthographic).
    const bool ortho = pass.projection[3][3] == 1.f;
    const float pixelsPerUnit = pass.projection[1][1] * 0.5f * pass.pixelRect.height;
    auto add = [&](const engine::DrawItem& d) {
        const MaterialLook& look = Look(*d.material);
        DrawItem it;
        const std::shared_ptr<const engine::Mesh>& mesh = d.renderer->drawMesh();
        // Curved primitives far away are drawn with fewer segments: at a few pixels the facets do not
        // show, and a software rasterizer pays for every triangle.
        const float sx = glm::length(Vec3(d.model[0])), sy = glm::length(Vec3(d.model[1])), sz = glm::length(Vec3(d.model[2]));
        const float perPixel = pixelsPerUnit / (ortho ? 1.f : std::max(d.distance, 0.01f));
        if (2.f * glm::length(mesh->bounds().extents) * std::max({sx, sy, sz}) * perPixel < 1.f)
            return;  // smaller than a pixel: nothing to see
        // Facets show along the curve: what counts is the width of the round part on screen.
        const float round = 2.f * mesh->radius() * (mesh->kind() == engine::MeshKind::Sphere ? std::max({sx, sy, sz}) : std::max(sx, sz));
        it.mesh = renderer_.PrepareMesh(Detail(mesh, round * perPixel));
        it.subMesh = d.subMesh;
        it.model = DrawnModel(*d.renderer, d.model, interpolate);
        it.color = look.color;
        it.emission = look.emission;
        it.textureLayer = look.layer;
        it.textureScale = look.scale;
        it.textureOffset = look.offset + look.flow * time_;
        it.lit = look.lit;
        it.transparent = look.transparent;
        it.worldUv = look.worldUv;
        it.gloss = look.gloss;
        it.receiveShadows = d.renderer->receiveShadows;
        items_.push_back(it);
    };
    for (const engine::DrawItem& d : pass.opaque) add(d);
    for (const engine::DrawItem& d : pass.transparent) add(d);
}

Mat4 SceneView::DrawnModel(const engine::Renderer& renderer, const Mat4& model, bool interpolate) const {
    if (!interpolate) return model;
    // Bodies move in fixed steps; drawing them between the last two steps keeps motion smooth
    // whatever the frame rate.
    const auto* body = renderer.gameObject().GetComponentInParent<engine::Rigidbody>();
    if (!body || !body->inWorld() || body->isKinematic()) return model;
    const engine::Transform& bt = body->transform();
    const Mat4 now = glm::translate(Mat4(1.f), bt.position()) * glm::mat4_cast(bt.rotation());
    const Mat4 drawn = glm::translate(Mat4(1.f), body->InterpolatedPosition()) * glm::mat4_cast(body->InterpolatedRotation());
    return drawn * glm::inverse(now) * model;
}

void SceneView::GatherCasters(const engine::RenderFrame& frame, bool interpolate) {
    casters_.clear();
    const auto* world = engine_.FindSystem<engine::RenderWorld>();
    if (!world || frame.passes.empty()) return;
    // Only what stands near enough to throw a shadow into the covered part of the first camera's
    // view (the renderer culls to the map exactly; this spares it the far side of the level).
    const Vec3 eye = frame.passes.front().position;
    const float reach = renderer_.quality().shadowDistance * 1.6f + 80.f;
    for (const engine::Renderer* r : world->renderers()) {
        if (!r->castShadows) continue;
        const std::shared_ptr<const engine::Mesh>& mesh = r->drawMesh();
        if (!mesh) continue;
        const engine::Bounds b = r->bounds();
        if (glm::length(b.center - eye) > reach + glm::length(b.extents)) continue;
        // See-through renderers let the light through.
        const auto& mats = r->sharedMaterials();
        if (!mats.empty() && mats[0] && mats[0]->renderQueue() >= engine::RenderQueue::Transparent) continue;
        casters_.push_back({renderer_.PrepareMesh(mesh), DrawnModel(*r, r->transform().LocalToWorld(), interpolate)});
    }
}

void SceneView::GatherShadows(const engine::RenderFrame& frame) {
    shadows_.clear();
    shadowCasters_.clear();
    if (shadowMaps_) return;  // the shadow map grounds the bodies itself
    for (const engine::CameraPass& pass : frame.passes)
        for (const auto* list : {&pass.opaque, &pass.transparent})
            for (const engine::DrawItem& d : *list)
                if (d.renderer->blobShadow) shadowCasters_.push_back(d.renderer);
    if (shadowCasters_.empty()) return;
    std::sort(shadowCasters_.begin(), shadowCasters_.end());
    shadowCasters_.erase(std::unique(shadowCasters_.begin(), shadowCasters_.end()), shadowCasters_.end());

    engine::Physics* physics = engine_.FindSystem<engine::Physics>();
    for (const engine::Renderer* r : shadowCasters_) {
        const engine::Transform& t = r->transform();
        const engine::Bounds local = r->localBounds();
        const Vec3 scale = glm::abs(t.lossyScale());
        const engine::Bounds world = r->bounds();
        const Vec3 centre = world.center;
        // The ground below: the first collider under the body's centre, else the bottom of its box.
        float groundY = world.min().y;
        if (physics) {
            engine::RaycastHit hit;
            if (physics->Raycast(centre, Vec3(0, -1, 0), hit, 50.f, engine::kAllLayers, engine::QueryTriggers::Ignore))
                groundY = hit.point.y;
        }
        const float height = std::max(0.f, world.min().y - groundY);
        const float fade = std::clamp(1.f - height / 8.f, 0.f, 1.f);
        if (fade <= 0) continue;
        BlobShadow s;
        s.center = Vec3(centre.x, groundY + 0.02f, centre.z);
        // A little wider than the body, growing softer as it rises.
        s.halfSize = Vec2(local.extents.x * scale.x, local.extents.z * scale.z) * (1.15f + 0.1f * height);
        const Vec3 f = t.forward();
        s.yaw = std::atan2(f.x, f.z);
        s.strength = 0.5f * fade;
        shadows_.push_back(s);
    }
}

void SceneView::GatherParticles() {
    allParticles_.clear();
    particleBatches_.clear();
    particleCount_ = 0;
    const auto* anim = engine_.FindSystem<engine::AnimationSystem>();
    if (!anim || anim->liveParticleSystemCount() == 0) return;  // idle scenes pay nothing
    // The live systems only (not a search of the scene), in creation order as they were drawn.
    liveSystems_.clear();
    anim->ForEachLiveParticleSystem([this](const engine::ParticleSystem& ps) { liveSystems_.push_back(&ps); });
    // A stable insertion sort: the list is short and nearly in order, and unlike std::stable_sort
    // it takes no scratch buffer from the heap each frame.
    for (size_t i = 1; i < liveSystems_.size(); ++i)
        for (size_t j = i; j > 0 && liveSystems_[j]->gameObject().creationOrder() < liveSystems_[j - 1]->gameObject().creationOrder(); --j)
            std::swap(liveSystems_[j], liveSystems_[j - 1]);
    for (const engine::ParticleSystem* ps : liveSystems_) {
        if (ps->particleCount() == 0 || !ps->gameObject().activeInHierarchy()) continue;
        const Mat4 toWorld = ps->SimulationToWorld();
        const size_t first = allParticles_.size();
        for (const engine::Particle& p : ps->particles()) {
            Billboard b;
            b.position = Vec3(toWorld * engine::Vec4(p.position, 1.f));
            b.size = p.size;
            b.color = p.color;
            // A steady spin per particle, so clouds of smoke do not look stamped.
            b.rotation = p.lifetime * 7.31f + p.age * 0.6f;
            allParticles_.push_back(b);
        }
        particleBatches_.push_back({ps->gameObject().layer, first, allParticles_.size() - first});
    }
    particleCount_ = static_cast<int>(allParticles_.size());
}

// A pass whose every pixel a later pass clears (colour and depth) over the same display shows
// nothing: a car's inside camera left on under the chase camera would otherwise cost a whole frame.
bool PassOverdrawn(const std::vector<engine::CameraPass>& passes, size_t index) {
    const engine::CameraPass& p = passes[index];
    for (size_t j = index + 1; j < passes.size(); ++j) {
        const engine::CameraPass& q = passes[j];
        if (q.targetDisplay != p.targetDisplay) continue;
        if (q.clearFlags != engine::CameraClearFlags::Skybox && q.clearFlags != engine::CameraClearFlags::SolidColor)
            continue;
        const engine::Rect& a = p.pixelRect;
        const engine::Rect& b = q.pixelRect;
        if (b.x <= a.x && b.y <= a.y && b.x + b.width >= a.x + a.width && b.y + b.height >= a.y + a.height) return true;
    }
    return false;
}

void SceneView::Render(const engine::RenderFrame& frame) {
    if (!renderer_.ready()) return;
    if (engine_.scenes().loadCount() != loadCountSeen_) {
        // Materials of the old scene are gone; their addresses may come back as new ones.
        looks_.clear();
        lods_.clear();
        loadCountSeen_ = engine_.scenes().loadCount();
        additionsSeen_ = ~uint64_t(0);
    }
    PrepareNewRenderers();
    if (frame.quality) {
        const RenderQuality q = RenderQualityOf(*frame.quality);
        if (!(q == quality_)) renderer_.SetQuality(quality_ = q);
    }
    if (covered_ && covered_()) {
        ++framesCovered_;
        return;
    }
    shadowMaps_ = renderer_.quality().shadowMapSize > 0;
    time_ = engine_.time().unscaledTime();
    Environment env = EnvironmentOf(frame);
    env.time = time_;
    const auto* physics = engine_.FindSystem<engine::Physics>();
    const bool interpolate = physics && physics->bodyCount() > 0;
    GatherShadows(frame);
    GatherParticles();
    if (shadowMaps_) GatherCasters(frame, interpolate);
    renderer_.BeginFrame(frame.screen.width, frame.screen.height);

    for (size_t i = 0; i < frame.passes.size(); ++i) {
        const engine::CameraPass& pass = frame.passes[i];
        if (pass.targetDisplay != 0) continue;  // one display on the desktop
        if (PassOverdrawn(frame.passes, i)) continue;
        CameraView cam;
        cam.view = pass.view;
        cam.projection = pass.projection;
        cam.position = pass.position;
        cam.x = static_cast<int>(std::lround(pass.pixelRect.x));
        cam.y = static_cast<int>(std::lround(pass.pixelRect.y));
        cam.width = std::max(1, static_cast<int>(std::lround(pass.pixelRect.width)));
        cam.height = std::max(1, static_cast<int>(std::lround(pass.pixelRect.height)));
        cam.background = pass.background;
        switch (pass.clearFlags) {
            case engine::CameraClearFlags::Skybox: cam.clearColor = true, cam.drawSky = true, cam.clearDepth = true; break;
            case engine::CameraClearFlags::SolidColor: cam.clearColor = true, cam.drawSky = false, cam.clearDepth = true; break;
            case engine::CameraClearFlags::DepthOnly: cam.clearColor = false, cam.drawSky = false, cam.clearDepth = true; break;
            case engine::CameraClearFlags::Nothing: cam.clearColor = false, cam.drawSky = false, cam.clearDepth = false; break;
        }
        Convert(pass, interpolate);
        passParticles_.clear();
        for (const ParticleBatch& b : particleBatches_)
            if (pass.camera && pass.camera->DrawsLayer(b.layer))
                passParticles_.insert(passParticles_.end(), allParticles_.begin() + static_cast<std::ptrdiff_t>(b.first),
                                      allParticles_.begin() + static_cast<std::ptrdiff_t>(b.first + b.count));
        renderer_.Draw(cam, env, items_, shadows_, passParticles_, shadowMaps_ ? &casters_ : nullptr);
    }
    renderer_.EndFrame();
    if (frame.frame % 600 == 0) renderer_.CollectUnusedMeshes();
    ++framesDrawn_;
}

}  // namespace desktop
