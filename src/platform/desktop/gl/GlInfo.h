#pragma once
// Facts about the GL device, for the device profile.
namespace desktop::gl {

/// Video memory of the current context's device in MB, or 0 when the driver does not say
/// (NVIDIA and AMD extensions, Mesa's GLX renderer query).
int GraphicsMemoryMB();

}  // namespace desktop::gl
