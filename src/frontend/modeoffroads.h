#pragma once
// The offroad card's environment choice (1 snow, 2 forest, 3 desert), read when an offroad scene starts.
#include "platform/engine/Component.h"

namespace velmorin {

class modeoffroads : public engine::Component {
public:
    void modeselect(int m);
};

}  // namespace velmorin
