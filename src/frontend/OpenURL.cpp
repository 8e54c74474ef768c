/*
 * Hands the address it receives to the device layer to open.
 */
#include "frontend/OpenURL.h"

#include "platform/engine/device/Device.h"

namespace velmorin {

void OpenURL::OpenGameURL(std::string_view s) {
    engine::Device::OpenURL(s);
}

}  // namespace velmorin
