#include "frontend/materialinv.h"

#include "platform/engine/render/RenderSettings.h"
#include "state/Constants.h"

namespace velmorin {

namespace {
void Copy(const std::shared_ptr<engine::Material>& to, const std::shared_ptr<engine::Material>& from) {
    if (to && from) to->CopyPropertiesFromMaterial(*from);
}
}  // namespace

void materialinv::Awake() {
    const int choice = Constants::Getprefs("modeselect");
    if (choice < 1 || choice > 3) return;
    const std::shared_ptr<engine::Material>* ground[] = {&Snow, &Forest, &Desert};
    const std::shared_ptr<engine::Material>* rock[] = {&SnowR, &ForestR, &DesertR};
    const size_t i = static_cast<size_t>(choice - 1);
    Copy(material, *ground[i]);
    Copy(Rock, *rock[i]);
    if (material && !mat.empty()) material->SetShader(mat);
    // A sky list shorter than the choice leaves the sky as the scene set it.
    if (i < skybox.size() && skybox[i]) engine::RenderSettings::Get().skybox = skybox[i];
}

}  // namespace velmorin
