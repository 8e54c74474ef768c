/*
 * Stores the raised total at once and leaves the coroutine to animate the text, so leaving early
 * loses no coins.
 */
#include "transport/Big_Truck_Manager1.h"

#include <string>

#include "state/Constants.h"

namespace velmorin {

void Big_Truck_Manager1::Start() {
    if (Constants::Getprefs("coinsreward") < 0) Constants::SetPref("coinsreward", 0);
    currentcoins = Constants::Getprefs("coinsreward");
    if (auto* t = coin.Get()) t->text = std::to_string(currentcoins);
    Constants::SetPref("coinsreward", currentcoins + 100);
    StartRoutine(CountUp());
}

engine::Routine Big_Truck_Manager1::CountUp() {
    co_await engine::WaitSeconds(2.0);
    // The start value is read once: from 300 the text runs 300 to 400, although currentcoins
    // becomes 400 in the first pass.
    for (int i = currentcoins; i <= Constants::Getprefs("coinsreward"); ++i) {
        co_await engine::WaitSeconds(0.02);
        if (auto* t = coin.Get()) t->text = std::to_string(i);
        currentcoins = Constants::Getprefs("coinsreward");
    }
}

}  // namespace velmorin
