#pragma once
// Small scenes of the desktop backend itself, built from the engine's own components: an interface
// screen like the game's first screen, and a 3D yard with terrain, a road, crates, a ramp and a
// car-like body. The engine-check screen of the velmorin command, the window smoke tests and the
// frame-time benchmark draw them.
#include "platform/engine/Engine.h"
#include "platform/engine/Handles.h"

namespace engine {
class Camera;
namespace ui {
class Button;
class Slider;
class Text;
class Image;
}  // namespace ui
}  // namespace engine

namespace desktop::demo {

struct InterfaceScreen {
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Button> play;
    engine::Ref<engine::ui::Button> settings;
    engine::Ref<engine::ui::Slider> volume;
    engine::Ref<engine::ui::Image> timer;
    engine::Ref<engine::ui::Image> loadingBar;
    engine::Ref<engine::ui::Text> loading;
    engine::Ref<engine::ui::Text> status;
    int playClicks = 0;
    int settingsClicks = 0;
};

/// A full-screen interface at the 1280x720 reference resolution: backdrop, title "VELMORIN", a
/// rounded panel with "PLAY" and "SETTINGS" buttons and a volume slider, a radial timer, and a
/// loading line with the rich-text size tag. `transparentBackdrop` leaves the 3D scene visible.
/// The returned record counts the buttons' clicks; keep it alive as long as the scene.
void BuildInterfaceScreen(engine::Engine& engine, InterfaceScreen& out, bool transparentBackdrop = false);

struct Yard {
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::GameObject> ramp;
    /// Mesh renderers in the scene.
    int renderers = 0;
};

/// A lit, fogged 3D scene: a height-field terrain with a collider, a road, a ramp, a car-like body
/// with a blob shadow and exhaust smoke, and `props` extra crates, poles and trees around them.
Yard BuildYard(engine::Engine& engine, int props);

}  // namespace desktop::demo
