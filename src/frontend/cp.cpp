/*
 * Passes the given address on to the device layer to open.
 */
#include "frontend/cp.h"

#include "platform/engine/device/Device.h"

namespace velmorin {

void cp::OpenGameURL(std::string_view s) {
    engine::Device::OpenURL(s);
}

}  // namespace velmorin
