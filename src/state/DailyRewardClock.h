#pragma once
// The local wall clock the daily reward measures its wait on, in ticks of 100 ns since midnight of
// 1 January of year 1 (the format the claim time is saved in). It reads the device's local time;
// tests and developer tools can pin it to a chosen moment, from which it then runs on with the
// engine's real time, so a test can wait 30 s and see the clock move 30 s.
#include <cstdint>

#include "platform/engine/Statics.h"

namespace velmorin {

/// A pinned clock: its reading and the engine realtime when it was pinned.
struct DailyRewardClockPin {
    bool pinned = false;
    uint64_t ticks = 0;
    double realtime = 0;
};

class DailyRewardClock {
public:
    DailyRewardClock() = delete;

    static constexpr uint64_t TicksPerSecond = 10'000'000;
    /// Ticks from 0001-01-01 to 1970-01-01.
    static constexpr uint64_t UnixEpochTicks = 621'355'968'000'000'000ull;

    /// Now, in local ticks.
    static uint64_t NowTicks();
    /// Pins the clock to `ticks` now; it then advances with the engine's real time.
    static void Set(uint64_t ticks);
    /// Moves a pinned clock by `seconds` (negative: back, as a player setting the device clock back).
    static void Shift(double seconds);
    /// Back to the device clock.
    static void UseDeviceClock();
    /// Local ticks of a calendar date and time (proleptic Gregorian), for tests and tools.
    static uint64_t TicksOf(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

private:
    using Pin = DailyRewardClockPin;
    static inline engine::RunStatic<Pin> pin_{};
};

}  // namespace velmorin
