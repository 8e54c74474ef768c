#pragma once
// Starts the analytics client for the run, on capable devices with a connection only.
#include "platform/engine/Component.h"

namespace velmorin {

class AnalyticsStarter : public engine::Component {
public:
    void Start() override;
};

}  // namespace velmorin
