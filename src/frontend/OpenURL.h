#pragma once
// A button that opens the address it is given in the system's browser or store app.
#include <string_view>

#include "platform/engine/Component.h"

namespace velmorin {

class OpenURL : public engine::Component {
public:
    void OpenGameURL(std::string_view s);
};

}  // namespace velmorin
