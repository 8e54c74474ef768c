#include "state/Coinscounter.h"

#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "state/Constants.h"

namespace velmorin {

void Coinscounter::Start() { StartRoutine(CountUp()); }

void Coinscounter::Update() {
    if (counting_) return;
    const int balance = Constants::Getprefs("Cash");
    if (balance == cash) return;
    if (balance < cash) {
        // Coins spent: no counting down, the new balance at once.
        cash = balance;
        Show(cash);
        return;
    }
    StartRoutine(CountUp());
}

void Coinscounter::Show(int value) {
    if (auto* t = currentText.Get()) t->text = std::to_string(value);
}

engine::Routine Coinscounter::CountUp() {
    engine::Log(std::to_string(Constants::Getprefs("levelCash")));
    const engine::Time& time = gameObject().engine().time();
    // One value per `delay`: when frames are longer than the delay, the values whose time has come
    // are passed over together so the count takes as long at 30 frames per second as at 120.
    double stepStart = time.timeAsDouble();
    counting_ = true;
    for (int i = cash; i < Constants::Getprefs("Cash");) {
        cash = i;
        Show(i);
        co_await engine::WaitSeconds(delay);
        int steps = 1;
        if (delay > 0) {
            const double due = (time.timeAsDouble() - stepStart) / delay + 1e-6;
            steps = due > 1 ? static_cast<int>(due) : 1;
        }
        stepStart += steps * static_cast<double>(delay);
        i += steps;
    }
    cash = Constants::Getprefs("Cash");
    Show(cash);
    counting_ = false;
}

}  // namespace velmorin
