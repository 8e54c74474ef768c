#include "platform/desktop/DesktopDevice.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/engine/Console.h"
#include "platform/engine/device/AddressCheck.h"
#include "platform/engine/device/HeadlessDevice.h"

namespace desktop {

DesktopDevice::DesktopDevice(bool offline) : offline_(offline) {
    facts_ = engine::HostMachineFacts();
    // SDL's view where it has one (it reads the same kernel files, rounded the same way).
    if (const int mb = SDL_GetSystemRAM(); mb > 0) facts_.systemMemoryMB = mb;
    if (const int cpus = SDL_GetCPUCount(); cpus > 0) facts_.processorCount = cpus;
    facts_.deviceType = engine::DeviceType::Desktop;
    facts_.platform = engine::RuntimePlatform::Linux;
    facts_.deviceModel = "Linux desktop";
    facts_.reachability = offline_ ? engine::NetworkReachability::NotReachable
                          : HasDefaultRoute() ? engine::NetworkReachability::ViaLocalArea
                                              : engine::NetworkReachability::NotReachable;
    reachabilityCheckedMs_ = SDL_GetTicks64();
}

namespace {
// Calls `line` with each line of a small kernel file, read through a buffer on the stack: the
// check runs every few seconds on the frame thread, which takes nothing from the heap.
template <class Line>
void ForEachLine(const char* path, Line&& line) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buf[4096];
    size_t have = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf + have, sizeof buf - have);
        if (n <= 0) break;
        have += static_cast<size_t>(n);
        size_t start = 0;
        for (size_t i = 0; i < have; ++i)
            if (buf[i] == '\n') {
                line(std::string_view(buf + start, i - start));
                start = i + 1;
            }
        // A line longer than the buffer is not one of the table's; it is dropped.
        if (start == 0 && have == sizeof buf) have = 0;
        std::memmove(buf, buf + start, have - start);
        have -= start;
    }
    if (have > 0) line(std::string_view(buf, have));
    ::close(fd);
}

// The whitespace-separated field `index` of a line, or empty.
std::string_view Field(std::string_view line, int index) {
    size_t i = 0;
    for (int f = 0;; ++f) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (start == i) return {};
        if (f == index) return line.substr(start, i - start);
    }
}
}  // namespace

bool DesktopDevice::HasDefaultRoute() {
    bool found = false, header = true;
    ForEachLine("/proc/net/route", [&](std::string_view line) {
        if (header) {
            header = false;
            return;
        }
        unsigned flags = 0;
        const std::string_view f = Field(line, 3);
        std::from_chars(f.data(), f.data() + f.size(), flags, 16);
        if (Field(line, 1) == "00000000" && (flags & 0x1) && Field(line, 0) != "lo") found = true;  // RTF_UP default route
    });
    if (found) return true;
    ForEachLine("/proc/net/ipv6_route", [&](std::string_view line) {
        if (Field(line, 0) == std::string_view("00000000000000000000000000000000") && Field(line, 1) == "00" &&
            line.find(" lo") == std::string_view::npos)
            found = true;
    });
    return found;
}

const engine::DeviceFacts& DesktopDevice::Facts() const {
    // Reachability can change while the game runs; looking again every few seconds is plenty.
    const uint64_t now = SDL_GetTicks64();
    if (!offline_ && now - reachabilityCheckedMs_ > 5000) {
        reachabilityCheckedMs_ = now;
        facts_.reachability =
            HasDefaultRoute() ? engine::NetworkReachability::ViaLocalArea : engine::NetworkReachability::NotReachable;
    }
    return facts_;
}

void DesktopDevice::SetScreen(int width, int height, float dpi) {
    facts_.screen.width = width;
    facts_.screen.height = height;
    if (dpi > 0) facts_.screen.dpi = dpi;
}

void DesktopDevice::SetGraphics(std::string name, int memoryMB) {
    facts_.graphicsDeviceName = std::move(name);
    facts_.graphicsMemoryMB = memoryMB;
}

void DesktopDevice::Vibrate() {
    if (rumble && rumble(0.7f, 400)) return;
    if (!vibrateWarned_) {
        engine::Log("vibration: no game controller that rumbles is connected; nothing to vibrate");
        vibrateWarned_ = true;
    }
}

void DesktopDevice::OpenAddress(const std::string& address) {
    // The Device system has checked the address already; check again here, as this is where it
    // leaves the game.
    const std::string problem = engine::CheckOpenableAddress(address);
    if (!problem.empty()) {
        engine::LogWarning("refused to open " + engine::PrintableForLog(address) + ": " + problem);
        return;
    }
    opened_.push_back(address);
    if (opener) {
        if (!opener(address)) ReportOpenFailure(address, "the opener refused it");
        return;
    }
    // Started and watched, not waited for: the opener may take a while to hand over to a browser.
    // Whether it could be started, and how it ended, is what tells the game that nothing opened.
    std::string program = openerProgram;
    std::string arg = address;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        ReportOpenFailure(address, rc == ENOENT ? "no system opener (" + program + ") is installed"
                                                : "the system opener " + program + " could not be started: " +
                                                      std::strerror(rc));
        return;
    }
    openers_.push_back({pid, address});
}

void DesktopDevice::PollOpenedAddresses() {
    for (size_t i = 0; i < openers_.size();) {
        int status = 0;
        const pid_t done = waitpid(openers_[i].pid, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        if (done == openers_[i].pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
            ReportOpenFailure(openers_[i].address, "the system opener " + openerProgram + " failed (exit status " +
                                                       std::to_string(WEXITSTATUS(status)) + ")");
        else if (done == openers_[i].pid && WIFSIGNALED(status))
            ReportOpenFailure(openers_[i].address, "the system opener " + openerProgram + " was stopped by signal " +
                                                       std::to_string(WTERMSIG(status)));
        openers_.erase(openers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void DesktopDevice::ApplyFramePacing(int targetFrameRate, int vSyncCount) {
    targetFrameRate_ = targetFrameRate;
    vSyncCount_ = vSyncCount;
    if (onVSync) onVSync(vSyncCount);
}

void DesktopDevice::ApplyQuality(int, const engine::QualityPreset& preset, bool) { quality_ = preset; }

void DesktopDevice::ApplySleepTimeout(int timeout) {
    if (timeout == engine::SleepTimeout::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void DesktopDevice::ApplyOrientation(engine::ScreenOrientation, const engine::AutoRotationFlags&) {
    // A desktop window does not turn; the layout follows its size instead.
}

}  // namespace desktop
