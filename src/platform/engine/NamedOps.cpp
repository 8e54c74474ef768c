/*
 * Runs operations by name on a game object's components. The tag variant finds its target first,
 * then goes through the same delivery as a direct call.
 */
#include "platform/engine/NamedOps.h"

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace engine {

int SendByName(GameObject& object, std::string_view name, float arg) {
    Ref<GameObject> self(object);
    // Weak references are collected before any call, because an operation may add or destroy
    // components and so invalidate iteration over the live list; components added meanwhile are
    // not called.
    std::vector<Ref<Component>> comps;
    for (const auto& c : object.components()) comps.emplace_back(c.get());
    int ran = 0;
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c) continue;
        if (const NamedOps* ops = c->Operations(); ops && ops->Invoke(*c, name, arg)) ++ran;
        // An operation may have destroyed the object, so the remaining components are skipped.
        if (!self) break;
    }
    if (ran == 0)
        LogWarning("no component of '" + (self ? object.name : std::string("(destroyed)")) +
                   "' has an operation named \"" + std::string(name) + "\"");
    return ran;
}

int SendByTag(std::string_view tag, std::string_view name, float arg) {
    GameObject* target = Engine::Current().FindWithTag(tag);
    if (!target) {
        LogWarning("no active object is tagged \"" + std::string(tag) + "\" to receive \"" + std::string(name) + "\"");
        return 0;
    }
    return SendByName(*target, name, arg);
}

}  // namespace engine
