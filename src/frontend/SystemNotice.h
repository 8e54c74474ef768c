#pragma once
// What the game tells the player about itself, over every screen: a short banner at the top when
// saved progress was recovered (or could not be), when progress cannot be saved and why, and when
// it is saved again; and a panel with an address the system could not open, to open by hand.
// The banner never takes a tap; the address panel closes with its OK button. One object for the
// whole run; it also lets the save store retry its waiting writes.
#include <deque>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handles.h"
#include "platform/engine/Statics.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace velmorin {

class SystemNotice : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<SystemNotice>> Instance{};
    static SystemNotice* Get() { return Instance.Get().Get(); }

    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::ui::Text> bannerText;
    engine::Ref<engine::GameObject> addressPanel;
    engine::Ref<engine::ui::Text> addressText;
    /// Real seconds each banner stays.
    float bannerSeconds = 6.f;

    void Awake() override;
    void Update() override;

    /// Queues a banner; banners show one after another.
    void Show(std::string text);
    void ShowAddress(const std::string& address);
    void CloseAddress();
    /// The banner's text now, or empty when none shows.
    std::string Showing() const;

private:
    void WatchStore();
    std::deque<std::string> queue_;
    double shownFor_ = 0;
    int saveSerial_ = 0;
    bool startSeen_ = false;
    bool hadProblem_ = false;
};

}  // namespace velmorin
