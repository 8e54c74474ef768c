#pragma once
// How big the interface is drawn: a share (kMin..kMax) of the size at which the 1280x720 reference
// layout just fits the screen. The player picks it in the settings and it is kept in the store;
// until then it follows the screen: full size on phones and small windows, smaller on a large,
// low-density monitor where a full-size layout would make buttons a hand wide. Above kMax the
// reference layout would no longer fit a 16:9 screen, so it stops there. Every fitted root screen
// canvas (ScaleMode::Fit: all of the game's own) multiplies its scale by it.
#include <cstdint>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"

namespace engine::ui {

class InterfaceScale final : public System {
public:
    static constexpr std::string_view kStoreKey = "UiScale";
    static constexpr float kMin = 0.6f, kMax = 1.f;
    /// Reference canvas units a millimetre of screen may hold at most, before the default shrinks
    /// the interface (720 units over about 25 cm).
    static constexpr float kMaxMillimetresPerUnit = 0.35f;

    explicit InterfaceScale(Engine& engine);
    static InterfaceScale& Get();

    /// The share in use now.
    float value() const;
    /// The share the screen suggests: `screen` in pixels, `dpi` its density.
    static float DefaultFor(Vec2 screen, float dpi);
    /// The player's choice (clamped to kMin..kMax, rounded to whole percent), stored.
    void Set(float share);
    /// Back to following the screen (the stored choice is removed).
    void UseDefault();
    bool chosen() const { return chosen_ > 0; }
    /// Bumped on every change.
    uint32_t version() const { return version_; }

private:
    float chosen_ = 0;  // 0: none
    uint32_t version_ = 1;
};

}  // namespace engine::ui
