#pragma once
// A small interface to test against: a screen canvas at the reference resolution (1280x720, so
// canvas units are pixels) and helpers that add panels and buttons to it.
#include <string>

#include "harness/Harness.h"
#include "harness/UiDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace uitest {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vec2;

struct UiWorld {
    harness::Harness h;
    engine::Engine& e = h.engine();
    engine::Input& in = e.GetSystem<engine::Input>();
    GameObject* canvas = nullptr;

    explicit UiWorld(const char* canvasName = "Canvas") { canvas = &MakeCanvas(canvasName, 0); }

    ui::EventSystem& es() { return e.GetSystem<ui::EventSystem>(); }

    GameObject& MakeCanvas(const char* name, int order,
                           ui::RenderMode mode = ui::RenderMode::ScreenSpaceOverlay) {
        engine::Engine::BuildScope scope(e);
        GameObject& o = e.CreateObject(name);
        auto& c = o.AddComponent<ui::Canvas>();
        c.sortingOrder = order;
        c.renderMode = mode;
        return o;
    }

    /// A rectangle centred at `pos` (canvas units from the parent's centre) with an image on it.
    GameObject& Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, bool image = true) {
        engine::Engine::BuildScope scope(e);
        GameObject& o = e.CreateObject(name, parent ? parent : canvas);
        auto& rt = ui::RectOf(o);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(pos);
        if (image) o.AddComponent<ui::Image>();
        return o;
    }

    /// A button that counts its clicks in `*clicks` (when given).
    ui::Button& MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size = {200, 80},
                           int* clicks = nullptr) {
        GameObject& o = Box(name, parent, pos, size);
        auto& b = o.AddComponent<ui::Button>();
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    /// Screen point for canvas units from the screen centre (at the reference resolution).
    static Vec2 Screen(Vec2 fromCentre) { return Vec2(640, 360) + fromCentre; }
};

}  // namespace uitest
