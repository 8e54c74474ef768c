/*
 * Reads processor, memory and system facts from the Linux host, keeping a default wherever a
 * reading fails, and builds the headless backend's facts on top of them.
 */
#include "platform/engine/device/HeadlessDevice.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace engine {

namespace {
int ReadCpuMHz() {
    // The rated maximum where the kernel exposes it (kHz), else the current speed of the first core.
    if (std::ifstream f("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"); f) {
        long khz = 0;
        // The kernel gives kHz: 3600000 becomes 3600.
        if (f >> khz && khz > 0) return static_cast<int>(khz / 1000);
    }
    if (std::ifstream f("/proc/cpuinfo"); f) {
        std::string line;
        while (std::getline(f, line))
            if (line.rfind("cpu MHz", 0) == 0) {
                const size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    try {
                        // Adding 0.5 rounds to the nearest whole number: 2894.561 becomes 2895.
                        return static_cast<int>(std::stod(line.substr(colon + 1)) + 0.5);
                    } catch (...) {
                        // std::stod throws when no number follows the colon; 0 stands for an
                        // unknown speed.
                        return 0;
                    }
                }
            }
    }
    return 0;
}
}  // namespace

DeviceFacts HostMachineFacts() {
    DeviceFacts f;
    // The standard allows 0 here when the count is unknown.
    const unsigned cores = std::thread::hardware_concurrency();
    f.processorCount = cores > 0 ? static_cast<int>(cores) : 1;
    // sysconf returns -1 on failure. Otherwise 4194304 pages of 4096 bytes give 16384 MB.
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        f.systemMemoryMB = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
    f.processorFrequencyMHz = ReadCpuMHz();
    f.deviceType = DeviceType::Desktop;
    f.platform = RuntimePlatform::Linux;
    if (utsname u{}; uname(&u) == 0) f.operatingSystem = std::string(u.sysname) + " " + u.release;
    return f;
}

// Overrides only what differs from the host; tests may then change any fact.
HeadlessDeviceBackend::HeadlessDeviceBackend() : facts(HostMachineFacts()) {
    facts.deviceModel = "headless";
    facts.graphicsDeviceName = "none";
    facts.graphicsMemoryMB = 0;
}

}  // namespace engine
