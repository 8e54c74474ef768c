/*
 * Counts rewarded videos toward one unlock and keeps the count in preferences. OnEnable() reloads
 * the count and checks it again, so an item already earned opens on a later showing too; a reward
 * goes through SetUpPref(), which stores the raised count before the check.
 */
#include "frontend/VideoCounter.h"

#include "platform/engine/Console.h"
#include "ads/MediationHandler.h"
#include "state/Constants.h"
#include "state/SoundsManager.h"

namespace velmorin {

void VideoCounter::OnEnable() {
    if (modeVideoCounter.empty()) engine::LogWarning("VideoCounter on '" + name() + "' has no count key");
    else videocount = Constants::Getprefs(modeVideoCounter);
    ShowCount();
    CheckStatus();
}

void VideoCounter::ShowCount() {
    if (videoCounterTxt) videoCounterTxt->text = std::to_string(videocount) + "/" + std::to_string(totalVdeos);
}

void VideoCounter::CheckStatus() {
    // Equality on purpose: a count that has passed a lowered total stays locked.
    if (videocount != totalVdeos) return;
    if (unlockwatchvideo) {
        Constants::SetPref(unlockwatchvideo->name, 1);
        unlockwatchvideo->SetActive(false);
    }
    if (lockBtn) lockBtn->SetActive(false);
}

void VideoCounter::SetUpPref() {
    ++videocount;
    ShowCount();
    if (!modeVideoCounter.empty()) Constants::SetPref(modeVideoCounter, videocount);
    CheckStatus();
}

void VideoCounter::On_presswatchvideo() {
    PlayButtonSound();
    auto* mediation = MediationHandler::Find();
    if (!mediation) return;
    // The reward may arrive after this component is gone, so the callback holds a handle and tests
    // it.
    mediation->ShowRewardedWithLoading([self = engine::Ref<VideoCounter>(this)] {
        if (self) self->SetUpPref();
    });
}

}  // namespace velmorin
