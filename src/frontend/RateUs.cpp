/*
 * Restores the stored rating at start; with stars wired, each rating given relights them, picks
 * one of two buttons and is stored again.
 */
#include "frontend/RateUs.h"

#include "platform/engine/Console.h"
#include "platform/engine/device/Device.h"
#include "state/Constants.h"

namespace velmorin {

void RateUs::Start() {
    rating = Constants::Getprefs("Rating");
    GiveRating(rating);
}

void RateUs::GiveRating(int r) {
    if (stars.empty()) return;
    if (r < 0 || r >= static_cast<int>(stars.size()))
        engine::LogWarning("RateUs: rating " + std::to_string(r) + " is outside the " +
                           std::to_string(stars.size()) + " stars");
    for (size_t i = 0; i < stars.size(); ++i) {
        if (!stars[i]) continue;
        stars[i]->SetActive(false);
        // The given index counts as lit: r = 2 lights stars 0, 1 and 2, and a negative r lights
        // none.
        if (static_cast<int>(i) <= r) stars[i]->SetActive(true);
    }
    const bool high = r >= 3;
    if (ThanksBtn) ThanksBtn->SetActive(!high);
    if (VisitBtn) VisitBtn->SetActive(high);
    rating = r;
    Constants::SetPref("Rating", r);
}

void RateUs::Visit() {
    engine::Device::OpenURL(RateUsLink);
}

}  // namespace velmorin
