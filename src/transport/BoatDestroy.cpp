/*
 * Start caches the rigidbody, and a collision with the player then swaps the materials, shows the
 * first child and pushes the boat. No flag records the hit, so another collision repeats it.
 */
#include "transport/BoatDestroy.h"

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/render/Renderer.h"

namespace velmorin {

void BoatDestroy::Start() { Boat = GetComponent<engine::Rigidbody>(); }

void BoatDestroy::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.CompareTag("Player")) return;
    engine::Log("dfdf");
    if (auto* mesh = gameObject().GetComponentInChildren<engine::Renderer>(true)) mesh->SetSharedMaterials(Black_Mat);
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(true);
    if (engine::Rigidbody* rb = Boat.Get()) {
        // Constraints go first, as frozen axes would swallow the push.
        rb->SetConstraints(engine::ConstraintsNone);
        rb->AddForce(transform().up() * Force, engine::ForceMode::Force);
    }
}

}  // namespace velmorin
