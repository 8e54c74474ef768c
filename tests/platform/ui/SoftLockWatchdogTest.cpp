// The watchdog reports a stopped game (time scale 0) with no control a press can reach, once, after
// its limit; a reachable control, running time or a control coming back ends the state.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/engine/ui/SoftLockWatchdog.h"

using namespace uitest;

namespace {

struct Case {
    const char* name;
    bool cover;        // a full-screen panel over the button
    bool offScreen;    // the button placed beyond the screen's edge
    bool disabled;     // the button not interactable
    int reports;
};

class Watchdog : public testing::TestWithParam<Case> {};

TEST_P(Watchdog, ReportsAStoppedGameWithNothingToPress) {
    const Case& c = GetParam();
    UiWorld w;
    ui::Button& b = w.MakeButton("Ok", nullptr, c.offScreen ? Vec2{0, -500} : Vec2{0, 0});
    b.interactable = !c.disabled;
    if (c.cover) w.Box("Cover", nullptr, {0, 0}, {1280, 720});
    auto& dog = w.e.GetSystem<ui::SoftLockWatchdog>();
    w.e.time().SetTimeScale(0.f);
    w.h.Seconds(dog.limitSeconds - 1);
    EXPECT_EQ(dog.reports(), 0) << "not before the limit";
    w.h.Seconds(2);
    EXPECT_EQ(dog.reports(), c.reports);
    EXPECT_EQ(w.h.Errors("soft lock"), c.reports);
    w.h.Seconds(dog.limitSeconds * 2);
    EXPECT_EQ(dog.reports(), c.reports) << "one report per stuck state";
}

INSTANTIATE_TEST_SUITE_P(Cases, Watchdog,
                         testing::Values(Case{"Reachable", false, false, false, 0},
                                         Case{"Covered", true, false, false, 1},
                                         Case{"OffScreen", false, true, false, 1},
                                         Case{"NotInteractable", false, false, true, 1}),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(WatchdogState, RunningTimeOrAControlComingBackEndsIt) {
    UiWorld w;
    w.MakeButton("Ok", nullptr, {0, 0});
    GameObject& cover = w.Box("Cover", nullptr, {0, 0}, {1280, 720});  // later siblings lie on top
    auto& dog = w.e.GetSystem<ui::SoftLockWatchdog>();
    w.e.time().SetTimeScale(0.f);
    w.h.Seconds(dog.limitSeconds - 2);
    w.e.time().SetTimeScale(1.f);
    w.h.Frame();
    w.e.time().SetTimeScale(0.f);
    w.h.Seconds(dog.limitSeconds - 2);
    cover.SetActive(false);
    w.h.Frame();
    cover.SetActive(true);
    w.h.Seconds(dog.limitSeconds - 2);
    EXPECT_EQ(dog.reports(), 0) << "each interruption starts the count again";
    w.h.Seconds(3);
    EXPECT_EQ(dog.reports(), 1);
}

}  // namespace
