#pragma once
// The start prompt, worded for the device: click on a computer, tap on a phone, 'A' on a console.
#include <string>

#include "platform/engine/Component.h"

namespace velmorin {

class KRTTextByPlatform final : public engine::Component {
public:
    std::string computerText = "CLICK TO START";
    std::string mobileText = "TAP TO START";
    std::string consoleText = "PRESS 'A' TO START";

    void Start() override;
};

}  // namespace velmorin
