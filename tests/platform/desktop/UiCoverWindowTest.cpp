// The 3D picture is left undrawn only while the interface really hides it: an opaque box over the
// whole screen does; a see-through, popping, rounded or smaller one does not, and the camera's
// picture shows around or through it.
#include <gtest/gtest.h>

#include "ImageChecks.h"
#include "WindowFixture.h"
#include "platform/desktop/SceneView.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Image.h"
#include "world/Kit.h"

namespace {

namespace kit = velmorin::kit;
using engine::Color;

struct CoverCase {
    const char* name;
    float alpha;
    const char* sprite;
    float scale;        // the box's own scale (a panel popping in)
    float inset;        // reference units left uncovered on each side
    bool hidesThe3D;
};

struct UiCoverWindow : desktoptest::WindowTest {};

TEST_F(UiCoverWindow, TheSceneIsSkippedOnlyUnderAnOpaqueFullScreenBox) {
    const CoverCase cases[] = {
        // First: a frame with nothing opaque in it draws its see-through boxes all the same.
        {"see-through backdrop", 0.5f, "", 1.f, 0.f, false},
        {"opaque full-screen box", 1.f, "", 1.f, 0.f, true},
        {"box popping in", 1.f, "", 0.9f, 0.f, false},
        {"rounded box", 1.f, "rounded", 1.f, 0.f, false},
        {"smaller box", 1.f, "", 1.f, 40.f, false},
    };
    const Color red{0.9f, 0.1f, 0.1f, 1.f}, blue{0.1f, 0.2f, 0.9f, 1.f};
    engine::Camera& cam = kit::Camera(h.engine(), "Main Camera", {0, 1, -10}, {0, 0, 0});
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = red;
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& canvas = kit::Canvas(h.engine(), "Canvas");
        engine::GameObject& box = kit::Panel(canvas, "Box", kit::Place::Stretch(c.inset), {blue.r, blue.g, blue.b, c.alpha},
                                             c.sprite);
        box.transform().localScale = engine::Vec3(c.scale);
        Frames(3);
        const int64_t covered0 = game->sceneView()->framesCovered(), drawn0 = game->sceneView()->framesDrawn();
        Frames(5);
        EXPECT_EQ(game->uiRenderer().CoversScreen(h.engine(), game->window().drawableWidth(), game->window().drawableHeight()),
                  c.hidesThe3D);
        EXPECT_EQ(game->sceneView()->framesCovered() - covered0, c.hidesThe3D ? 5 : 0);
        EXPECT_EQ(game->sceneView()->framesDrawn() - drawn0, c.hidesThe3D ? 0 : 5);
        // The box's colour in the middle; in a corner the camera's red unless the box hides it all.
        const desktop::Image& img = game->lastFrame();
        const uint8_t* mid = desktoptest::PixelAt(img, img.width / 2.f, img.height / 2.f);
        EXPECT_GT(mid[2], 100) << "the box is not drawn";
        const uint8_t* corner = desktoptest::PixelAt(img, 1.f, 1.f);
        if (c.hidesThe3D) {
            EXPECT_LT(corner[0], 60) << "the corner is not the box";
        } else {
            EXPECT_GT(corner[0], 100) << "the camera's picture is missing in the corner";
        }
        h.engine().DestroyImmediate(&canvas);
    }
}

}  // namespace
