#pragma once
// Small helpers the runner's components share: a one-shot on the audio source of a tagged object,
// the text of an object, and the template instancing the road and the effects use.
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/audio/AudioClip.h"

namespace velmorin::runner {

/// Plays `clip` once on the audio source of the first active object tagged `tag`. Nothing when the
/// tag is empty, the clip is unset, or no such object or source exists.
void PlayOnTagged(std::string_view tag, const engine::AudioClipPtr& clip);

/// Sets the text of the Text component on `object` (or on its child at `childPath`); nothing when
/// there is none.
void SetText(engine::GameObject* object, const std::string& text, std::string_view childPath = {});

/// Builds the level template `name` at a world pose; null (logged by the engine) when unknown.
engine::GameObject* Spawn(std::string_view name, const engine::Vec3& position, const engine::Quat& rotation);

/// Shows or hides an object that may be unset.
inline void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace velmorin::runner
