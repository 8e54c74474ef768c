#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/device/Device.h"
#include "platform/engine/device/HeadlessDevice.h"

using engine::Device;

TEST(OpenURL, OnlyWebAndStoreAddressesReachTheOpener) {
    harness::Harness h;
    struct Case {
        std::string address;
        bool opened;
    } cases[] = {
        {"http://example.com", true},
        {"https://example.com/privacy-policy.html", true},
        {"HTTPS://Example.com:8443/a/b?c=d&e=f#top", true},
        {"https://play.google.com/store/apps/details?id=com.velmorin.game", true},
        {"https://play.google.com/store/apps/dev?id=1234567890", true},
        {"market://details?id=com.velmorin.game", true},
        {"market://search?q=pub:Velmorin%20Studio", true},
        // Odd but legal URL characters: the opener gets the address as one argument, no shell
        // reads it, so they are passed on untouched.
        {"https://example.com/a;b$c(d)*'e'!", true},
        {"https://x; rm -rf /", false},
        {"https://x;rm", false},
        {"https://example.com/$(reboot)`id`", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nnext", false},
        {"https://user:secret@example.com/", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa_mple.com", false},
        {"https://example.com/%zz", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>hi</b>", false},
        {"ftp://example.com/file", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://", false},
        {"example.com", false},
        {"", false},
        {std::string("https://example.com/") + std::string(9000, 'a'), false},
    };
    auto* hb = Device::Headless();
    for (const auto& c : cases) {
        h.console().ClearLines();
        hb->openedAddresses.clear();
        EXPECT_EQ(Device::OpenURL(c.address), c.opened) << c.address;
        if (c.opened) {
            EXPECT_EQ(hb->openedAddresses, std::vector<std::string>{c.address});
            EXPECT_EQ(h.Warnings(), 0) << c.address;
        } else {
            EXPECT_TRUE(hb->openedAddresses.empty()) << c.address;
            EXPECT_EQ(h.Warnings("not opening the address"), 1) << c.address;
        }
    }
}

TEST(OpenURL, RefusalLogLineCannotBeSplitByTheAddress) {
    harness::Harness h;
    EXPECT_FALSE(Device::OpenURL("javascript:x\nerror: forged line"));
    ASSERT_EQ(h.Warnings("not opening"), 1);
    for (const auto& line : h.console().Lines())
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
}
