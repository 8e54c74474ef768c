/*
 * Runs a seven-step claim. Start loads the last claim time from the preferences and opens or hides
 * the panel; Update then asks CanGetReward each frame and repaints the text and the current day's
 * button when something changes. GetReward plays the pop-up and, while canGetReward is set, pays
 * out, saves the new claim time and advances "Day", which moves the panel on to the next button.
 * CanGetReward does more than answer: it also refreshes the countdown fields that Update reads, so
 * lastRewarded must be loaded before the first call.
 */
#include "state/DailyReward.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animation.h"
#include "state/Constants.h"
#include "state/DailyRewardClock.h"

namespace velmorin {

namespace {
constexpr const char* ClaimText = "Claim Today Reward!";

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Reward days that open modes raise their key to at least 1; they never take access away.
void RaiseToAtLeastOne(const char* key) {
    // A higher value stays as it is: the 2 that SeedFreshInstall writes under "modeunlock" would
    // drop to 1 if this were a plain write.
    if (Constants::Getprefs(key) < 1) Constants::SetPref(key, 1);
}

uint64_t ParseTicks(const std::string& text, bool& ok) {
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // Only digits from end to end pass: "12ab" stops short of the end, while "-5", " 5" or a
    // number beyond 64 bits makes from_chars report an error.
    ok = ec == std::errc() && p == end && !text.empty();
    return ok ? v : 0;
}
}  // namespace

void DailyReward::Awake() {
    if (!instance.Get()) instance = engine::Ref<DailyReward>(this);
}

void DailyReward::Start() {
    const int day = Constants::Getprefs("Day");
    if (day < 0 || day > RewardDays)
        engine::LogWarning("DailyReward: \"Day\" holds " + std::to_string(day) + ", outside 0.." +
                           std::to_string(RewardDays) + "; no reward day can be claimed");
    if (Constants::Getprefs("FirstDay") != 0) {
        MyFun();
    } else {
        // Zero means never claimed: counted from tick 0 the time passed is some two thousand
        // years, so the first claim is due at once.
        Constants::SetPrefstring("LastRewarded", "0");
        Constants::SetPref("FirstDay", 1);
    }
    const std::string stored = Constants::Getprefstring("LastRewarded");
    bool ok = false;
    lastRewarded = ParseTicks(stored, ok);
    if (!ok) {
        // A damaged claim time: treat it as never claimed, which makes today's claim due, and say so.
        engine::LogWarning("DailyReward: \"LastRewarded\" holds \"" + stored +
                           "\", not a tick count; the next claim is due now");
        lastRewarded = 0;
    }
    if (CanGetReward()) {
        canGetReward = true;
        SetActive(DailyRewardPanel, true);
        return;
    }
    canGetReward = false;
    SetActive(DailyRewardPanel, false);
}

bool DailyReward::CanGetReward() {
    const uint64_t now = DailyRewardClock::NowTicks();
    milisecToWait = static_cast<float>(secondsToWait) * 1000.f;
    // Has to come before the subtraction below: both values are unsigned, so an earlier `now`
    // would wrap to a huge difference and make the claim due.
    if (now < lastRewarded) {
        // The device clock was set back before the last claim. Nothing is due; the wait restarts
        // from now so that turning the clock back and forth cannot hand out claims.
        engine::LogWarning("DailyReward: the clock reads earlier than the last claim; the wait starts again");
        lastRewarded = now;
        Constants::SetPrefstring("LastRewarded", std::to_string(lastRewarded));
        difference = 0;
        milisec = 0;
        secondsLeft = milisecToWait / 1000.f;
        return false;
    }
    difference = now - lastRewarded;
    // 10,000 ticks of 100 ns make one millisecond. With a 10 s wait and a claim 4 s ago,
    // 40,000,000 ticks become 4000 ms and secondsLeft is 6; at exactly 0 the claim is not due yet.
    milisec = difference / 10000;
    secondsLeft = (milisecToWait - static_cast<float>(milisec)) / 1000.f;
    return secondsLeft < 0;
}

void DailyReward::Update() {
    canGetReward = CanGetReward();
    const int day = Constants::Getprefs("Day");
    const bool hasButton = day >= 0 && day < RewardDays;
    if (canGetReward) {
        // The shown values start at -1, which matches no real state, so the first frame paints
        // everything. The day is compared too, because a claim moves "Day" on and a different
        // button has to change.
        if (shownDue_ != 1 || shownDay_ != day) {
            if (displayText) displayText->text = ClaimText;
            if (hasButton) SetButtonLive(day, true);
            shownDue_ = 1;
            shownDay_ = day;
            shownSecond_ = -1;
        }
        return;
    }
    if (shownDue_ != 0 || shownDay_ != day) {
        if (hasButton) SetButtonLive(day, false);
        shownDue_ = 0;
        shownDay_ = day;
        // While waiting, the rounded seconds are 0 or more, so -1 forces the countdown to be
        // written over the claim text.
        shownSecond_ = -1;
    }
    // The text shows whole seconds; format it only when that number changes.
    const int64_t whole = std::llround(secondsLeft);
    if (whole != shownSecond_) {
        shownSecond_ = whole;
        if (displayText) displayText->text = FormatTimeLeft(secondsLeft);
    }
}

std::string DailyReward::FormatTimeLeft(float seconds) {
    // Rounded to whole seconds before splitting, so 59.7 s reads 01m 00s and never "60s".
    const int64_t total = seconds > 0.f ? static_cast<int64_t>(std::llround(seconds)) : 0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lldh %02lldm %02llds", static_cast<long long>(total / 3600),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return buf;
}

void DailyReward::MyFun() {
    int claimed = Constants::Getprefs("Day");
    // A stored count above seven marks all seven days; a negative one marks none, since the loop
    // does not run.
    if (claimed > RewardDays) claimed = RewardDays;
    for (int d = 0; d < claimed && d < static_cast<int>(rewardButton.size()); ++d) {
        engine::ui::Button* b = rewardButton[static_cast<size_t>(d)].Get();
        if (b && b->transform().childCount() > 0) b->transform().GetChild(0)->gameObject().SetActive(true);
    }
}

void DailyReward::GetReward() {
    MyFun();
    if (!rewardTemplateName.empty()) {
        engine::GameObject* parent = popupParent.Get();
        engine::Engine& e = engine::Engine::Current();
        if (engine::GameObject* copy = e.scenes().Instantiate(rewardTemplateName, parent))
            e.Destroy(copy, 3.f);  // the pop-up is gone with the animation
    }
    Invoke(&DailyReward::offreward, 3.f);
    SetActive(particles, true);

    const int d = Constants::Getprefs("Day");
    if (d >= 0 && d < static_cast<int>(rewardButton.size()) && d < RewardDays) {
        SetButtonLive(d, false);
        engine::ui::Button* b = rewardButton[static_cast<size_t>(d)].Get();
        if (b && b->transform().childCount() > 0) b->transform().GetChild(0)->gameObject().SetActive(true);
    }
    // With all seven days claimed the pop-up still plays, but nothing is granted or stored.
    if (canGetReward && d >= 0 && d < RewardDays) {
        GiveDayReward(d);
        lastRewarded = DailyRewardClock::NowTicks();
        Constants::SetPrefstring("LastRewarded", std::to_string(lastRewarded));
        // Update recomputes this only on the next frame, so clearing it here keeps a second call
        // in the same frame from granting the next day as well.
        canGetReward = false;
        Constants::SetPref("Day", d + 1);
    }
    if (onClaimed) onClaimed();
}

// Days count from 0, so case 2 is the third day. A larger RewardDays needs a new case here: the
// default grants nothing, yet GetReward would still advance "Day".
void DailyReward::GiveDayReward(int day) {
    switch (day) {
        case 0: Constants::SetPref("Cash", Constants::Getprefs("Cash") + 100); break;
        case 1: Constants::SetPref("Cash", Constants::Getprefs("Cash") + 200); break;
        case 2: RaiseToAtLeastOne("modeunlock"); break;
        case 3: Constants::SetPref("Cash", Constants::Getprefs("Cash") + 400); break;
        case 4: RaiseToAtLeastOne("modeunlock1"); break;
        case 5: Constants::SetPref("Cash", Constants::Getprefs("Cash") + 600); break;
        case 6: RaiseToAtLeastOne("modeunlock2"); break;
        default: break;
    }
}

void DailyReward::offreward() {
    SetActive(RewardTemplate, false);
    SetActive(DailyRewardPanel, false);
}

void DailyReward::SetButtonLive(int day, bool live) {
    if (day < 0 || day >= static_cast<int>(rewardButton.size())) return;
    engine::ui::Button* b = rewardButton[static_cast<size_t>(day)].Get();
    if (!b) return;
    b->interactable = live;
    if (auto* anim = b->gameObject().GetComponent<engine::Animation>()) {
        if (live) {
            anim->SetEnabled(true);
            anim->Play();
        } else {
            anim->Stop();
            // The pulse may be stopped halfway, so the button is put back to its normal size.
            b->transform().localScale = engine::Vec3(1.f);
        }
    }
}

}  // namespace velmorin
