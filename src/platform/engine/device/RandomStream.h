#pragma once
// A seeded stream of random numbers. The generator (32-bit Mersenne twister) and the mapping to ranges
// are our own, not the standard library's distributions, whose results differ between library
// versions: the same seed gives the same numbers on every build and platform.
#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 5489u) { InitState(seed); }

    void InitState(uint32_t seed) {
        seed_ = seed;
        gen_.seed(seed);
    }
    uint32_t seed() const { return seed_; }

    uint32_t NextUInt() { return static_cast<uint32_t>(gen_()); }
    /// Uniform in [0, span); span 0 gives 0.
    uint32_t Below(uint64_t span) {
        if (span <= 1) return 0;
        if (span > 0xFFFFFFFFull) return NextUInt();
        // Rejection keeps every value equally likely (no modulo bias).
        const uint64_t limit = 0x100000000ull - (0x100000000ull % span);
        uint64_t x;
        do x = NextUInt();
        while (x >= limit);
        return static_cast<uint32_t>(x % span);
    }
    /// Uniform whole number in [min, maxExclusive); min when the range is empty or reversed.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
        return static_cast<int>(static_cast<int64_t>(min) + Below(span));
    }
    /// Uniform in [0, 1], both ends included (2^24 + 1 evenly spaced values).
    float Value() { return static_cast<float>(Below((1u << 24) + 1)) / static_cast<float>(1u << 24); }
    /// Uniform in [min, maxInclusive], both ends included; also for a reversed range.
    float Range(float min, float maxInclusive) {
        const float t = Value();
        if (t == 1.f) return maxInclusive;  // exact, whatever the rounding of the sum below
        return min + (maxInclusive - min) * t;
    }

private:
    std::mt19937 gen_;
    uint32_t seed_ = 0;
};

}  // namespace engine
