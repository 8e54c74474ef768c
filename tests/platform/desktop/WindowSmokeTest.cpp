// The game in a real window under a private X server with software rendering: the interface screen
// and a 3D scene render to pictures that are not blank, the interface stays anchored through a
// resize, and clicks arrive through SDL's own event queue.
#include <gtest/gtest.h>

#include <SDL.h>

#include "ImageChecks.h"
#include "WindowFixture.h"
#include "XDisplay.h"
#include "harness/Harness.h"
#include "scenes/GameScenes.h"
#include "platform/desktop/DemoScenes.h"
#include "platform/desktop/DesktopGame.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/SceneView.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/desktop/Window.h"
#include "platform/engine/NamedOps.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace {

using desktoptest::CountPixels;
using desktoptest::LumaVariance;
using desktoptest::PixelAt;
namespace ui = engine::ui;

using desktoptest::WindowTest;

// Red and green both high with blue held below 130. White letters, with blue near 255, fail the
// blue limit, so they never count as title ink.
bool Yellowish(const uint8_t* p) { return p[0] > 190 && p[1] > 150 && p[2] < 130; }
// Each channel must lie less than 12 from 28, 38 and 61, so a red of 17 to 39 passes. The slack
// allows for small rendering differences.
bool Backdrop(const uint8_t* p) { return std::abs(p[0] - 28) < 12 && std::abs(p[1] - 38) < 12 && std::abs(p[2] - 61) < 12; }

// Checks the same screen twice, at the starting size and at 900 x 700. Rectangles come from the
// layout and pixels from the captured frame, so a check fails when the two disagree. Both use
// screen pixels with y up, so ScreenRect values go straight into CountPixels and PixelAt.
TEST_F(WindowTest, InterfaceScreenShowsItsTextAndStaysAnchoredThroughAResize) {
    desktop::demo::InterfaceScreen screen;
    desktop::demo::BuildInterfaceScreen(h.engine(), screen);
    Frames(3);
    // A copy of its own, so it can take the new picture after the resize.
    desktop::Image img = game->lastFrame();
    ASSERT_EQ(img.width, game->window().drawableWidth());
    desktoptest::KeepPicture(img, "interface_demo", h.dataDir());
    EXPECT_GT(LumaVariance(img), 300.0) << "the interface screen is not blank";

    // The title's rectangle holds its yellow letters; the backdrop beside it does not.
    ui::Rect title = screen.title->rectTransform().ScreenRect();
    const int inTitle = CountPixels(img, title.min.x, title.min.y, title.max.x, title.max.y, Yellowish);
    EXPECT_GT(inTitle, 2000) << "title letters drawn in the title's region";
    EXPECT_LT(inTitle, title.width() * title.height() * 0.7f) << "letters, not a filled box";
    // The band left of the title, at the title's height, must hold no yellow at all, which catches
    // letters spilling out of their rectangle.
    EXPECT_EQ(CountPixels(img, 0, title.min.y, title.min.x, title.max.y, Yellowish), 0);
    EXPECT_TRUE(Backdrop(PixelAt(img, 20, 20)));
    // The play button is a green pill in the panel; its label is white.
    const ui::Rect play = screen.play->rectTransform().ScreenRect();
    // Sampled 30 pixels in from the left edge at half height, where the pill is at full width and
    // its rounded end is already past.
    const uint8_t* green = PixelAt(img, play.min.x + 30, play.center().y);
    EXPECT_GT(green[1], green[0] + 60) << "play button colour";
    EXPECT_GT(CountPixels(img, play.min.x, play.min.y, play.max.x, play.max.y,
                          [](const uint8_t* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }),
              200)
        << "the PLAY label";
    // One pixel inside the top left corner of the rectangle, since y runs up. A square button
    // would be green here and fail the red check.
    const uint8_t* corner = PixelAt(img, play.min.x + 1, play.max.y - 1);
    EXPECT_GT(corner[0], 200) << "rounded ends leave the corner to the white panel";

    // A narrower, taller window: everything keeps its anchors at the new size.
    SDL_SetWindowSize(game->window().sdl(), 900, 700);
    // The resize reaches the game as an event some time later, so frames run until the new width
    // shows. It gives up after 60 tries of at least 5 ms each, and the assertion below then
    // reports the timeout.
    for (int i = 0; i < 60 && game->window().drawableWidth() != 900; ++i) {
        Frames(1);
        SDL_Delay(5);
    }
    ASSERT_EQ(game->window().drawableWidth(), 900) << "the X server resized the window";
    // Lets layout and capture both settle at the new size before the picture is read.
    Frames(2);
    img = game->lastFrame();
    ASSERT_EQ(img.width, 900);
    const ui::Rect play2 = screen.play->rectTransform().ScreenRect();
    EXPECT_NEAR(play2.center().x, 450.f, 1.f) << "the panel stays centred";
    EXPECT_LT(play2.width(), play.width()) << "and scales with the screen";
    const uint8_t* green2 = PixelAt(img, play2.min.x + 25, play2.center().y);
    EXPECT_GT(green2[1], green2[0] + 60) << "the button is drawn where its layout says";
    // Read again, because the earlier rectangle holds positions from the old window size.
    title = screen.title->rectTransform().ScreenRect();
    EXPECT_NEAR(title.center().x, 450.f, 1.f);
    // With y up and 700 rows, this puts the title's upper edge within the top 50 pixels.
    EXPECT_GT(title.max.y, 650.f) << "the title stays at the top";
    EXPECT_GT(CountPixels(img, title.min.x, title.min.y, title.max.x, title.max.y, Yellowish), 1000);
    // The timer (its fill, 8 units inside the ring) keeps its offset from the top-right corner.
    const float scale = screen.canvas->GetComponent<ui::Canvas>()->ScaleFactor();
    // The 43 is in canvas units and becomes pixels through the scale factor. At a scale of 0.8,
    // for example, the right edge would be expected at 900 - 34.4 = 865.6.
    const ui::Rect timer = screen.timer->rectTransform().ScreenRect();
    EXPECT_NEAR(timer.max.x, 900.f - 43.f * scale, 1.5f);
    EXPECT_NEAR(timer.max.y, 700.f - 43.f * scale, 1.5f);
}

// Looks for each visible text by its own draw colour inside its own rectangle, so the check needs
// no knowledge of which scene comes first.
TEST_F(WindowTest, TheGamesFirstSceneShowsItsTexts) {
    velmorin::RegisterScenes(h.engine());
    if (h.engine().scenes().SceneCount() == 0) GTEST_SKIP() << "the game registers no scenes yet";
    ASSERT_TRUE(h.engine().scenes().LoadScene(0));
    Frames(10);
    const desktop::Image img = game->lastFrame();
    desktoptest::KeepPicture(img, "first_scene", h.dataDir());
    EXPECT_GT(LumaVariance(img), 300.0) << "the first scene is not blank";
    // Every readable text on screen leaves pixels of its colour inside its own rectangle.
    int checked = 0;
    for (const ui::Text* t : h.engine().FindObjectsOfType<ui::Text>()) {
        // Empty or all-space texts leave no ink. Those with alpha below 0.9 blend with what lies
        // behind them and would miss their own colour.
        if (t->PlainText().find_first_not_of(' ') == std::string::npos || t->DrawColor().a < 0.9f) continue;
        const ui::Rect r = t->rectTransform().ScreenRect();
        // Rectangles that are tiny or reach past the picture are skipped, as they may show too few
        // pixels for a fair count.
        if (r.width() < 20 || r.height() < 10 || r.min.x < 0 || r.min.y < 0 || r.max.x > img.width || r.max.y > img.height) continue;
        const engine::Color c = t->DrawColor();
        const int inks = CountPixels(img, r.min.x, r.min.y, r.max.x, r.max.y, [&](const uint8_t* p) {
            // The three channel differences are added up. For white text a pixel of 240, 240, 240
            // differs by 45 and counts, while 230, 230, 230 differs by 75 and does not, so faint
            // letter edges are left out.
            return std::abs(p[0] - c.r * 255) + std::abs(p[1] - c.g * 255) + std::abs(p[2] - c.b * 255) < 60;
        });
        EXPECT_GT(inks, 30) << "text '" << t->PlainText() << "' of " << t->gameObject().name;
        ++checked;
    }
    // Without this the test would pass even if the loop had skipped every text.
    EXPECT_GT(checked, 0) << "the first scene shows some text";
}

// Renders the yard at the starting quality level, then again at level 0, and compares picture and
// counters. The sample points assume the 1280 x 720 starting size.
TEST_F(WindowTest, YardRendersSkyGroundAndCar) {
    desktop::demo::Yard yard = desktop::demo::BuildYard(h.engine(), 300);
    Frames(60);  // the exhaust smoke builds up
    const desktop::Image img = game->lastFrame();
    desktoptest::KeepPicture(img, "yard_3d", h.dataDir());
    EXPECT_GT(LumaVariance(img), 200.0);
    // Five rows below the top edge, as y runs up.
    const uint8_t* sky = PixelAt(img, 640, 715);
    EXPECT_GT(sky[2], sky[0] + 20) << "blue sky at the top";
    const uint8_t* ground = PixelAt(img, 60, 40);
    EXPECT_GT(ground[1], ground[2]) << "grass at the bottom left";
    // The car body's centre, seen through the camera, is red.
    auto* cam = yard.camera->GetComponent<engine::Camera>();
    // The middle of the body's left flank, which faces the camera.
    const engine::Transform& car = yard.car->transform();
    // The body's centre lies inside the car, so the point is moved one unit against the car's
    // right, out to the flank.
    const engine::Vec3 body = car.Find("Body")->position() - car.right() * 1.0f;
    const engine::Vec3 sp = cam->WorldToScreenPoint(body);
    const uint8_t* paint = PixelAt(img, sp.x, sp.y);
    EXPECT_GT(paint[0], paint[1] + 60) << "car paint at (" << sp.x << ", " << sp.y << ")";
    EXPECT_GT(game->stats().itemsDrawn, 30) << "props in view";
    EXPECT_GT(game->stats().triangles, 5000);
    auto* view = dynamic_cast<desktop::SceneView*>(engine::RenderWorld::Get().backend());
    // The cast gives null if another kind of backend is installed, and the checks below read
    // through this pointer.
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->lastParticleCount(), 5) << "exhaust smoke drawn as billboards";
    // The desktop's quality level has a shadow map: the sun's shadows ground the car, no blob.
    EXPECT_GT(game->sceneRenderer().stats().shadowCasters, 10) << "the car and the crates cast";
    EXPECT_EQ(view->lastShadowCount(), 0);

    // The lowest level has no shadow map: a blob shadow under the car instead.
    engine::Device::SetQualityLevel(0, true);
    // The counters describe frames already drawn, so new ones must run before they show the
    // changed level.
    Frames(2);
    EXPECT_EQ(view->lastShadowCount(), 1) << "the car body asks for a blob shadow";
    EXPECT_EQ(game->sceneRenderer().stats().shadowCasters, 0);
    // Fewer draw calls than objects: the crates share one instanced call per mesh.
    EXPECT_LT(game->stats().drawCalls, 30);
    EXPECT_GT(LumaVariance(game->lastFrame()), 200.0) << "the scaled-down picture fills the window";
}

// Input goes through SDL's queue rather than straight to the widgets, so it covers event handling,
// the flip from y down to y up, and hit testing together.
TEST_F(WindowTest, ClicksAndDragsArriveThroughSdlEvents) {
    desktop::demo::InterfaceScreen screen;
    desktop::demo::BuildInterfaceScreen(h.engine(), screen);
    Frames(2);
    const SDL_Point play = WindowPoint(screen.play->rectTransform().ScreenRect().center());
    PushMouse(SDL_MOUSEMOTION, play);
    PushMouse(SDL_MOUSEBUTTONDOWN, play);
    // Press and release go in separate frames so that the count can be read between them.
    Frames(1);
    EXPECT_EQ(screen.playClicks, 0) << "a press alone does not click";
    PushMouse(SDL_MOUSEBUTTONUP, play);
    Frames(3);
    EXPECT_EQ(screen.playClicks, 1);
    EXPECT_EQ(screen.settingsClicks, 0);

    const ui::Rect track = screen.volume->rectTransform().ScreenRect();
    const float before = screen.volume->value();
    // Pressed at the middle of the track. Five moves of 9% follow, ending at 0.5 + 0.45 = 0.95,
    // the same place as the release.
    PushMouse(SDL_MOUSEBUTTONDOWN, WindowPoint({track.min.x + track.width() * 0.5f, track.center().y}));
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        PushMouse(SDL_MOUSEMOTION, WindowPoint({track.min.x + track.width() * (0.5f + 0.09f * i), track.center().y}));
        // A frame after each move makes the slider follow a real drag instead of one jump.
        Frames(1);
    }
    PushMouse(SDL_MOUSEBUTTONUP, WindowPoint({track.min.x + track.width() * 0.95f, track.center().y}));
    Frames(1);
    EXPECT_GT(screen.volume->value(), before + 0.3f) << "dragging right raises the slider";
    // Still the one click from before: the drag must not count as a press of the play button.
    EXPECT_EQ(screen.playClicks, 1);
}

TEST_F(WindowTest, MasksClipContentAndTheSelectedControlIsRinged) {
    desktop::demo::InterfaceScreen screen;
    desktop::demo::BuildInterfaceScreen(h.engine(), screen);
    {
        engine::Engine::BuildScope scope(h.engine());
        engine::GameObject& view = h.engine().CreateObject("View", screen.canvas.Get());
        ui::RectOf(view).SetAnchors({0, 0.5f}, {0, 0.5f});
        ui::RectOf(view).SetSizeDelta({200, 100});
        ui::RectOf(view).SetAnchoredPosition({130, 0});  // x 30..230 on the 1280 x 720 screen
        view.AddComponent<ui::RectMask>();
        engine::GameObject& strip = h.engine().CreateObject("Strip", &view);
        // Pinned to the view's left edge and stretched over its height. With the pivot on the
        // left, the 900 units run rightwards from x 30 to 930, and the height of 100 covers y 310
        // to 410.
        ui::RectOf(strip).SetAnchors({0, 0}, {0, 1});
        ui::RectOf(strip).SetPivot({0, 0.5f});
        ui::RectOf(strip).SetSizeDelta({900, 0});  // runs far past the view's right edge
        strip.AddComponent<ui::Image>().color = {1, 0, 0, 1};
    }
    h.engine().GetSystem<ui::EventSystem>().SetSelected(screen.play.Get());
    Frames(2);
    const desktop::Image img = game->lastFrame();
    auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    EXPECT_TRUE(red(PixelAt(img, 130, 360))) << "inside the mask";
    // x 260 is 30 pixels past the mask's edge at 230 but well inside the unclipped strip, so only
    // clipping can keep it from being red.
    EXPECT_FALSE(red(PixelAt(img, 260, 360))) << "outside the mask the strip is cut off";
    // Starts two pixels past the mask's edge, leaving room for a soft border, and spans more than
    // the strip's height.
    EXPECT_EQ(CountPixels(img, 232, 300, 900, 420, red), 0);

    const ui::Rect play = screen.play->rectTransform().ScreenRect();
    auto ring = [](const uint8_t* p) { return p[0] > 200 && p[1] > 170 && p[2] < 120; };
    // Three pixels above the button's top edge, outside its rectangle.
    EXPECT_TRUE(ring(PixelAt(img, play.center().x, play.max.y + 3))) << "a ring just above the selected button";
    EXPECT_FALSE(ring(PixelAt(img, play.center().x, play.center().y))) << "around it, not over it";
    const ui::Rect settings = screen.settings->rectTransform().ScreenRect();
    EXPECT_FALSE(ring(PixelAt(img, settings.center().x, settings.min.y - 3))) << "only the selected one";
}

// Counts presses only. A release adds nothing, so one full click makes one tap.
struct TapCounter : engine::Component {
    int taps = 0;
    void OnMouseDown() override { ++taps; }
};

TEST_F(WindowTest, AClickOnTheWorldReachesTheColliderUnderIt) {
    desktop::demo::Yard yard = desktop::demo::BuildYard(h.engine(), 0);
    auto& counter = yard.ramp->AddComponent<TapCounter>();
    Frames(2);
    auto* cam = yard.camera->GetComponent<engine::Camera>();
    // Projecting the ramp's position gives the pixel where it is seen, so the test holds if the
    // camera is moved, as long as the ramp stays in view.
    const engine::Vec3 onRamp = cam->WorldToScreenPoint(yard.ramp->transform().position());
    const SDL_Point p = WindowPoint({onRamp.x, onRamp.y});
    PushMouse(SDL_MOUSEMOTION, p);
    PushMouse(SDL_MOUSEBUTTONDOWN, p);
    PushMouse(SDL_MOUSEBUTTONUP, p);
    Frames(2);
    EXPECT_EQ(counter.taps, 1) << "the ray from the camera through the click finds the ramp";
    // Same column as the ramp but ten pixels below the top of the 720 rows, where there is only
    // sky.
    const SDL_Point sky = WindowPoint({onRamp.x, 710});
    PushMouse(SDL_MOUSEBUTTONDOWN, sky);
    PushMouse(SDL_MOUSEBUTTONUP, sky);
    Frames(2);
    EXPECT_EQ(counter.taps, 1) << "a click on the sky hits nothing";
}

// Records each pause call in order, 1 for pausing and 0 for resuming. The handler is not a virtual
// override: it is found by name through the table that Operations returns.
struct PauseListener : engine::Component {
    std::vector<float> calls;
    void OnApplicationPause(float paused) { calls.push_back(paused); }
    const engine::NamedOps* Operations() const override {
        // Static, so the table is built once and the returned pointer stays valid.
        static const engine::NamedOps ops = engine::NamedOps::Of<PauseListener>({{"OnApplicationPause", &PauseListener::OnApplicationPause}});
        return &ops;
    }
};

// Focus loss and minimizing are separate reasons to pause, and the game resumes only when both are
// over. The second half repeats the focus change with a listener present, which changes how the
// pause is carried out.
TEST_F(WindowTest, LosingFocusPausesTheGame) {
    auto pushWindowEvent = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        e.window.windowID = SDL_GetWindowID(game->window().sdl());
        SDL_PushEvent(&e);
        // One frame takes the event from the queue, so its effect can be checked right after the
        // call.
        Frames(1);
    };
    // Let the X server's own events about the new window (shown, focus) arrive first.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        SDL_Delay(10);
    }
    // A scale other than 1 shows that the old value is restored, not simply reset to normal speed.
    h.engine().time().SetTimeScale(0.5f);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(game->backgroundPaused());
    EXPECT_EQ(h.engine().time().timeScale(), 0.f) << "no pause panel in this scene: time stops";
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(game->backgroundPaused()) << "still minimized";
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(game->backgroundPaused());
    EXPECT_EQ(h.engine().time().timeScale(), 0.5f) << "time comes back as it was";

    // A scene with its own pause handling keeps its time and hears about it instead.
    auto& listener = h.engine().CreateObject("PausePanel").AddComponent<PauseListener>();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(h.engine().time().timeScale(), 0.5f);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Comparing the whole list also catches repeated calls and a wrong order.
    EXPECT_EQ(listener.calls, (std::vector<float>{1.f, 0.f}));
}

}  // namespace

namespace {

bool Reddish(const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; }

// Switches the camera off in two ways, first its whole object and then only the component, and
// expects the canvas to vanish each time.
TEST_F(WindowTest, ACameraCanvasShowsOnlyWhileItsRenderCameraIsOn) {
    auto& e = h.engine();
    engine::GameObject* camObject = nullptr;
    {
        engine::Engine::BuildScope build(e);
        camObject = &e.CreateObject("PanelCamera");
        camObject->AddComponent<engine::Camera>().clearFlags = engine::CameraClearFlags::DepthOnly;
        auto& canvasObject = e.CreateObject("CameraCanvas");
        auto& canvas = canvasObject.AddComponent<ui::Canvas>();
        canvas.renderMode = ui::RenderMode::ScreenSpaceCamera;
        // This link is what ties the canvas's visibility to the camera.
        canvas.worldCamera = camObject;
        auto& panel = e.CreateObject("Panel", &canvasObject);
        auto& rt = ui::RectOf(panel);
        // Anchors at opposite corners with a zero size delta make the panel exactly as large as
        // the canvas.
        rt.SetAnchors({0, 0}, {1, 1});
        rt.SetSizeDelta({0, 0});
        panel.AddComponent<ui::Image>().color = {1, 0, 0, 1};
    }
    Frames(3);
    const auto& shown = game->lastFrame();
    // The full picture has 1280 x 720 = 921600 pixels, so this asks for roughly a ninth of it.
    EXPECT_GT(CountPixels(shown, 0, 0, 1280, 720, Reddish), 100000) << "the panel fills the screen";
    camObject->SetActive(false);
    Frames(3);
    EXPECT_EQ(CountPixels(game->lastFrame(), 0, 0, 1280, 720, Reddish), 0) << "its camera is off";
    // The object comes back on first, so that only the disabled component can explain the empty
    // picture below.
    camObject->SetActive(true);
    camObject->GetComponent<engine::Camera>()->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(CountPixels(game->lastFrame(), 0, 0, 1280, 720, Reddish), 0);
}

}  // namespace
