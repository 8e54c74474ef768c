/*
 * Queues short texts and shows them one at a time in a banner, and puts addresses that failed to
 * open in a separate panel. Update() first turns save store changes and failed opens into notices,
 * then shows, times and hides the text at the front of the queue. That text stays queued until its
 * time is over, which Showing() and the duplicate test in Show() rely on.
 */
#include "frontend/SystemNotice.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/ui/Text.h"

namespace velmorin {

void SystemNotice::Awake() {
    if (Get() && Get() != this) {
        // The first live notice survives scene loads, so a copy brought in by a later scene
        // removes itself.
        gameObject().engine().Destroy(&gameObject());
        return;
    }
    Instance = engine::Ref<SystemNotice>(this);
    gameObject().SurviveLoads();
}

void SystemNotice::Show(std::string text) {
    // Only the last entry is compared: A, A queues one banner, while A, B, A queues three.
    if (!queue_.empty() && queue_.back() == text) return;
    queue_.push_back(std::move(text));
}

std::string SystemNotice::Showing() const {
    const engine::GameObject* b = banner.Get();
    return b && b->activeSelf() && !queue_.empty() ? queue_.front() : std::string();
}

void SystemNotice::ShowAddress(const std::string& address) {
    if (engine::ui::Text* t = addressText.Get()) t->text = address;
    if (engine::GameObject* p = addressPanel.Get()) p->SetActive(true);
}

void SystemNotice::CloseAddress() {
    if (engine::GameObject* p = addressPanel.Get()) p->SetActive(false);
}

void SystemNotice::WatchStore() {
    engine::PrefStore& store = gameObject().engine().store();
    if (!startSeen_) {
        startSeen_ = true;
        if (store.Recovery() == engine::PrefRecovery::Recovered)
            Show("Your saved progress was damaged and has been recovered.");
        else if (store.Recovery() == engine::PrefRecovery::NotRecovered)
            Show("Your saved progress was damaged and could not be recovered.");
    }
    // Acting only on a changed serial keeps one lasting problem from queueing its text every
    // frame.
    if (store.SaveStateSerial() != saveSerial_) {
        saveSerial_ = store.SaveStateSerial();
        const std::string& problem = store.SaveProblem();
        if (!problem.empty())
            Show("Progress cannot be saved: " + problem + ".");
        else if (hadProblem_)
            Show("Progress is being saved again.");
        // Remembered so that the good news follows only an earlier problem.
        hadProblem_ = !problem.empty();
    }
    store.RetryIfDue();
}

void SystemNotice::Update() {
    WatchStore();
    while (auto failure = engine::Device::TakeOpenFailure()) ShowAddress(failure->address);

    engine::GameObject* b = banner.Get();
    if (!b) return;
    if (queue_.empty()) {
        if (b->activeSelf()) b->SetActive(false);
        return;
    }
    if (!b->activeSelf()) {
        shownFor_ = 0;
        if (engine::ui::Text* t = bannerText.Get()) t->text = queue_.front();
        b->SetActive(true);
    }
    // Real time: the banner goes also while the game is stopped.
    shownFor_ += gameObject().engine().time().unscaledDeltaTime();
    if (shownFor_ >= bannerSeconds) {
        queue_.pop_front();
        // Hiding the banner makes the next Update() load the next text and restart the clock.
        b->SetActive(false);
    }
}

}  // namespace velmorin
