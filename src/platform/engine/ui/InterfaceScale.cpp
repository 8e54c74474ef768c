/*
 * Decides the share at which the interface is drawn. A choice loaded from the store or made
 * through Set wins; while chosen_ is 0, value() works the share out afresh from screen size and
 * density. Set and UseDefault change the member and the version first and the store after.
 */
#include "platform/engine/ui/InterfaceScale.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/input/Input.h"

namespace engine::ui {

namespace {
float Clean(float share) { return std::round(std::clamp(share, InterfaceScale::kMin, InterfaceScale::kMax) * 100.f) / 100.f; }
}  // namespace

InterfaceScale::InterfaceScale(Engine& engine) : System(engine) {
    PrefStore& store = engine.store();
    if (!store.HasKey(kStoreKey)) return;
    const float stored = store.GetFloat(kStoreKey, 0.f);
    // Half a percent of slack lets through a limit that came back from the store slightly off.
    if (!std::isfinite(stored) || stored < kMin - 0.005f || stored > kMax + 0.005f) {
        LogWarning("interface: stored size " + std::to_string(stored) + " is outside " + std::to_string(kMin) + ".." +
                   std::to_string(kMax) + "; it follows the screen instead");
        return;
    }
    chosen_ = Clean(stored);
}

InterfaceScale& InterfaceScale::Get() { return Engine::Current().GetSystem<InterfaceScale>(); }

float InterfaceScale::DefaultFor(Vec2 screen, float dpi) {
    // Written as a negation so that a NaN density also ends up at full size.
    if (!(dpi > 1.f) || !std::isfinite(dpi) || screen.x < 1.f || screen.y < 1.f) return kMax;
    const float fit = std::min(screen.x / 1280.f, screen.y / 720.f);
    // 1920 x 1080 at 96 dpi: fit 1.5, 0.397 mm per unit, 0.35 / 0.397 = 0.88.
    const float mmPerUnit = fit / dpi * 25.4f;
    return Clean(kMaxMillimetresPerUnit / mmPerUnit);
}

float InterfaceScale::value() const {
    if (chosen_ > 0) return chosen_;
    return DefaultFor(engine_.GetSystem<Input>().screenSize(), Device::Facts().screen.dpi);
}

void InterfaceScale::Set(float share) {
    if (!std::isfinite(share)) return;
    const float v = Clean(share);
    // Compared after rounding, so 0.847 over a chosen 0.85 changes nothing.
    if (v == chosen_) return;
    chosen_ = v;
    ++version_;
    if (!engine_.store().SetFloat(kStoreKey, v))
        LogWarning("interface: the size could not be saved; it holds until the game closes");
}

void InterfaceScale::UseDefault() {
    if (chosen_ <= 0) return;
    chosen_ = 0;
    ++version_;
    engine_.store().DeleteKey(kStoreKey);
}

}  // namespace engine::ui
