/*
 * Turns the selected mode's stored progress into a horizontal scroll fraction each time the
 * component is enabled; other modes move neither list.
 */
#include "frontend/ScrollPosition.h"

#include "state/Constants.h"

namespace velmorin {

void ScrollPosition::OnEnable() {
    const int mode = Constants::Getprefs("Mode_Select");
    if (mode == 1) {
        const int p = Constants::Getprefs("UnlockedLevels");
        if (p <= 25) {
            newPos = static_cast<float>(p) / 26.f;
            if (scrollRect1) scrollRect1->SetHorizontalNormalizedPosition(newPos);
        }
    } else if (mode == 2) {
        // The parking list follows its own progress key.
        const int p = Constants::Getprefs("UnlockedLevelsParking");
        // Progress 12 gives 12 / 25 = 0.48; above 24 the list keeps its position.
        if (p <= 24) {
            newPos = static_cast<float>(p) / 25.f;
            if (scrollRect2) scrollRect2->SetHorizontalNormalizedPosition(newPos);
        }
    }
}

}  // namespace velmorin
