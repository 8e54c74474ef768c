/*
 * Paints by copying a colour's properties into the shared material, and runs a delayed rewarded
 * video beside it. A choice stores the index, shows the loading panel, requests a video and
 * paints; ten seconds later Video() hides the panel and plays the ad if it is ready, and its
 * reward paints the stored index.
 */
#include "frontend/changematerial.h"

#include <exception>
#include <string>

#include "ads/MediationHandler.h"
#include "platform/engine/Console.h"

namespace velmorin {

namespace {
void ShowLoading(MediationHandler* mediation, bool shown) {
    if (mediation && mediation->Adbreakloading) mediation->Adbreakloading->SetActive(shown);
}
}  // namespace

void changematerial::Paint(const std::shared_ptr<engine::Material>& from) {
    if (!orignalmaterial || !from) return;
    orignalmaterial->CopyPropertiesFromMaterial(*from);
}

void changematerial::Grey() { Paint(grey_material); }
void changematerial::Orange() { Paint(orange_material); }
void changematerial::Blue() { Paint(blue_material); }
void changematerial::Green() { Paint(green_material); }
void changematerial::Red() { Paint(red_material); }

void changematerial::Set_colors(int _Index) {
    switch (_Index) {
        case 1: Orange(); break;
        case 2: Blue(); break;
        case 3: Green(); break;
        case 4: Red(); break;
        default: Grey(); break;
    }
}

void changematerial::On_presswatchvideochangecolor(int _index) {
    // Stored first because reward() runs later and paints whatever index holds by then: after
    // choosing 2 and then 4 it paints red.
    index = _index;
    auto* mediation = MediationHandler::Find();
    if (!mediation) return;
    ShowLoading(mediation, true);
    mediation->LoadRewardedVideo();
    // The fixed wait gives the requested ad time to load; the ready test in Video() decides
    // whether it did.
    Invoke(&changematerial::Video, 10.f);
    Set_colors(index);
}

void changematerial::Video() {
    try {
        auto* mediation = MediationHandler::Find();
        ShowLoading(mediation, false);
        if (!mediation) return;
        if (mediation->IsRewardedAdReady()) {
            mediation->ShowRewardedVideo([self = engine::Ref<changematerial>(this)] {
                if (self) self->reward();
            });
        } else {
            ShowLoading(mediation, false);
        }
    } catch (const std::exception& e) {
        // The offer is a bonus: a failure here must not take the screen down.
        engine::LogWarning(std::string("Paint video failed: ") + e.what());
    }
}

void changematerial::reward() {
    ShowLoading(MediationHandler::Find(), false);
    Set_colors(index);
}

}  // namespace velmorin
