// A counting number label: the player sees the count, the game reads its value; text that is no
// number shows at once; a result row counts from zero each time it is shown.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/engine/ui/CountUpText.h"

namespace {

struct Label {
    uitest::UiWorld w;
    engine::ui::Text* text = nullptr;
    engine::ui::CountUpText* count = nullptr;
    explicit Label(bool fromZero) {
        engine::Engine::BuildScope scope(w.e);
        engine::GameObject& o = w.e.CreateObject("Value", w.canvas);
        text = &o.AddComponent<engine::ui::Text>();
        text->text = "40";
        count = &o.AddComponent<engine::ui::CountUpText>();
        count->duration = 1.f;
        count->fromZeroWhenShown = fromZero;
    }
};

}  // namespace

TEST(CountUpText, CountsToEachNewValueWhileTheGameReadsItsValue) {
    Label l(false);
    l.w.h.Frame();
    EXPECT_FALSE(l.text->animating) << "the first value shows as it is";
    l.text->text = "540";
    l.w.h.Seconds(0.5);
    EXPECT_EQ(l.text->text, "540");
    EXPECT_TRUE(l.text->animating);
    EXPECT_GT(l.count->shown(), 40);
    EXPECT_LT(l.count->shown(), 540);
    EXPECT_EQ(l.text->Shown(), std::to_string(l.count->shown()));
    // A new value mid-count counts on from what is shown; a drop counts down the same way.
    l.text->text = "100";
    l.w.h.Seconds(1.1);
    EXPECT_FALSE(l.text->animating);
    EXPECT_EQ(l.count->shown(), 100);
    EXPECT_EQ(l.text->Shown(), "100");
    // Words are not counted.
    l.text->text = "DONE";
    l.w.h.Frame();
    EXPECT_EQ(l.text->Shown(), "DONE");
    EXPECT_FALSE(l.count->counting());
}

TEST(CountUpText, AResultRowCountsFromZeroEachTimeItIsShown) {
    Label l(true);
    for (int shown = 0; shown < 2; ++shown) {
        l.w.h.Frames(2);
        EXPECT_TRUE(l.count->counting()) << shown;
        EXPECT_LT(l.count->shown(), 40);
        l.w.h.Seconds(1.1);
        EXPECT_EQ(l.text->Shown(), "40");
        l.text->gameObject().SetActive(false);
        l.w.h.Frame();
        l.text->gameObject().SetActive(true);
    }
}
