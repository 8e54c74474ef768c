/*
 * Turns either the device time or a pinned moment into local ticks. NowTicks decides between the
 * two by the shared pin, which Set and Shift write and UseDeviceClock clears. A pinned reading
 * advances by the engine realtime passed since pinning, so without a current engine it stands
 * still.
 */
#include "state/DailyRewardClock.h"

#include <chrono>
#include <ctime>

#include "platform/engine/Engine.h"

namespace velmorin {

namespace {
double Realtime() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().time().realtimeSinceStartup() : 0.0;
}

// Days from 1970-01-01 to a civil date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the year's end. For 1970-01-01 this gives year 1969, era 4, doe 135080, and 584388 + 135080
    // - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

uint64_t DailyRewardClock::NowTicks() {
    const Pin& p = pin_.Get();
    if (p.pinned) {
        const double elapsed = Realtime() - p.realtime;
        return p.ticks + static_cast<uint64_t>(elapsed * static_cast<double>(TicksPerSecond) + 0.5);
    }
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
        now.time_since_epoch());
    // The zone offset is looked up once a minute: the menu asks every frame, and zone or daylight
    // changes do not need to show sooner.
    static std::time_t offsetAt = 0;
    static int64_t offset = 0;
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // The second test catches a device clock set back, which would otherwise keep the old offset
    // until time caught up again.
    if (secs - offsetAt >= 60 || secs < offsetAt) {
        std::tm local{};
        localtime_r(&secs, &local);
        offset = static_cast<int64_t>(local.tm_gmtoff) * static_cast<int64_t>(TicksPerSecond);
        offsetAt = secs;
    }
    return static_cast<uint64_t>(static_cast<int64_t>(UnixEpochTicks) + sinceEpoch.count() + offset);
}

void DailyRewardClock::Set(uint64_t ticks) {
    pin_ = Pin{true, ticks, Realtime()};
}

void DailyRewardClock::Shift(double seconds) {
    Pin p = pin_.Get();
    // An unpinned clock is first pinned at its present reading, so the shift starts from the
    // device time.
    if (!p.pinned) p = Pin{true, NowTicks(), Realtime()};
    const double delta = seconds * static_cast<double>(TicksPerSecond);
    // A negative double must not be cast to an unsigned type, so the size of the step is cast and
    // then subtracted: -60 s takes off 600,000,000 ticks.
    p.ticks = delta < 0 ? p.ticks - static_cast<uint64_t>(-delta) : p.ticks + static_cast<uint64_t>(delta);
    pin_ = p;
}

void DailyRewardClock::UseDeviceClock() {
    pin_ = Pin{};
}

uint64_t DailyRewardClock::TicksOf(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return static_cast<uint64_t>(static_cast<int64_t>(UnixEpochTicks) + secs * static_cast<int64_t>(TicksPerSecond));
}

}  // namespace velmorin
