#pragma once
// Facts about the device and the settings the game can ask of it.
#include <string>
#include <vector>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
enum class RuntimePlatform { Unknown, Linux, Android, Windows, MacOS, IOS };
/// How the device reaches the internet: not at all, over mobile data, or over a local network (Wi-Fi,
/// cable).
enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// The orientations auto-rotation may turn to.
struct AutoRotationFlags {
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeLeft = true;
    bool landscapeRight = true;
    bool operator==(const AutoRotationFlags&) const = default;
};

/// Screen sleep timeouts: never dim, or whatever the system is set to; positive values are seconds.
struct SleepTimeout {
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
};

/// The drawing surface: its size in pixels and its density.
struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96;
    bool operator==(const Screen&) const = default;
};

/// What the device is. The backend fills it (desktop: from SDL and the operating system) and keeps
/// it current: the screen on window resizes, reachability when the network changes.
struct DeviceFacts {
    int systemMemoryMB = 0;
    int graphicsMemoryMB = 0;
    int processorCount = 1;
    int processorFrequencyMHz = 0;
    DeviceType deviceType = DeviceType::Desktop;
    RuntimePlatform platform = RuntimePlatform::Linux;
    std::string deviceModel;
    std::string operatingSystem;
    std::string graphicsDeviceName;
    NetworkReachability reachability = NetworkReachability::ViaLocalArea;
    Screen screen;
    /// The application's identifier (the package name on a phone).
    std::string identifier = "com.velmorin.game";
};

/// One row of the quality table. The renderer reads these; levels without shadow maps draw blob shadows.
struct QualityPreset {
    std::string name;
    /// Multisample count: 0, 2, 4 or 8.
    int antiAliasing = 0;
    /// Shadow maps from the sun, up to this many metres from the camera (0: none, blob shadows only).
    float shadowDistance = 0;
    /// The 3D scene is drawn at this fraction of the window's resolution (interface at full size).
    float renderScale = 1;
    /// Procedural textures at full (0), half (1) or quarter (2) resolution.
    int textureDetail = 0;
    /// Point lights drawn per object beyond the sun.
    int pixelLights = 0;
    /// Texels along each side of the shadow map.
    int shadowResolution = 1024;
    /// Filtered shadow-map lookups per pixel: 1 (a 2x2 filter) or 4 (softer edges).
    int shadowFilterTaps = 1;
};

/// "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
std::vector<QualityPreset> DefaultQualityPresets();

const char* ToString(DeviceType t);
const char* ToString(RuntimePlatform p);
const char* ToString(NetworkReachability r);
const char* ToString(ScreenOrientation o);

}  // namespace engine
