#pragma once
// The transport mode's HUD canvas: clock, level, coins, enemies, pause, the pickup feedback, the
// parking progress image, the pause / success / fail / message / loading panels and the level intro,
// wired to one CarTransUiManager. The transport scene builder calls it and hands the parts that the
// level controller and the countdown own (clock texts, enemies text, intro, message panel) to them.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Text.h"
#include "world/Hud.h"

namespace velmorin {

class CarTransUiManager;
class ForkController;
class newpick;
class StartEffect;

struct TransportHudOptions {
    /// One objective per transport level, typed by the intro.
    std::vector<std::string> objectives;
    /// Seconds per typed letter and of one cover slide of the intro.
    float typingSpeed = 0.04f;
    float coverSlide = 0.45f;
    /// Show the intro at once (a level without an opening); otherwise the level controller shows it.
    bool introActive = false;
    /// Name of the flying-coin template of the success panel (registered here when missing).
    std::string coinTemplate = "HudFlyingCoin";
};

struct TransportHudParts {
    engine::GameObject* canvas = nullptr;
    CarTransUiManager* ui = nullptr;
    /// The countdown's clock text and its time-up message (its parent is the banner).
    engine::ui::Text* timecounterText = nullptr;
    engine::ui::Text* TimeUptext = nullptr;
    /// "Enemies: N", set by the level controller.
    engine::ui::Text* totalenemy = nullptr;
    /// The intro; the level controller's objective panel.
    engine::GameObject* intro = nullptr;
    StartEffect* startEffect = nullptr;
    /// The all-enemies-down message panel (element 0 of each level manager's message panels).
    engine::GameObject* msgPanel = nullptr;
    /// Its title and text, which the scene sets for the played level.
    engine::ui::Text* msgTitle = nullptr;
    engine::ui::Text* msgText = nullptr;
    /// The camera switched on for the success panel.
    engine::GameObject* renderCamera = nullptr;
    /// The arrow to the next goal and the small map (fed by the scene's TransportGuide).
    world::hud::Guidance guidance;
};

/// Builds the HUD canvas with its CarTransUiManager (named "TransportHud"). `vehicleCamera` is the
/// object whose chase camera follows the player's car (the HUD's `cam`); it may be null.
engine::GameObject& BuildTransportHud(engine::Engine& e, const TransportHudOptions& options = {},
                                      TransportHudParts* parts = nullptr, engine::GameObject* vehicleCamera = nullptr);

/// Hands a vehicle's pickup collector the HUD's pickup icons, glows and level coin count.
void ConnectPickups(newpick& picker, CarTransUiManager& hud);

/// The forklift's hold buttons, "ForkButtons/LiftUp", "LiftDown", "Spread" and "Squeez", under
/// `canvas` (the driving controls, so they show and hide with them). Each calls its press operation
/// on `fork` when a finger goes down and the matching stop when it lifts.
engine::GameObject& BuildForkButtons(engine::GameObject& canvas, ForkController& fork);

}  // namespace velmorin
