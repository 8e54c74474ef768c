#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace velmorin {

/// A turn point: a car passing here turns to face `lookat`.
class LookAtPlayer : public engine::Component {
public:
    engine::Ref<engine::GameObject> lookat;
};

}  // namespace velmorin
