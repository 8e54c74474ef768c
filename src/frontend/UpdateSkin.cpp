#include "frontend/UpdateSkin.h"

#include "platform/engine/device/Device.h"
#include "state/Constants.h"

namespace velmorin {

void UpdateSkin::Start() {
    if (!carmat) return;
    if (Constants::Getprefs("GetCar") != 1 || newMat.empty()) {
        carmat->SetColor(engine::Color::White());
        return;
    }
    // A one-off random skin, asked for by storing 1 under "GetCar".
    const auto& skin = newMat[static_cast<size_t>(engine::Device::Range(0, static_cast<int>(newMat.size())))];
    if (skin) {
        carmat->SetShader(skin->shaderId());
        carmat->CopyPropertiesFromMaterial(*skin);
    }
    Constants::SetPref("GetCar", 0);
}

}  // namespace velmorin
