/*
 * Plays its sound on each trigger entry, whichever collider enters.
 */
#include "transport/checkpoint.h"

namespace velmorin {

void checkpoint::OnTriggerEnter(engine::Collider&) {
    if (engine::AudioSource* s = CheckPointSound.Get()) s->Play();
}

}  // namespace velmorin
