#pragma once
#include "platform/engine/Engine.h"

namespace velmorin {

/// The main menu "MainMenuVelmorin": coins, Play and the route panel after it, free coins, rate us,
/// more games, quit, the seven-day reward and the settings panel.
void BuildMainMenuScene(engine::Engine& e);

/// The name of the level template that builds one reward pop-up of the daily reward.
inline constexpr const char* kDailyRewardPopup = "DailyRewardPopup";

}  // namespace velmorin
