#pragma once
// Sets the run's performance settings from the device's memory when the start-up scene starts:
// frame pacing, physics step and (on phones and tablets) the quality level, and marks devices with
// little memory as low-end for good.
#include "platform/engine/Component.h"

namespace velmorin {

class DeviceTesting : public engine::Component {
public:
    /// The device memory in megabytes, read at start.
    int RAM = 0;

    void Start() override;

    /// The quality level a phone with `ramMB` of memory runs at.
    static int QualityLevelFor(int ramMB);
};

}  // namespace velmorin
