/*
 * Forwards the static Device calls to the one Device of the current engine, which keeps the chosen
 * settings and owns the backend that carries them out. A settings call corrects or refuses
 * out-of-range values where there is a range, stores the result and then passes it on, so the
 * stored state can be replayed on a backend installed later. News travels the other way through
 * two handlers placed in the backend: low memory runs the listeners, and a failed address joins a
 * queue the game empties.
 */
#include "platform/engine/device/Device.h"

#include <algorithm>
#include <random>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/AddressCheck.h"
#include "platform/engine/device/HeadlessDevice.h"

#ifndef VELMORIN_VERSION
// Fallback for builds that do not define the macro themselves; Version() returns this text.
#define VELMORIN_VERSION "0.0.0"
#endif

namespace engine {

// A row's position is its quality level, and its values follow the member order of QualityPreset,
// so reordering either one changes what the numbers mean. For example, level 0 at scale 0.6 draws
// a 1280 x 720 window's 3D scene at 768 x 432.
std::vector<QualityPreset> DefaultQualityPresets() {
    // clang-format off
    //       name         AA  shadows  scale  textures  lights  map   taps
    return {{"Very Low",  0,  0.f,     0.6f,  2,        0,      0,    1},
            {"Low",       0,  0.f,     0.8f,  1,        0,      0,    1},
            {"Medium",    0,  30.f,    0.85f, 0,        1,      512,  1},
            {"High",      0,  40.f,    1.f,   0,        2,      1024, 1},
            {"Very High", 4,  60.f,    1.f,   0,        4,      2048, 4},
            {"Ultra",     8,  100.f,   1.f,   0,        8,      4096, 4}};
    // clang-format on
}

const char* ToString(DeviceType t) {
    switch (t) {
        case DeviceType::Unknown:
            return "Unknown";
        case DeviceType::Handheld:
            return "Handheld";
        case DeviceType::Console:
            return "Console";
        case DeviceType::Desktop:
            return "Desktop";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    // Leaving out a default case lets compilers warn when a new enumerator is not handled.
    return "?";
}

const char* ToString(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Unknown:
            return "Unknown";
        case RuntimePlatform::Linux:
            return "Linux";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::Windows:
            return "Windows";
        case RuntimePlatform::MacOS:
            return "MacOS";
        case RuntimePlatform::IOS:
            return "IOS";
    }
    return "?";
}

const char* ToString(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ViaCarrier:
            return "ViaCarrier";
        case NetworkReachability::ViaLocalArea:
            return "ViaLocalArea";
    }
    return "?";
}

const char* ToString(ScreenOrientation o) {
    switch (o) {
        case ScreenOrientation::Portrait:
            return "Portrait";
        case ScreenOrientation::PortraitUpsideDown:
            return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft:
            return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight:
            return "LandscapeRight";
        case ScreenOrientation::AutoRotation:
            return "AutoRotation";
    }
    return "?";
}

// From here on backend_ is never null, because SetBackend ignores null; the other methods
// dereference it without a check.
Device::Device(Engine& engine) : System(engine), quality_(DefaultQualityPresets()) {
    qualityLevel_ = 3;  // "High": what a desktop shows unless the game picks otherwise
    auto headless = std::make_unique<HeadlessDeviceBackend>();
    // Taken before the move. Moving the unique_ptr leaves the object where it is, so this pointer
    // holds for as long as backend_ owns it.
    headless_ = headless.get();
    backend_ = std::move(headless);
    Wire();
    // Replaces the fixed default seed that random_ got from its own constructor, so runs differ
    // unless the game calls InitState.
    std::random_device entropy;
    random_.InitState(entropy());
    Log("random numbers seeded with " + std::to_string(random_.seed()) + " (repeat this run with --seed " +
        std::to_string(random_.seed()) + ")");
    ApplyAll();
}

Device::~Device() = default;

Device& Device::Instance() {
    return Engine::Current().GetSystem<Device>();
}

// The reference comes from the installed backend, so it must not be kept across SetBackend, which
// destroys the old one.
const DeviceFacts& Device::Facts() {
    return Instance().backend_->Facts();
}

// Sends the whole stored state to a backend that has received none of it yet. qualityLevel_ must
// already be a valid index into quality_.
void Device::ApplyAll() {
    backend_->ApplyFramePacing(targetFrameRate_, vSyncCount_);
    backend_->ApplyQuality(qualityLevel_, quality_[static_cast<size_t>(qualityLevel_)], true);
    backend_->ApplySleepTimeout(sleepTimeout_);
    backend_->ApplyOrientation(orientation_, autoRotation_);
}

// ---------------------------------------------------------------- quality

const std::vector<QualityPreset>& Device::QualityLevels() {
    return Instance().quality_;
}

std::vector<std::string> Device::QualityNames() {
    std::vector<std::string> names;
    for (const auto& q : Instance().quality_) names.push_back(q.name);
    return names;
}

// The level only ever moves down here: level 3 with a new table of two rows becomes min(3, 1) = 1,
// while with six rows it stays 3 even if that row now means something else. References from
// QualityLevels or CurrentQuality do not survive the replacement.
void Device::SetQualityLevels(std::vector<QualityPreset> presets) {
    Device& d = Instance();
    // With no rows the clamp below would give level -1, and the index would run outside the table.
    if (presets.empty()) {
        LogWarning("an empty quality table was refused; the current table stays");
        return;
    }
    d.quality_ = std::move(presets);
    d.qualityLevel_ = std::min(d.qualityLevel_, static_cast<int>(d.quality_.size()) - 1);
    d.backend_->ApplyQuality(d.qualityLevel_, d.quality_[static_cast<size_t>(d.qualityLevel_)], true);
}

int Device::GetQualityLevel() {
    return Instance().qualityLevel_;
}

// Needs no range check: the constructor and both quality setters keep the level inside a table
// that is never empty.
const QualityPreset& Device::CurrentQuality() {
    Device& d = Instance();
    return d.quality_[static_cast<size_t>(d.qualityLevel_)];
}

// In the default table, level 9 becomes 5 (Ultra) and -1 becomes 0 (Very Low). The backend is told
// even when the level is unchanged, so a repeated call with true can request work put off earlier.
void Device::SetQualityLevel(int level, bool applyExpensiveChanges) {
    Device& d = Instance();
    const int last = static_cast<int>(d.quality_.size()) - 1;
    if (level < 0 || level > last) {
        const int clamped = std::clamp(level, 0, last);
        LogWarning("quality level " + std::to_string(level) + " is outside the table (0 to " +
                   std::to_string(last) + "); using " + std::to_string(clamped) + " (" +
                   d.quality_[static_cast<size_t>(clamped)].name + ")");
        level = clamped;
    }
    d.qualityLevel_ = level;
    d.backend_->ApplyQuality(level, d.quality_[static_cast<size_t>(level)], applyExpensiveChanges);
}

// ---------------------------------------------------------------- frame pacing and screen

int Device::TargetFrameRate() {
    return Instance().targetFrameRate_;
}

void Device::SetTargetFrameRate(int framesPerSecond) {
    Device& d = Instance();
    d.targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : -1;
    // Both pacing values travel together, so changing one resends the other as stored.
    d.backend_->ApplyFramePacing(d.targetFrameRate_, d.vSyncCount_);
}

int Device::VSyncCount() {
    return Instance().vSyncCount_;
}

void Device::SetVSyncCount(int count) {
    Device& d = Instance();
    // For example, 7 becomes 4 and -1 becomes 0.
    if (count < 0 || count > 4) {
        const int clamped = std::clamp(count, 0, 4);
        LogWarning("v-sync count " + std::to_string(count) + " is outside 0 to 4; using " +
                   std::to_string(clamped));
        count = clamped;
    }
    d.vSyncCount_ = count;
    d.backend_->ApplyFramePacing(d.targetFrameRate_, d.vSyncCount_);
}

int Device::GetSleepTimeout() {
    return Instance().sleepTimeout_;
}

void Device::SetSleepTimeout(int timeout) {
    Device& d = Instance();
    // -1 and -2 pass because neither is below kSystemSetting (-2); 0 and -3 are replaced by -2,
    // and 30 passes as seconds.
    if (timeout == 0 || timeout < SleepTimeout::kSystemSetting) {
        LogWarning("screen sleep timeout " + std::to_string(timeout) +
                   " is neither never (-1), the system setting (-2) nor a number of seconds; using the "
                   "system setting");
        timeout = SleepTimeout::kSystemSetting;
    }
    d.sleepTimeout_ = timeout;
    d.backend_->ApplySleepTimeout(timeout);
}

ScreenOrientation Device::Orientation() {
    return Instance().orientation_;
}

void Device::SetOrientation(ScreenOrientation orientation) {
    Device& d = Instance();
    d.orientation_ = orientation;
    d.backend_->ApplyOrientation(d.orientation_, d.autoRotation_);
}

const AutoRotationFlags& Device::AutoRotation() {
    return Instance().autoRotation_;
}

// The flags are stored whatever the current orientation is, so they are in place when AutoRotation
// is chosen later.
void Device::SetAutoRotation(const AutoRotationFlags& flags) {
    Device& d = Instance();
    d.autoRotation_ = flags;
    d.backend_->ApplyOrientation(d.orientation_, d.autoRotation_);
}

// ---------------------------------------------------------------- requests

void Device::Vibrate() {
    Instance().backend_->Vibrate();
}

// True means the address was accepted and handed over, not that it opened. A later failure arrives
// through TakeOpenFailure; the headless backend can queue one before this call even returns.
bool Device::OpenURL(std::string_view address) {
    Device& d = Instance();
    const std::string why = CheckOpenableAddress(address);
    if (!why.empty()) {
        LogWarning("not opening the address \"" + PrintableForLog(address) + "\": " + why);
        return false;
    }
    Log("opening " + std::string(address));
    d.backend_->OpenAddress(std::string(address));
    return true;
}

// The handlers live inside the backend, so each new backend needs this call; without it, its
// warnings and failures would be dropped silently.
void Device::Wire() {
    backend_->SetLowMemoryHandler([this] { Dispatch(); });
    backend_->SetOpenFailureHandler([this](const std::string& address, const std::string& reason) {
        LogError("could not open the address " + PrintableForLog(address) + ": " + reason +
                 "; the player is shown it to open by hand");
        openFailures_.push_back({address, reason});
    });
}

std::optional<Device::OpenFailure> Device::TakeOpenFailure() {
    Device& d = Instance();
    // Polling comes first so that a failure found just now can be returned by this same call.
    d.backend_->PollOpenedAddresses();
    if (d.openFailures_.empty()) return std::nullopt;
    // Oldest first, one per call: after failures A and B, three calls give A, B and nullopt.
    OpenFailure f = std::move(d.openFailures_.front());
    d.openFailures_.erase(d.openFailures_.begin());
    return f;
}

void Device::Quit() {
    Device& d = Instance();
    // Only the first request is logged, but each one reaches the backend. Nothing here clears the
    // flag again.
    if (!d.quitRequested_) Log("the game asked to quit");
    d.quitRequested_ = true;
    d.backend_->RequestQuit();
}

bool Device::QuitRequested() {
    return Instance().quitRequested_;
}

// ---------------------------------------------------------------- random numbers

RandomStream& Device::Random() {
    // Every draw advances this one shared stream, so repeating a run takes the same order of calls
    // as well as the same seed.
    return Instance().random_;
}
// The argument types choose the overload: Range(1, 4) gives 1, 2 or 3, while Range(1.f, 4.f) can
// also give 4.
int Device::Range(int min, int maxExclusive) {
    return Random().Range(min, maxExclusive);
}
float Device::Range(float min, float maxInclusive) {
    return Random().Range(min, maxInclusive);
}
float Device::Value() {
    return Random().Value();
}
// The value the stream was started with, not its present position; passing it to InitState starts
// the sequence over.
uint32_t Device::Seed() {
    return Random().seed();
}

void Device::InitState(uint32_t seed) {
    Random().InitState(seed);
    Log("random numbers seeded with " + std::to_string(seed));
}

// ---------------------------------------------------------------- low memory

Device::ListenerId Device::AddLowMemoryListener(std::function<void()> fn, Component* owner) {
    Device& d = Instance();
    // Ids start at 1, so 0 marks a refused handler and removing it does nothing.
    if (!fn) return 0;
    if (d.dispatchDepth_ ==
        0)  // drop handlers of objects that are gone, so scene reloads do not pile them up
        std::erase_if(d.listeners_, [](const Listener& l) { return l.removed || (l.owned && !l.owner); });
    const ListenerId id = d.nextListener_++;
    // The owned flag is stored separately because an empty owner reference could mean either that
    // no owner was given or that it has been destroyed.
    d.listeners_.push_back({id, std::move(fn), Ref<Component>(owner), owner != nullptr, false});
    return id;
}

// During a warning the entry is only marked, which keeps Dispatch's indices valid and still stops
// a handler whose turn has not come. An unknown id changes nothing.
void Device::RemoveLowMemoryListener(ListenerId id) {
    Device& d = Instance();
    for (auto& l : d.listeners_)
        if (l.id == id) l.removed = true;
    if (d.dispatchDepth_ == 0) std::erase_if(d.listeners_, [](const Listener& l) { return l.removed; });
}

void Device::FireLowMemory() {
    Instance().Dispatch();
}

void Device::Dispatch() {
    Log("the system reports low memory");
    ++dispatchDepth_;
    const size_t count = listeners_.size();  // handlers added by a handler wait for the next warning
    for (size_t i = 0; i < count; ++i) {
        // An earlier handler in this same warning may have removed this one.
        if (listeners_[i].removed) continue;
        if (listeners_[i].owned && !listeners_[i].owner) {
            listeners_[i].removed = true;
            continue;
        }
        auto fn = listeners_[i].fn;  // a copy: the handler may add handlers and move the list
        fn();
    }
    // Only the outermost call erases. If a handler fires another warning, the inner call brings
    // the depth from 2 back to 1 and leaves the list whole for the outer loop.
    if (--dispatchDepth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

// ---------------------------------------------------------------- application and backend

std::string Device::Version() {
    return VELMORIN_VERSION;
}

std::filesystem::path Device::PersistentDataPath() {
    return Instance().engine_.config().userDataDir;
}

DeviceBackend& Device::Backend() {
    return *Instance().backend_;
}

void Device::SetBackend(std::unique_ptr<DeviceBackend> backend) {
    if (!backend) return;
    Device& d = Instance();
    // Must precede the move, which empties the parameter. The cast gives null for any other
    // backend type, and Headless() then returns null.
    d.headless_ = dynamic_cast<HeadlessDeviceBackend*>(backend.get());
    d.backend_ = std::move(backend);
    // Handlers go in before the settings, so anything the backend reports while applying them is
    // already received.
    d.Wire();
    d.ApplyAll();
}

HeadlessDeviceBackend* Device::Headless() {
    return Instance().headless_;
}

}  // namespace engine
