/*
 * Picks a row of on/off states from the level index and applies it to four scenery objects and the
 * scene's skybox. Start takes the index from the HUD when there is one and from the stored
 * preference otherwise, then hands it to Apply. Apply keeps no state of its own, so it can be
 * called again with another index.
 */
#include "transport/LevelWiseAssets.h"

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/render/RenderSettings.h"
#include "state/Constants.h"
#include "transport/CarTransUiManager.h"
#include "transport/TransportContacts.h"

namespace velmorin {

void LevelWiseAssets::Start() {
    CarTransUiManager* hud = CarTransUiManager::instance.Get().Get();
    Apply(hud ? hud->LevelIndex : Constants::Getprefs("SelectedLevelIndex"));
}

void LevelWiseAssets::Apply(int level) {
    // -1 keeps an object (or the sky) as the scene has it.
    enum : int { Keep = -1, Off = 0, On = 1 };
    struct Row {
        int airport, offroadArea, other, fail, sky;
    };
    // An index without a branch below, such as 3 or 15, keeps this row: only planefail on, with
    // sky 1.
    Row row{Off, Off, Off, On, 1};
    if (level == 4)
        row = {Off, Off, On, Off, 1};
    else if (level == 5)
        row = {On, On, Off, On, 1};
    else if (level >= 6 && level <= 12)
        row = {On, On, Off, On, 0};
    else if (level == 13)
        row = {On, Off, Keep, Off, Keep};
    else if (level == 14)
        row = {Keep, Off, On, Off, Keep};

    auto set = [](const engine::Ref<engine::GameObject>& o, int state) {
        if (state != Keep) contacts::SetActive(o, state == On);
    };
    set(Airport, row.airport);
    set(offroad, row.offroadArea);
    set(otherplane, row.other);
    set(planefail, row.fail);
    // Keep has to be caught here: -1 would pass the size test below and then index far outside
    // Skyboxes.
    if (row.sky != Keep) {
        if (row.sky < static_cast<int>(Skyboxes.size()) && Skyboxes[static_cast<size_t>(row.sky)])
            engine::RenderSettings::Get().skybox = Skyboxes[static_cast<size_t>(row.sky)];
        else
            engine::LogWarning("LevelWiseAssets: no sky " + std::to_string(row.sky) + " for level index " +
                               std::to_string(level));
    }
}

}  // namespace velmorin
