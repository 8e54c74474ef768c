/*
 * Checks the static preference helpers, which work on whichever store is current, against the real
 * store file of the fixture. The cases cover values surviving a reopen, the strict reading of
 * booleans, a refused write and the absence of a store. The last test needs no store: it covers a
 * static threshold that goes back to its default when the run statics are reset.
 */
#include "state/Constants.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Statics.h"
#include "state/StoreFixture.h"

namespace {

using velmorin::Constants;

class ConstantsTest : public statetest::StoreFixture {};

TEST_F(ConstantsTest, ValuesPersistAndMissingKeysReadEmpty) {
    EXPECT_EQ(Constants::Getprefs("Cash"), 0);
    EXPECT_EQ(Constants::Getprefstring("LastRewarded"), "");
    Constants::SetPref("Cash", 250);
    Constants::SetPrefstring("LastRewarded", "638400000000000000");
    EXPECT_TRUE(Constants::SetBoolpref(Constants::Lowenddevice, true));
    EXPECT_TRUE(Constants::SetBoolpref("ConsentAd", false));
    Reopen();
    EXPECT_EQ(Constants::Getprefs("Cash"), 250);
    EXPECT_EQ(Constants::Getprefstring("LastRewarded"), "638400000000000000");
    // Booleans are plain integers in the store.
    EXPECT_EQ(store->GetInt("Lowenddevice", -1), 1);
    // The fallback of -1 tells a stored 0 from a missing key, which GetBoolpref alone cannot do
    // because both read as false.
    EXPECT_EQ(store->GetInt("ConsentAd", -1), 0);
    EXPECT_TRUE(Constants::GetBoolpref(Constants::Lowenddevice));

    Constants::DeletePref("Cash");
    Reopen();
    EXPECT_FALSE(store->HasKey("Cash"));
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

// The type counts as well as the value: the text "1" and the float 1 both read as false, and so
// does any other integer, such as 2 or -1.
TEST_F(ConstantsTest, GetBoolprefIsTrueOnlyForTheInteger1) {
    struct Case {
        const char* name;
        std::function<void(engine::PrefStore&)> write;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"missing", [](engine::PrefStore&) {}, false},
        {"1", [](engine::PrefStore& s) { s.SetInt("flag", 1); }, true},
        {"0", [](engine::PrefStore& s) { s.SetInt("flag", 0); }, false},
        {"2", [](engine::PrefStore& s) { s.SetInt("flag", 2); }, false},
        {"-1", [](engine::PrefStore& s) { s.SetInt("flag", -1); }, false},
        {"text 1", [](engine::PrefStore& s) { s.SetString("flag", "1"); }, false},
        {"float 1", [](engine::PrefStore& s) { s.SetFloat("flag", 1.f); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the key, so "missing" is truly missing and no value or type
        // carries over from the case before.
        store->DeleteKey("flag");
        c.write(*store);
        EXPECT_EQ(Constants::GetBoolpref("flag"), c.expected);
    }
}

TEST_F(ConstantsTest, SetBoolprefReportsARefusedWrite) {
    store->SimulateWriteFailure(true);
    EXPECT_FALSE(Constants::SetBoolpref("ConsentAd", true));
    EXPECT_TRUE(Constants::GetBoolpref("ConsentAd"));  // kept for the rest of the run
    EXPECT_EQ(log.Errors("ConsentAd"), 1) << log.All();
    store->SimulateWriteFailure(false);
    EXPECT_TRUE(Constants::SetBoolpref("ConsentAd", true));
}

TEST_F(ConstantsTest, WithoutAStoreReadsAreEmptyAndWritesFail) {
    // Only the current pointer is cleared. The fixture's store stays open, so the test can look
    // into it at the end and see that the write did not land there.
    engine::PrefStore::SetCurrent(nullptr);
    Constants::SetPref("Cash", 5);
    Constants::SetPrefstring("GameId", "x");
    EXPECT_FALSE(Constants::SetBoolpref("ConsentAd", true));
    Constants::DeletePref("Day");
    EXPECT_EQ(Constants::Getprefs("Cash"), 0);
    EXPECT_EQ(Constants::Getprefstring("GameId"), "");
    EXPECT_FALSE(Constants::GetBoolpref("ConsentAd"));
    for (const char* key : {"\"Cash\"", "\"GameId\"", "\"ConsentAd\"", "\"Day\""})
        EXPECT_GE(log.Errors(key), 1) << key;
    // One line per call: three setters, one delete and three getters make 7, so reads without a
    // store are logged too.
    EXPECT_EQ(log.Errors("no preference store"), 7) << log.All();
    EXPECT_FALSE(store->HasKey("Cash"));
}

TEST(ConstantsStatics, LowEndThresholdStartsEveryRunAt2000) {
    EXPECT_EQ(Constants::Adsofframbasefilter, 2000);
    // The change to 512 has to stick first, otherwise the 2000 after the reset would prove
    // nothing. The reset also leaves the default in place for later tests.
    Constants::Adsofframbasefilter = 512;
    EXPECT_EQ(Constants::Adsofframbasefilter, 512);
    engine::RunStatics::ResetAll();
    EXPECT_EQ(Constants::Adsofframbasefilter, 2000);
}

}  // namespace
