#include <gtest/gtest.h>

#include <set>

#include "harness/Harness.h"
#include "platform/engine/device/Device.h"

using engine::Device;

namespace {
std::vector<float> Draws(uint32_t seed) {
    Device::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(Device::Range(0, 1000)));
        out.push_back(Device::Range(-5.f, 5.f));
        out.push_back(Device::Value());
    }
    return out;
}
}  // namespace

TEST(Random, ASeedRepeatsItsNumbersInEveryRun) {
    std::vector<float> first;
    {
        harness::Harness h;
        first = Draws(1234);
        EXPECT_EQ(Device::Seed(), 1234u);
        EXPECT_EQ(Draws(1234), first) << "re-seeding restarts the sequence";
        EXPECT_NE(Draws(1235), first);
    }
    harness::Harness again;
    EXPECT_EQ(Draws(1234), first) << "a new run with the same seed";
}

TEST(Random, EachRunLogsTheSeedItStartedWith) {
    harness::Harness h;
    const uint32_t seed = Device::Seed();
    EXPECT_TRUE(h.Logged("--seed " + std::to_string(seed)));
}

TEST(Random, RangesStayInsideTheirBounds) {
    harness::Harness h;
    Device::InitState(99);
    struct IntCase {
        int min, max, lo, hi;  // expected [lo, hi]
    } ints[] = {{0, 10, 0, 9}, {-3, 3, -3, 2},  {5, 6, 5, 5},
                {5, 5, 5, 5},  {10, 2, 10, 10}, {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX - 1}};
    for (const auto& c : ints) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Device::Range(c.min, c.max);
            ASSERT_GE(v, c.lo) << c.min << ".." << c.max;
            ASSERT_LE(v, c.hi) << c.min << ".." << c.max;
            seen.insert(v);
        }
        const int64_t count = int64_t{c.hi} - c.lo + 1;
        if (count < 20) {
            EXPECT_EQ(static_cast<int64_t>(seen.size()), count) << "every value comes up";
        }
    }
    struct FloatCase {
        float min, max, lo, hi;
    } floats[] = {{0, 1, 0, 1}, {-0.5f, 5.5f, -0.5f, 5.5f}, {2, 2, 2, 2}, {3, -1, -1, 3}};
    for (const auto& c : floats) {
        float seenLo = 1e9f, seenHi = -1e9f;
        for (int i = 0; i < 2000; ++i) {
            const float v = Device::Range(c.min, c.max);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        EXPECT_LT(seenLo, c.lo + (c.hi - c.lo) * 0.01f + 1e-6f) << "draws spread over the range";
        EXPECT_GT(seenHi, c.hi - (c.hi - c.lo) * 0.01f - 1e-6f);
    }
    for (int i = 0; i < 2000; ++i) {
        const float v = Device::Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
}

TEST(Random, WholeNumbersAreEvenlySpread) {
    harness::Harness h;
    Device::InitState(7);
    int counts[6] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[Device::Range(0, 6)];
    for (int c : counts) EXPECT_NEAR(c, n / 6, n / 6 * 0.05) << "within 5% of even";
}
