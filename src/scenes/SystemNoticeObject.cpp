#include "scenes/SystemNoticeObject.h"

#include "frontend/SystemNotice.h"
#include "platform/engine/ui/Image.h"
#include "world/Kit.h"

namespace velmorin {

namespace {
using kit::Place;
namespace look = kit::look;

// Above every game canvas and the ad panels, under a playing video.
constexpr int kNoticeCanvasOrder = 29000;
}  // namespace

void EnsureSystemNotice(engine::Engine& e) {
    if (SystemNotice::Get()) return;
    engine::Engine::BuildScope build(e);
    engine::GameObject& root = kit::Canvas(e, "SystemNotice", kNoticeCanvasOrder);

    // The banner: at the top, clear of the corner buttons, and it never takes a tap.
    engine::GameObject& banner =
        kit::Panel(root, "Banner", Place::Anchored(kit::kTop, {0, -62}, {1160, 100}), {0.07f, 0.09f, 0.15f, 0.96f});
    if (auto* image = banner.GetComponent<engine::ui::Image>()) image->raycastTarget = false;
    engine::ui::Text& text = kit::Label(banner, "Text", "", Place::Stretch(12), 28);
    text.raycastTarget = false;
    banner.SetActive(false);

    // The address panel: a modal box with the address and its own way out.
    engine::GameObject& panel = kit::Rect(root, "AddressPanel", Place::Stretch());
    kit::Backdrop(panel, "Dim");
    engine::GameObject& box = kit::Panel(panel, "Box", Place::At({0, 0}, {900, 400}), {0.07f, 0.09f, 0.15f, 1.f});
    kit::Label(box, "Title", "Could not open your browser", Place::Anchored(kit::kTop, {0, -60}, {840, 70}), 44,
               engine::ui::TextAnchor::MiddleCenter, look::kGold);
    kit::Label(box, "Hint", "Open this address by hand:", Place::Anchored(kit::kTop, {0, -130}, {840, 50}), 30);
    engine::ui::Text& address =
        kit::Label(box, "Address", "", Place::Anchored(kit::kTop, {0, -200}, {860, 70}), 30,
                   engine::ui::TextAnchor::MiddleCenter, look::kAccent);
    auto& notice = root.AddComponent<SystemNotice>();
    kit::Button(box, "Ok", "OK", Place::Anchored(kit::kBottom, {0, 80}, look::kButton), look::kGo,
                kit::Call(notice, &SystemNotice::CloseAddress));
    panel.SetActive(false);

    notice.banner = &banner;
    notice.bannerText = &text;
    notice.addressPanel = &panel;
    notice.addressText = &address;
}

}  // namespace velmorin
