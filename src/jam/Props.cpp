/*
 * Small behaviours for jam props: two remove objects on contact or after a delay, and one varies
 * how a building looks. They share no state.
 */
#include "jam/Props.h"

#include "jam/JamContacts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/render/Renderer.h"

namespace velmorin {

void Destroyer::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = jam::BodyObject(other);
    if (!o.CompareTag("Ground")) gameObject().engine().Destroy(&o);
}

void DestroyThis::Start() { Invoke(&DestroyThis::Remove, 4.f); }
void DestroyThis::OnCollisionEnter(const engine::Collision&) { Remove(); }
void DestroyThis::OnDestroy() { CancelInvoke(); }
void DestroyThis::Remove() { gameObject().engine().Destroy(&gameObject()); }

void Building::Start() {
    // Leaves early so that no random index is drawn from an empty list.
    if (buildingmat.empty()) return;
    auto* r = gameObject().GetComponent<engine::MeshRenderer>();
    if (!r) return;
    // With three textures the call is Range(0, 3), and the index relies on 3 being excluded.
    const std::string& tex =
        buildingmat[static_cast<size_t>(engine::Device::Range(0, static_cast<int>(buildingmat.size())))];
    if (auto m = r->material()) {
        // The same texture feeds the emission map, so the glow matches the chosen picture.
        m->SetMainTexture(tex);
        m->SetTexture("_EmissionMap", tex);
    }
}

}  // namespace velmorin
