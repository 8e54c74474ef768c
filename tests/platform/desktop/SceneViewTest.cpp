/*
 * Checks how desktop::PassOverdrawn decides whether a camera pass can be skipped because a later
 * one wipes it. Each case puts two passes in a list in drawing order and asks about both. The
 * answer for the first comes from the table and depends on the later pass's clear flags, rectangle
 * and display. The second has nothing after it, so it must never count as overdrawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/SceneView.h"

namespace {

using engine::CameraClearFlags;

engine::CameraPass Pass(CameraClearFlags clear, engine::Rect rect, int display = 0) {
    engine::CameraPass p;
    p.clearFlags = clear;
    p.pixelRect = rect;
    p.targetDisplay = display;
    return p;
}

// A camera pass is left out only when a later one wipes all of its pixels.
TEST(SceneView, PassesCoveredByALaterClearingPassAreLeftOut) {
    // Rectangles are x, y, width and height: the inset ends exactly at the corner (1280, 720), and
    // the left half stops at x 640, where the other half begins.
    const engine::Rect full{0, 0, 1280, 720}, left{0, 0, 640, 720}, inset{960, 540, 320, 180};
    struct Case {
        const char* what;
        engine::CameraPass under, over;
        bool overdrawn;
    } cases[] = {
        {"a sky camera under another full one", Pass(CameraClearFlags::Skybox, full), Pass(CameraClearFlags::Skybox, full), true},
        {"under a solid colour clear", Pass(CameraClearFlags::Skybox, left), Pass(CameraClearFlags::SolidColor, full), true},
        {"under a depth-only overlay", Pass(CameraClearFlags::Skybox, full), Pass(CameraClearFlags::DepthOnly, full), false},
        {"under one that clears nothing", Pass(CameraClearFlags::Skybox, full), Pass(CameraClearFlags::Nothing, full), false},
        {"a full view under a picture-in-picture", Pass(CameraClearFlags::Skybox, full), Pass(CameraClearFlags::Skybox, inset), false},
        {"a half under the other half", Pass(CameraClearFlags::Skybox, left), Pass(CameraClearFlags::Skybox, {640, 0, 640, 720}), false},
        {"on another display", Pass(CameraClearFlags::Skybox, full), Pass(CameraClearFlags::Skybox, full, 1), false},
    };
    for (const Case& c : cases) {
        const std::vector<engine::CameraPass> passes{c.under, c.over};
        EXPECT_EQ(desktop::PassOverdrawn(passes, 0), c.overdrawn) << c.what;
        EXPECT_FALSE(desktop::PassOverdrawn(passes, 1)) << c.what << ": the last pass always draws";
    }
}

}  // namespace
