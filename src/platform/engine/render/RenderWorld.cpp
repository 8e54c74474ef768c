/*
 * Keeps lists of the live renderers, lights and cameras and turns them into a frame plan for the
 * installed backend. Renderer, Light and Camera objects enter and leave through Add and Remove; at
 * the end of a frame BuildFrame sorts the cameras, has PlanPass cull and sort the draw items for
 * each, then gathers the lights. The lists and the plan hold plain pointers that own nothing, so
 * an object must be removed before it is destroyed. The single frame_ is overwritten by each
 * BuildFrame call, so a returned reference shows the latest plan.
 */
#include "platform/engine/render/RenderWorld.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"

namespace engine {

RenderWorld::RenderWorld(Engine& engine) : System(engine), defaultMaterial_(Material::Create("Default")) {
    defaultMaterial_->SetColor(Color{0.8f, 0.8f, 0.8f, 1.f});
}

RenderWorld::~RenderWorld() = default;

RenderWorld& RenderWorld::Get() {
    return Engine::Current().GetSystem<RenderWorld>();
}

// ---------------------------------------------------------------- registration

void RenderWorld::Add(Renderer* r) {
    // A negative worldIndex_ means not listed, otherwise it is the renderer's slot in renderers_.
    // This makes a second Add harmless and keeps rendererAdditions_ from counting it twice.
    if (r->worldIndex_ >= 0) return;
    r->worldIndex_ = static_cast<int>(renderers_.size());
    renderers_.push_back(r);
    ++rendererAdditions_;
}

void RenderWorld::Remove(Renderer* r) {
    const int i = r->worldIndex_;
    if (i < 0) return;
    // Removes without a search by moving the last renderer into the freed slot: taking A out of
    // [A, B, C] leaves [C, B]. If r is itself the last, the moves change nothing, and its index
    // must be set to -1 after them or it would still look listed.
    Renderer* last = renderers_.back();
    renderers_[static_cast<size_t>(i)] = last;
    last->worldIndex_ = i;
    renderers_.pop_back();
    r->worldIndex_ = -1;
}

void RenderWorld::Add(Light* l) {
    if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}

void RenderWorld::Remove(Light* l) {
    std::erase(lights_, l);
}

void RenderWorld::Add(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void RenderWorld::Remove(Camera* c) {
    std::erase(cameras_, c);
}

const std::vector<Camera*>& RenderWorld::cameras() {
    // Depths may change at any time; an insertion sort of a handful of cameras that are almost always
    // in order already costs next to nothing and allocates nothing.
    auto before = [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->creationOrder() < b->creationOrder();
    };
    // Sorts the member list in place, so the returned reference is the live list and changes with
    // later Add and Remove calls.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && before(cameras_[j], cameras_[j - 1]); --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    return cameras_;
}

Camera* RenderWorld::MainCamera() {
    // With several tagged cameras, the one with the lowest depth wins, then the one created first.
    for (Camera* c : cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

// ---------------------------------------------------------------- frame plan

namespace {
// False when the box lies wholly outside one plane of the view volume.
bool InView(const Mat4& viewProj, const Bounds& b) {
    const Vec3 lo = b.min(), hi = b.max();
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose the corner: k = 5 takes hi.x, lo.y and hi.z. Comparing with w in
        // clip space needs no division, so corners behind the camera cause no trouble.
        const Vec4 c = viewProj * Vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1.f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    // The test errs towards drawing: a box is dropped when all eight corners lie beyond the same
    // plane. One that is off screen but has its corners spread over several planes is kept.
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

// Ties keep a fixed order (creation, then sub-mesh), so frames do not flicker between equal choices.
bool SameDepthBefore(const DrawItem& a, const DrawItem& b) {
    const uint64_t oa = a.renderer->creationOrder(), ob = b.renderer->creationOrder();
    return oa != ob ? oa < ob : a.subMesh < b.subMesh;
}
}  // namespace

// Passes are reused between frames, so every field has to be written here or it would keep last
// frame's value. clear() keeps the capacity of the item lists.
void RenderWorld::PlanPass(CameraPass& pass, const Camera& camera, const Screen& screen) {
    pass.camera = &camera;
    pass.targetDisplay = camera.targetDisplay;
    pass.pixelRect = camera.pixelRect(screen);
    pass.view = camera.worldToCameraMatrix();
    pass.projection = camera.projectionMatrix(screen);
    pass.position = camera.transform().position();
    pass.clearFlags = camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.opaque.clear();
    pass.transparent.clear();
    const Mat4 viewProj = pass.projection * pass.view;
    for (const Renderer* r : renderers_) {
        const Mesh* mesh = r->drawMesh().get();
        if (!mesh || !camera.DrawsLayer(r->gameObject().layer)) continue;
        const Mat4 model = r->transform().LocalToWorld();
        const Bounds world = mesh->bounds().Transformed(model);
        if (!InView(viewProj, world)) continue;
        // Measured once per renderer to the centre of its world bounds, so its sub-meshes tie on
        // distance and fall back to sub-mesh order within the same list.
        const float distance = glm::length(world.center - pass.position);
        const auto& mats = r->sharedMaterials();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            // Sub-meshes past the end of the list take the last material.
            const Material* m =
                mats.empty() ? nullptr : mats[std::min(static_cast<size_t>(s), mats.size() - 1)].get();
            // An empty material list and an empty slot both arrive here as null, so renderQueue()
            // below can be called on m.
            if (!m) m = defaultMaterial_.get();
            DrawItem item{r, mesh, s, m, model, distance};
            (m->renderQueue() >= RenderQueue::Transparent ? pass.transparent : pass.opaque).push_back(item);
        }
    }
    std::sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.distance != b.distance) return a.distance < b.distance;
        return SameDepthBefore(a, b);
    });
    // Same order as above except that the farthest comes first, since blending needs what lies
    // behind to be drawn already. sortingOrder still outranks distance.
    std::sort(pass.transparent.begin(), pass.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder)
            return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return SameDepthBefore(a, b);
    });
}

const RenderFrame& RenderWorld::BuildFrame(const Screen& screen) {
    RenderFrame& f = frame_;
    RenderSettings& settings = engine_.GetSystem<RenderSettings>();
    f.screen = screen;
    f.frame = engine_.time().frameCount();
    // The plan points at the live settings, while f.sky is resolved now and does not follow later
    // changes.
    f.settings = &settings;
    f.sky = settings.Sky();
    f.quality = &Device::CurrentQuality();

    const auto& cams = cameras();
    f.passes.resize(cams.size());
    for (size_t i = 0; i < cams.size(); ++i) PlanPass(f.passes[i], *cams[i], screen);

    f.lights.clear();
    const Light* sun = settings.sun.Get();
    // A chosen sun that is switched off counts as none, and the search below picks a substitute.
    // The strict comparison keeps the earlier light on a tie: directional intensities 1, 2, 2
    // select the second.
    if (sun && !sun->isActiveAndEnabled()) sun = nullptr;
    if (!sun)
        for (const Light* l : lights_)
            if (l->type == LightType::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
    for (const Light* l : lights_) {
        const Transform& t = l->transform();
        f.lights.push_back({l, l->type, glm::normalize(t.forward()), t.position(), l->color, l->intensity,
                            l->range, l->castShadows});
    }
    // Sun first, then the other directional lights, then the rest; a few lights, so insertion sort
    // (stable, and no allocation).
    auto rank = [sun](const LightInfo& l) {
        return l.light == sun ? 0 : (l.type == LightType::Directional ? 1 : 2);
    };
    // Ranks 2, 1, 0, 1 end up as 0, 1, 1, 2, with equal ranks staying in the order of lights_.
    for (size_t i = 1; i < f.lights.size(); ++i)
        for (size_t j = i; j > 0 && rank(f.lights[j]) < rank(f.lights[j - 1]); --j)
            std::swap(f.lights[j], f.lights[j - 1]);
    return f;
}

void RenderWorld::OnFrameEnd() {
    // Leaving before BuildFrame is what spares runs without a backend the cost of planning.
    if (!backend_) return;
    backend_->Render(BuildFrame(Device::GetScreen()));
}

}  // namespace engine
