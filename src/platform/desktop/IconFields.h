#pragma once
// The interface icons' distance fields (engine::ui::IconField) for the interface renderer's icon
// texture: drawn on a worker thread, so start-up can open the window and context meanwhile.
#include <cstdint>
#include <vector>

namespace desktop {

/// Size in texels of one icon's field in the interface renderer's texture.
inline constexpr int kIconFieldSize = 96;

/// Starts drawing every icon's field at `size` in the background. Once per size per process; a
/// second call does nothing.
void PrepareIconFields(int size);

/// Every icon's field at `size`, in engine::ui::IconNames() order: the prepared result (waiting for
/// it when it is not finished yet), or drawn now when none was prepared.
const std::vector<std::vector<uint8_t>>& IconFields(int size);

}  // namespace desktop
