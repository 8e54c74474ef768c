#pragma once
// A fresh preference store file in a temporary folder, made current, with a capturing console.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/PrefStore.h"
#include "platform/engine/PrefStoreTestSupport.h"

namespace statetest {

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }
    void TearDown() override {
        engine::PrefStore::SetCurrent(nullptr);
        store.reset();
    }
    /// Closes the store and opens the same file again, as a restart of the game.
    void Reopen(std::function<void(engine::PrefStore&)> seed = {}) {
        store.reset();
        store = engine::PrefStore::Open(dir / "prefs.db", std::move(seed));
        engine::PrefStore::SetCurrent(store.get());
    }

    storetest::TempDir dir;
    storetest::CaptureConsole log;
    std::unique_ptr<engine::PrefStore> store;
};

}  // namespace statetest
