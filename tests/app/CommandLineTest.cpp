/*
 * Checks the command-line parser directly, as a function from a list of strings to a result,
 * without starting the game. The result's action says what to do next: run with the parsed
 * options, show help or the version, or stop with an error. One test covers accepted values and
 * defaults, the other covers refused values, where both the exit code and a telling piece of the
 * message must match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../app/CommandLine.h"

namespace {

using velmorin::app::AdsMode;
using velmorin::app::DisplayMode;
using velmorin::app::ParseCommandLine;
using Action = velmorin::app::ParseResult::Action;

TEST(CommandLine, FlagsFillTheOptions) {
    // Gives every option a value other than its default, so a flag that was parsed but not stored
    // would show. The seed is the largest 32-bit unsigned value, 4294967295, which a signed int
    // could not hold.
    const auto r = ParseCommandLine({"--fullscreen", "--size", "1920x1080", "--frames", "600", "--screenshot", "out.png",
                                     "--data-dir", "/tmp/v", "--scene", "CarRun", "--offline", "--ads", "nofill",
                                     "--seed", "4294967295"});
    ASSERT_EQ(r.action, Action::Run) << r.error;
    const auto& o = r.options;
    EXPECT_EQ(o.display, DisplayMode::Fullscreen);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "/tmp/v");
    EXPECT_EQ(o.scene, "CarRun");
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.ads, AdsMode::NoFill);
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 4294967295u);

    const auto d = ParseCommandLine(std::vector<std::string>{});
    EXPECT_EQ(d.action, Action::Run);
    EXPECT_EQ(d.options.display, DisplayMode::Windowed);
    EXPECT_EQ(d.options.width, 1280);
    EXPECT_EQ(d.options.height, 720);
    EXPECT_EQ(d.options.frames, -1);
    EXPECT_EQ(d.options.ads, AdsMode::Fill);
    // An absent seed is distinct from a seed of 0, which is why the option is an optional and not
    // a plain number.
    EXPECT_FALSE(d.options.seed.has_value());
    EXPECT_EQ(ParseCommandLine({"--fullscreen", "--windowed"}).options.display, DisplayMode::Windowed) << "the last one wins";
    EXPECT_EQ(ParseCommandLine({"--ads", "off"}).options.ads, AdsMode::Off);
    EXPECT_EQ(ParseCommandLine({"--size", "800X600"}).options.width, 800);
    // Help is answered even though an unknown option follows it.
    EXPECT_EQ(ParseCommandLine({"--help", "--bogus"}).action, Action::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).action, Action::Version);
}

TEST(CommandLine, BadValuesAreClearErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Several cases sit just outside a rule: 4294967296 is one above the largest seed,
    // "1280x720x3" has a valid size followed by extra text, and the full-width digits look like
    // 1280 but are not ASCII. `mentions` is only a part of the message, so the rest of the wording
    // may change.
    const Case cases[] = {
        {{"--size", "1280"}, "--size wants WIDTHxHEIGHT"},
        {{"--size", "x720"}, "not 'x720'"},
        {{"--size", "1280x"}, "--size"},
        {{"--size", "-1280x720"}, "--size"},
        {{"--size", "100x100"}, "320 to 16384"},
        {{"--size", "99999x720"}, "--size"},
        {{"--size", "1280x720x3"}, "--size"},
        {{"--size", "１２８０x720"}, "--size"},
        {{"--size"}, "--size needs a value"},
        {{"--frames", "ten"}, "--frames wants a whole number"},
        {{"--frames", "-5"}, "--frames"},
        {{"--ads", "sometimes"}, "fill, nofill or off"},
        {{"--seed", "4294967296"}, "0 to 4294967295"},
        {{"--seed", "12a"}, "--seed"},
        {{"--scene", ""}, "--scene wants a scene name"},
        {{"--headless", "--screenshot", "a.png"}, "needs the window"},
        {{"--fly"}, "unknown option '--fly'"},
    };
    for (const Case& c : cases) {
        const auto r = ParseCommandLine(c.args);
        EXPECT_EQ(r.action, Action::Error) << c.args[0];
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

}  // namespace
