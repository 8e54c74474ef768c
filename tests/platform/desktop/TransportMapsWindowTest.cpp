// Transport levels' maps in a real window, each seen from the same height behind its start: the
// picture is not blank, the road the car starts on is drawn, and no two levels look alike.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CaptureWindow.h"
#include "ImageChecks.h"
#include "TransportFixture.h"
#include "XDisplay.h"

namespace {

// Mean colour of a box of the picture (top-left origin, pixels).
engine::Vec3 Mean(const desktop::Image& img, int x0, int y0, int x1, int y1) {
    engine::Vec3 sum(0.f);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = img.At(x, y);
            sum += engine::Vec3(p[0], p[1], p[2]);
            ++n;
        }
    return n ? sum / float(n) : sum;
}

// Mean colour difference over a coarse grid of the two pictures, 0..255.
float Difference(const desktop::Image& a, const desktop::Image& b) {
    float sum = 0;
    int n = 0;
    const int step = 40;
    for (int y = 0; y + step <= a.height; y += step)
        for (int x = 0; x + step <= a.width; x += step) {
            const engine::Vec3 d = Mean(a, x, y, x + step, y + step) - Mean(b, x, y, x + step, y + step);
            sum += (std::abs(d.x) + std::abs(d.y) + std::abs(d.z)) / 3.f;
            ++n;
        }
    return n ? sum / float(n) : 0.f;
}

TEST(TransportMapsWindow, LevelsSeenFromTheSameHeightLookDifferent) {
    REQUIRE_X_DISPLAY();
    // Town, scrubland with a dirt track, the lake with its bridges, the airport's taxiways.
    const int levels[] = {0, 5, 13, 6};
    std::vector<desktop::Image> pictures;
    for (int level : levels) {
        SCOPED_TRACE("level index " + std::to_string(level));
        velmorin::testing::TransportRun run(level, level);
        ASSERT_TRUE(run.PassIntro());  // headless, then the window for the picture
        run.ViewFromAbove(70);
        std::unique_ptr<desktop::DesktopGame> game;
        ASSERT_TRUE(desktoptest::OpenCaptureWindow(run.h.engine(), game));
        for (int i = 0; i < 20; ++i) game->RunFrame(1.0 / 60);
        desktop::Image img = game->lastFrame();
        ASSERT_FALSE(img.empty());
        desktoptest::KeepPicture(img, "transport_map_level" + std::to_string(level + 1), run.h.dataDir());
        EXPECT_GT(desktoptest::LumaVariance(img), 200.0) << "the map is not blank";
        // The road runs up the middle from the car; the ground beside it is another colour.
        const int w = img.width, h = img.height;
        const engine::Vec3 road = Mean(img, w / 2 - 12, h * 78 / 100, w / 2 + 12, h * 84 / 100);
        const engine::Vec3 side = Mean(img, w / 2 + w / 5, h * 78 / 100, w / 2 + w / 5 + 24, h * 84 / 100);
        EXPECT_GT(glm::length(road - side), 20.f) << "no road under the car: road " << road.x << "," << road.y << ","
                                                  << road.z << " ground " << side.x << "," << side.y << "," << side.z;
        pictures.push_back(std::move(img));
    }
    // Levels that shared one layout on the same grass (the same start, a flat plain) differed by
    // under 3 here; maps of their own differ by 5 to 13.
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT(Difference(pictures[a], pictures[b]), 4.5f)
                << "level indexes " << levels[a] << " and " << levels[b] << " look alike";
}

}  // namespace
