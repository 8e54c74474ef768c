/*
 * Adds a light to the engine's RenderWorld while it is enabled; disabling tolerates that system
 * being absent.
 */
#include "platform/engine/render/Light.h"

#include "platform/engine/Engine.h"
#include "platform/engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() {
    gameObject().engine().GetSystem<RenderWorld>().Add(this);
}

void Light::OnDisable() {
    if (auto* w = gameObject().engine().FindSystem<RenderWorld>()) w->Remove(this);
}

}  // namespace engine
