/*
 * Passes reads, writes and deletes to the engine's current preference store. The store is looked
 * up anew on each call and not kept, so a change of store takes effect at once.
 */
#include "state/Constants.h"

#include "platform/engine/Console.h"
#include "platform/engine/PrefStore.h"

namespace velmorin {

namespace {
// Logs the failed action with its key and returns null, which callers must check before use.
engine::PrefStore* Store(std::string_view action, std::string_view key) {
    engine::PrefStore* store = engine::PrefStore::Current();
    if (!store)
        engine::LogError("no preference store is open: cannot " + std::string(action) + " \"" +
                         std::string(key) + "\"");
    return store;
}
}  // namespace

void Constants::SetPref(std::string_view KeyName, int Value) {
    // The result of the write is dropped here; SetBoolpref is the one that reports it.
    if (auto* store = Store("write", KeyName)) store->SetInt(KeyName, Value);
}

int Constants::Getprefs(std::string_view KeyName) {
    auto* store = Store("read", KeyName);
    return store ? store->GetInt(KeyName) : 0;
}

void Constants::SetPrefstring(std::string_view KeyName, std::string_view _val) {
    if (auto* store = Store("write", KeyName)) store->SetString(KeyName, _val);
}

std::string Constants::Getprefstring(std::string_view KeyName) {
    auto* store = Store("read", KeyName);
    return store ? store->GetString(KeyName) : std::string();
}

bool Constants::SetBoolpref(std::string_view name, bool value) {
    auto* store = Store("write", name);
    return store && store->SetInt(name, value ? 1 : 0);
}

bool Constants::GetBoolpref(std::string_view name) {
    auto* store = Store("read", name);
    // A missing key, or a stored number such as 2, reads as false.
    return store && store->GetInt(name) == 1;
}

void Constants::DeletePref(std::string_view pref) {
    if (auto* store = Store("delete", pref)) store->DeleteKey(pref);
}

}  // namespace velmorin
