/*
 * Reads Env_Mode once at Start and picks a sky and a texture list from it: 0 is day, 1 night and 2
 * snow, which shares the night textures.
 */
#include "frontend/MaterialSelection.h"

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/render/RenderSettings.h"
#include "state/Constants.h"

namespace velmorin {

void MaterialSelection::Start() {
    const int envMode = Constants::Getprefs("Env_Mode");
    engine::Log("Env Mode" + std::to_string(envMode));
    std::shared_ptr<engine::Material> sky;
    const std::vector<std::string>* textures = nullptr;
    switch (envMode) {
        case 0: sky = skyboxday; textures = &Day; break;
        case 1: sky = skyboxnight; textures = &Night; break;
        case 2: sky = skyboxsnow; textures = &Night; break;
        // Any other mode keeps the scene's own look; returning here also guarantees that textures
        // is not null below.
        default: return;
    }
    if (sky) engine::RenderSettings::Get().skybox = sky;
    if (!Envoirment.empty() && Envoirment[0] && !textures->empty()) Envoirment[0]->SetMainTexture((*textures)[0]);
}

}  // namespace velmorin
