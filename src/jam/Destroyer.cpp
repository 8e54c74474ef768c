/*
 * Destroys the object behind an entering collider, taking its rigidbody's object when it has one
 * and sparing the tag "Ground".
 */
#include "jam/Destroyer.h"

#include "jam/JamContacts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

void Destroyer::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = jam::BodyObject(other);
    if (!o.CompareTag("Ground")) gameObject().engine().Destroy(&o);
}

}  // namespace velmorin
