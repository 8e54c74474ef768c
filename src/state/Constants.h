#pragma once
// Shared names and thin helpers over the preference store. A static class: nothing is created.
#include <string>
#include <string_view>

#include "platform/engine/Statics.h"

namespace velmorin {

class Constants {
public:
    Constants() = delete;

    /// Memory size in megabytes at or below which the device counts as low-end.
    static inline engine::RunStatic<int> Adsofframbasefilter{2000};

    // Key names used by more than one screen.
    static constexpr const char* Lowenddevice = "Lowenddevice";
    static constexpr const char* ItemPurchasebyvideo = "ItemPurchasebyvideo";
    static constexpr const char* LastselectedCategory = "LastselectedCategory";
    static constexpr const char* lastselectedshirt = "lastselectedshirt";
    static constexpr const char* lastselectedpent = "lastselectedpent";
    static constexpr const char* lastselectedcap = "lastselectedcap";
    static constexpr const char* lastselectedGlasses = "lastselectedGlasses";
    static constexpr const char* LastSelectedGun = "LastSelectedGun";

    // All of these work on the engine's current store. Without one they log an error and act as
    // if the key were missing or the write had failed.
    static void SetPref(std::string_view KeyName, int Value);
    /// The stored integer; 0 when missing.
    static int Getprefs(std::string_view KeyName);
    static void SetPrefstring(std::string_view KeyName, std::string_view _val);
    /// The stored text; empty when missing.
    static std::string Getprefstring(std::string_view KeyName);
    /// Stores 1 for true, 0 for false. False when the store could not save it.
    static bool SetBoolpref(std::string_view name, bool value);
    /// True exactly when the stored integer is 1.
    static bool GetBoolpref(std::string_view name);
    static void DeletePref(std::string_view pref);
};

}  // namespace velmorin
