#pragma once
// The web and store addresses the game opens. They are settings, kept here in one place so that
// no screen carries an address in its logic; every one is opened through engine::Device::OpenURL,
// which refuses anything that is not an http, https or store address.
#include <string_view>

namespace velmorin::addresses {

/// The game's own page in the app store (rate us).
inline constexpr std::string_view GameStorePage =
    "https://play.google.com/store/apps/details?id=com.velmorin.game";
/// The developer's page in the app store (more games).
inline constexpr std::string_view DeveloperStorePage =
    "https://play.google.com/store/apps/developer?id=Velmorin+Studio";
/// The privacy policy.
inline constexpr std::string_view PrivacyPolicy = "https://velmorin.example.com/privacy-policy";
/// The store page of the game the cross-promotion tile of the menu shows.
inline constexpr std::string_view CrossPromoGamePage =
    "https://play.google.com/store/apps/details?id=com.velmorin.zigzag";

}  // namespace velmorin::addresses
