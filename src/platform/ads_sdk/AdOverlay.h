#pragma once
// The screen of a rewarded video while it plays: a full-screen panel over the game with the
// countdown, a close button (closing before the end earns nothing) and the video area, which counts
// a tap as a click on the ad. It follows the network's shown ad each frame, on real time, so it runs
// while the game's time scale is 0. The game turns it on once at start-up.
#include "platform/engine/Handles.h"
#include "platform/engine/System.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ads {

class AdOverlay final : public engine::System {
public:
    explicit AdOverlay(engine::Engine& engine) : engine::System(engine) {}
    ~AdOverlay() override;

    /// Draw order of the overlay's canvas: above every game canvas.
    static constexpr int kSortingOrder = 30000;

    void OnFrameEnd() override;
    bool showing() const { return static_cast<bool>(root_); }

private:
    void Build();
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::ui::Text> countdown_;
    engine::Ref<engine::GameObject> closeButton_;
    int shownSeconds_ = -1;
};

}  // namespace ads
