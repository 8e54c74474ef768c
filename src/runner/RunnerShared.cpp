/*
 * Null-tolerant helpers: each one checks its lookups and gives up quietly, so callers can pass
 * unset objects or unknown names without testing first.
 */
#include "runner/RunnerShared.h"

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Text.h"

namespace velmorin::runner {

void PlayOnTagged(std::string_view tag, const engine::AudioClipPtr& clip) {
    if (tag.empty() || !clip) return;
    engine::GameObject* o = engine::Engine::Current().FindWithTag(tag);
    if (!o) return;
    if (auto* source = o->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

// An empty childPath means the object itself. A path that finds no child changes nothing, rather
// than falling back to the parent's text.
void SetText(engine::GameObject* object, const std::string& text, std::string_view childPath) {
    if (!object) return;
    engine::GameObject* target = object;
    if (!childPath.empty()) {
        engine::Transform* child = object->transform().Find(childPath);
        if (!child) return;
        target = &child->gameObject();
    }
    if (auto* t = target->GetComponent<engine::ui::Text>()) t->text = text;
}

// The pose is set after the template is built, so code that runs during the build does not see it
// yet.
engine::GameObject* Spawn(std::string_view name, const engine::Vec3& position, const engine::Quat& rotation) {
    engine::GameObject* o = engine::Engine::Current().scenes().Instantiate(name);
    if (!o) return nullptr;
    o->transform().SetPosition(position);
    o->transform().SetRotation(rotation);
    return o;
}

}  // namespace velmorin::runner
