#pragma once
// Device services of the running engine: what the device is (memory, processors, type, network,
// screen), the settings the game asks of it (quality, frame pacing, screen sleep, orientation),
// vibration, opening an address, quitting, random numbers, the low-memory warning and facts about
// the application. Everything is reached through static calls on the engine that is running:
//   if (engine::Device::SystemMemoryMB() <= 2000) ...
//   engine::Device::SetQualityLevel(2, false);
// The work is done by a DeviceBackend (headless by default; the desktop build installs its own at
// start-up with SetBackend). Nothing here runs per frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handles.h"
#include "platform/engine/System.h"
#include "platform/engine/device/DeviceBackend.h"
#include "platform/engine/device/DeviceTypes.h"
#include "platform/engine/device/RandomStream.h"

namespace engine {

class Component;
class HeadlessDeviceBackend;

class Device final : public System {
public:
    explicit Device(Engine& engine);
    ~Device() override;

    /// The Device of the running engine (created on first use).
    static Device& Instance();

    // ---- facts
    static const DeviceFacts& Facts();
    static int SystemMemoryMB() { return Facts().systemMemoryMB; }
    static int GraphicsMemoryMB() { return Facts().graphicsMemoryMB; }
    static int ProcessorCount() { return Facts().processorCount; }
    static int ProcessorFrequencyMHz() { return Facts().processorFrequencyMHz; }
    static DeviceType Type() { return Facts().deviceType; }
    static RuntimePlatform Platform() { return Facts().platform; }
    static const std::string& Model() { return Facts().deviceModel; }
    static NetworkReachability InternetReachability() { return Facts().reachability; }
    /// Reachable over mobile data or a local network.
    static bool HasInternet() { return InternetReachability() != NetworkReachability::NotReachable; }
    static const Screen& GetScreen() { return Facts().screen; }

    // ---- quality table
    static const std::vector<QualityPreset>& QualityLevels();
    static std::vector<std::string> QualityNames();
    /// Replaces the table (at least one row; an empty table is refused). The current level is kept
    /// when it still exists, else clamped, and applied again.
    static void SetQualityLevels(std::vector<QualityPreset> presets);
    static int GetQualityLevel();
    static const QualityPreset& CurrentQuality();
    /// Levels outside the table are clamped to it, with a warning. applyExpensiveChanges false lets the
    /// backend put off what would stall a frame (for example rebuilding render targets for anti-aliasing).
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

    // ---- frame pacing (the fixed physics step is Time::SetFixedDeltaTime)
    /// Frames per second to aim for; -1 (and any value of 0 or less) means the platform's default pace.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    /// 0 (off) to 4 frames per buffer swap; other values are clamped with a warning.
    static int VSyncCount();
    static void SetVSyncCount(int count);

    // ---- screen
    /// SleepTimeout::kNeverSleep, SleepTimeout::kSystemSetting or seconds (> 0).
    static int GetSleepTimeout();
    static void SetSleepTimeout(int timeout);
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static const AutoRotationFlags& AutoRotation();
    static void SetAutoRotation(const AutoRotationFlags& flags);

    // ---- requests
    static void Vibrate();
    /// Opens `address` in the system's browser or store app when CheckOpenableAddress accepts it
    /// (true); anything else is refused with a warning line and never reaches the backend (false).
    static bool OpenURL(std::string_view address);
    /// An address the system could not open after OpenURL accepted it: no opener is installed, or
    /// the opener failed. Logged as an error when it is found.
    struct OpenFailure {
        std::string address;
        std::string reason;
    };
    /// The oldest such failure not yet taken, for the game to show the address to open by hand.
    static std::optional<OpenFailure> TakeOpenFailure();
    /// Asks the application to quit: recorded here for the main loop, which ends after the frame.
    static void Quit();
    static bool QuitRequested();

    // ---- random numbers: one generator per engine
    /// Whole number in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    /// Number in [min, maxInclusive], both ends included.
    static float Range(float min, float maxInclusive);
    /// Number in [0, 1], both ends included.
    static float Value();
    /// Restarts the generator. A fresh engine seeds it from the device's entropy and logs the seed, so
    /// any run can be repeated by starting it with that seed (--seed).
    static void InitState(uint32_t seed);
    static uint32_t Seed();
    static RandomStream& Random();

    // ---- low-memory warning
    using ListenerId = uint64_t;
    /// Calls `fn` on every low-memory warning. With an `owner`, the call goes away when the owner
    /// component is destroyed (so a scene object's handler never outlives it).
    static ListenerId AddLowMemoryListener(std::function<void()> fn, Component* owner = nullptr);
    static void RemoveLowMemoryListener(ListenerId id);
    /// The warning: called by the backend when the system sends it (and by tests). Handlers may add
    /// or remove handlers; those added during the call wait for the next warning.
    static void FireLowMemory();

    // ---- the application
    /// The build's version text (for example "1.4").
    static std::string Version();
    static const std::string& Identifier() { return Facts().identifier; }
    /// The folder of the player's saved data (empty for a run without one).
    static std::filesystem::path PersistentDataPath();

    // ---- backend
    static DeviceBackend& Backend();
    /// Installs a backend and applies the current settings to it.
    static void SetBackend(std::unique_ptr<DeviceBackend> backend);
    /// The headless backend, or null when another one is installed.
    static HeadlessDeviceBackend* Headless();

private:
    struct Listener {
        ListenerId id;
        std::function<void()> fn;
        Ref<Component> owner;
        bool owned;
        bool removed;
    };
    void ApplyAll();
    void Dispatch();
    void Wire();
    std::vector<OpenFailure> openFailures_;

    std::unique_ptr<DeviceBackend> backend_;
    HeadlessDeviceBackend* headless_ = nullptr;
    std::vector<QualityPreset> quality_;
    int qualityLevel_ = 0;
    int targetFrameRate_ = -1;
    int vSyncCount_ = 1;
    int sleepTimeout_ = SleepTimeout::kSystemSetting;
    ScreenOrientation orientation_ = ScreenOrientation::AutoRotation;
    AutoRotationFlags autoRotation_;
    bool quitRequested_ = false;
    RandomStream random_;
    std::vector<Listener> listeners_;
    ListenerId nextListener_ = 1;
    int dispatchDepth_ = 0;
};

}  // namespace engine
