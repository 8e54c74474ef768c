// Taps on the 3D world: a press that hits no interface widget casts a ray from the main camera
// through the pointer, and every component of the hit collider's object hears OnMouseDown (also
// disabled ones, so a car the player taps can switch its own movement on).
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/EventSystem.h"

namespace engine::detail {

namespace {
void PressWorld(const ui::WorldPointerEvent& ev) {
    if (ev.phase != ui::WorldPointerEvent::Phase::Down || !Engine::HasCurrent()) return;
    Engine& e = Engine::Current();
    Physics* physics = e.FindSystem<Physics>();
    Camera* cam = Camera::main();
    if (!physics || !cam) return;
    const Ray ray = cam->ScreenPointToRay(Vec3(ev.screenPosition, 0.f));
    RaycastHit hit;
    if (!physics->Raycast(ray.origin, ray.direction, hit, cam->farClipPlane, cam->cullingMask)) return;
    Ref<GameObject> target(hit.gameObject());
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->components())
        if (c->Alive()) receivers.emplace_back(c.get());
    for (const Ref<Component>& ref : receivers) {
        if (!target || !target->activeInHierarchy()) break;
        if (Component* c = ref.Get()) c->OnMouseDown();
    }
}
}  // namespace

void InstallWorldPointer(Engine& engine) { engine.GetSystem<ui::EventSystem>().SetWorldPointerHook(&PressWorld); }

}  // namespace engine::detail
