#include "platform/engine/NamedOps.h"

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"

namespace engine {

int SendByName(GameObject& object, std::string_view name, float arg) {
    Ref<GameObject> self(object);
    std::vector<Ref<Component>> comps;
    for (const auto& c : object.components()) comps.emplace_back(c.get());
    int ran = 0;
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c) continue;
        if (const NamedOps* ops = c->Operations(); ops && ops->Invoke(*c, name, arg)) ++ran;
        if (!self) break;
    }
    if (ran == 0)
        LogWarning("no component of '" + (self ? object.name : std::string("(destroyed)")) +
                   "' has an operation named \"" + std::string(name) + "\"");
    return ran;
}

}  // namespace engine
