/*
 * The buttons change the shared InterfaceScale, and Show then rewrites the label and records the
 * scale and screen versions it was drawn from. Update compares those versions, so a change made
 * elsewhere also refreshes the label.
 */
#include "frontend/InterfaceSizeSetting.h"

#include <cmath>
#include <string>

#include "platform/engine/input/Input.h"
#include "platform/engine/ui/InterfaceScale.h"
#include "state/SoundsManager.h"

namespace velmorin {

using engine::ui::InterfaceScale;

void InterfaceSizeSetting::Smaller() {
    InterfaceScale& s = InterfaceScale::Get();
    s.Set(s.value() - step);
    PlayButtonSound();
    Show();
}

void InterfaceSizeSetting::Larger() {
    InterfaceScale& s = InterfaceScale::Get();
    s.Set(s.value() + step);
    PlayButtonSound();
    Show();
}

void InterfaceSizeSetting::Auto() {
    InterfaceScale::Get().UseDefault();
    PlayButtonSound();
    Show();
}

void InterfaceSizeSetting::Update() {
    if (shownVersion_ != InterfaceScale::Get().version() || shownScreen_ != engine::Input::Get().screenVersion()) Show();
}

void InterfaceSizeSetting::Show() {
    const InterfaceScale& s = InterfaceScale::Get();
    shownVersion_ = s.version();
    shownScreen_ = engine::Input::Get().screenVersion();
    // Rounding matters because float steps are inexact: a value just under 0.85 still reads "85
    // %", where a plain cast would give 84.
    const std::string percent = std::to_string(static_cast<int>(std::lround(s.value() * 100.f))) + " %";
    if (engine::ui::Text* t = valueText.Get()) t->text = s.chosen() ? percent : "AUTO " + percent;
}

}  // namespace velmorin
