/*
 * Runs the interface tweens on rect transforms, images and canvas groups in a harness engine and
 * checks the values they reach. Time is advanced in stages chosen so that tweens of different
 * lengths end at different checks. The second test holds the time scale at 0 throughout, so what
 * moves there has to run on unscaled time.
 */
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/tween/PanelPop.h"
#include "platform/tween/UiTweens.h"

using engine::Vec2;

TEST(UiTweens, CoversFillAndFadeReachTheirValues) {
    harness::Harness h;
    auto& e = h.engine();
    auto& top = e.CreateObject("Top");
    auto& topRect = engine::ui::RectOf(top);
    topRect.SetAnchoredPosition(Vec2(12, 0));
    auto& bar = e.CreateObject("Bar");
    auto& fill = bar.AddComponent<engine::ui::Image>();
    fill.type = engine::ui::ImageType::Filled;
    fill.SetFillAmount(0);
    auto& fade = e.CreateObject("Fade").AddComponent<engine::ui::Image>();
    fade.color = engine::Color::Clear();

    // The intro covers slide away vertically; their horizontal place is left alone.
    bool slid = false;
    tween::AnchoredMoveY(topRect, -550, 0.4f).OnDone([&] { slid = true; });
    tween::Fill(fill, 1, 7).WithEase(tween::Ease::Linear);
    tween::Tint(fade, engine::Color::Black(), 1);
    h.Seconds(0.4);
    EXPECT_TRUE(slid);
    EXPECT_EQ(topRect.anchoredPosition(), Vec2(12, -550));
    // The fill is linear over 7 s, so 0.4 s gives 0.4 / 7, about 0.057.
    EXPECT_NEAR(fill.fillAmount(), 0.4f / 7, 1e-4f);
    h.Seconds(0.6);
    EXPECT_EQ(fade.color, engine::Color::Black());
    h.Seconds(6);
    EXPECT_EQ(fill.fillAmount(), 1.f);

    tween::AnchoredMove(topRect, Vec2(0, 0), 0.4f);
    tween::Scale(topRect, 0.9f, 0.5f).Loops(-1, tween::LoopMode::PingPong).Unscaled();
    EXPECT_EQ(tween::CountTweensOf(topRect), 2);
    // The 0.4 s move has ended by now and no longer counts, which leaves one tween to kill.
    h.Seconds(0.5);
    EXPECT_EQ(topRect.anchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(tween::KillTweensOf(topRect), 1) << "the pulse is left, it never ends by itself";
}

TEST(UiTweens, APanelPopsInEachTimeItShowsAndALockedCardShakesBackToItsPlace) {
    harness::Harness h;
    auto& e = h.engine();
    e.time().SetTimeScale(0);  // panels open over a paused game
    auto& panel = e.CreateObject("Panel");
    engine::ui::RectOf(panel);
    auto& pop = panel.AddComponent<tween::PanelPop>();
    auto* fade = panel.GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(fade, nullptr);
    // The second round starts from a panel that was hidden and shown again, and it must once more
    // begin small and transparent.
    for (int shown = 0; shown < 2; ++shown) {
        h.Frame();
        EXPECT_LT(panel.transform().localScale.x, 1.f);
        EXPECT_LT(fade->alpha, 1.f);
        h.Seconds(pop.seconds + 0.05);
        EXPECT_NEAR(panel.transform().localScale.x, 1.f, 1e-4f);
        EXPECT_FLOAT_EQ(fade->alpha, 1.f);
        panel.SetActive(false);
        h.Frame();
        panel.SetActive(true);
    }

    auto& card = engine::ui::RectOf(e.CreateObject("Card"));
    card.SetAnchoredPosition(Vec2(40, 5));
    tween::Shake(card, 14, 0.36f);
    h.Seconds(0.05);
    EXPECT_NE(card.anchoredPosition().x, 40.f) << "it moves";
    // The card is off its place at this moment. Taking the current position as the resting one
    // would leave it displaced when the second shake ends.
    tween::Shake(card, 14, 0.36f);  // tapped again mid-shake
    h.Seconds(0.5);
    EXPECT_EQ(card.anchoredPosition(), Vec2(40, 5)) << "and comes back where it rests";
}
