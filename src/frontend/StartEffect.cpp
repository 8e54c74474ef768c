/*
 * Runs the level intro as a chain of coroutines and delayed calls. Start looks up the objective
 * and Chating types it, then shows nextBtn. DiscriptionOk runs Ok, which moves the covers in,
 * swaps the panels and moves the covers back. StartGame leads two seconds later to StartPlay,
 * which hides this object and reports the engine as started. The separate objective component
 * shares the lookup and the typing but has no later steps.
 */
#include "frontend/StartEffect.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/tween/UiTweens.h"
#include "state/Constants.h"
#include "transport/CarTransUiManagerLinks.h"
#include "transport/TransportContacts.h"

namespace velmorin {

namespace intro {

std::string LevelObjective(const std::vector<std::string>& statements, const std::string& who) {
    const int level = Constants::Getprefs("SelectedLevelIndex");
    if (level < 0 || level >= static_cast<int>(statements.size())) {
        engine::LogError(who + ": no objective for level index " + std::to_string(level) + " (" +
                         std::to_string(statements.size()) + " objectives)");
        return {};
    }
    return statements[static_cast<size_t>(level)];
}

// The arguments are taken by value because the coroutine goes on after the call has returned. An
// empty statement skips the loop and leaves only the closing wait.
engine::Routine TypeOut(std::string statement, float speed, engine::Ref<engine::ui::Text> text,
                        engine::Ref<engine::GameObject> panel) {
    engine::AudioSource* typing = panel ? panel->GetComponent<engine::AudioSource>() : nullptr;
    // Kept as a Ref because the source may be gone by the time the typing ends.
    engine::Ref<engine::AudioSource> sound(typing);
    if (typing) typing->Play();
    // Letter n is due `n * speed` after the start; a frame longer than that types every letter whose
    // time has come, so the typing takes as long at any frame rate.
    const engine::Time& time = engine::GameTime();
    const double start = time.timeAsDouble();
    // A speed of zero or less makes every letter due at once, so the whole text appears in one
    // pass.
    const double step = speed > 0 ? speed : 0;
    size_t i = 0;
    size_t typed = 0;
    // Each pass types at least one letter, then any others already due. With a step of 0.05, a
    // pass that resumes 0.12 s after the start with one letter shown types two more and waits 0.03
    // s for the next.
    while (i < statement.size()) {
        do {
            // Whole UTF-8 sequences, so no half letter is ever shown.
            size_t n = 1;
            const auto lead = static_cast<unsigned char>(statement[i]);
            if (lead >= 0xF0) n = 4;
            else if (lead >= 0xE0) n = 3;
            else if (lead >= 0xC0) n = 2;
            // A sequence cut short by the end of the text is limited to the bytes that remain.
            n = std::min(n, statement.size() - i);
            if (auto* t = text.Get()) t->text.append(statement, i, n);
            i += n;
            ++typed;
        } while (i < statement.size() && start + static_cast<double>(typed) * step <= time.timeAsDouble() + 1e-6);
        co_await engine::WaitSeconds(std::max(0.0, start + static_cast<double>(typed) * step - time.timeAsDouble()));
    }
    if (auto* s = sound.Get()) s->Stop();
    co_await engine::WaitSeconds(0.5);
}

}  // namespace intro

void StartEffect::Awake() {
    if (!instance.Get()) instance = engine::Ref<StartEffect>(this);
}

void StartEffect::Start() {
    statement = intro::LevelObjective(Levelstatement, "StartEffect");
    StartRoutine(Chating());
}

engine::Routine StartEffect::Chating() {
    co_await intro::TypeOut(statement, TypingSpeed, ObjectiveTxt, ObjectivePanel);
    if (auto* b = nextBtn.Get()) b->SetActive(true);
}

void StartEffect::DiscriptionOk() { StartRoutine(Ok()); }

engine::Routine StartEffect::Ok() {
    auto* up = top.Get();
    auto* down = bottom.Get();
    if (up)
        tween::AnchoredMoveY(*up, -550.f, t).OnDone([self = engine::Ref<StartEffect>(this)] {
            // The tween can finish after this component is gone. The panels change places here,
            // once the top cover has completed its move.
            if (!self) return;
            if (auto* p = self->ObjectivePanel.Get()) p->SetActive(false);
            if (auto* p = self->EnginePanel.Get()) p->SetActive(true);
        });
    if (down) tween::AnchoredMoveY(*down, 550.f, t);
    // The extra 0.2 s leaves time for the swap before the covers part: with t = 0.5 they start
    // back at 0.7 s.
    co_await engine::WaitSeconds(t + 0.2);
    // Both covers are fetched again, since either may have been destroyed during the wait.
    if ((up = top.Get())) tween::AnchoredMoveY(*up, 0.f, t);
    if ((down = bottom.Get())) tween::AnchoredMoveY(*down, 0.f, t);
}

void StartEffect::StartGame() {
    // Only the first press counts; another would queue the two delayed calls again.
    if (started_) return;
    started_ = true;
    if (auto* b = startBtn.Get()) b->sprite = startSp;
    contacts::SetActive(hint, false);
    if (auto* a = anim.Get()) a->SetEnabled(true);
    Invoke(&StartEffect::DisableStartBtn, 0.25f);
    Invoke(&StartEffect::StartPlay, 2.f);
}

void StartEffect::DisableStartBtn() {
    if (auto* b = startBtn.Get()) {
        engine::Transform& button = b->gameObject().transform();
        if (button.childCount() > 0) button.GetChild(0)->gameObject().SetActive(false);
        b->color = engine::Color{0.f, 0.f, 0.f, 0.f};
    }
}

void StartEffect::StartPlay() {
    // Deactivating the object leads to OnDisable, which drops its pending calls and coroutines, so
    // the remaining steps are made directly here.
    gameObject().SetActive(false);
    if (engine::GameObject* vehicle = hudlinks::ActiveVehicle(); vehicle && vehicle->activeInHierarchy())
        hudlinks::ShowVehicleSounds(*vehicle);
    // The pause panel may be open: the clock starts but stays held until RESUME.
    hudlinks::EngineStarted();
}

void StartEffect::OnDisable() {
    CancelInvoke();
    StopAllRoutines();
}

void objective::Start() {
    statement = intro::LevelObjective(Levelstatement, "objective");
    StartRoutine(Chating());
}

engine::Routine objective::Chating() { co_await intro::TypeOut(statement, TypingSpeed, ObjectiveTxt, ObjectivePanel); }

}  // namespace velmorin
