/*
 * Arms a 4-second timer at start; the timer or a collision destroys the object, and teardown
 * cancels a pending timer.
 */
#include "jam/DestroyThis.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

void DestroyThis::Start() { Invoke(&DestroyThis::Remove, 4.f); }
void DestroyThis::OnCollisionEnter(const engine::Collision&) { Remove(); }
void DestroyThis::OnDestroy() { CancelInvoke(); }
void DestroyThis::Remove() { gameObject().engine().Destroy(&gameObject()); }

}  // namespace velmorin
