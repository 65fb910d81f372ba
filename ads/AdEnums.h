#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace OrvaneStudio {

/// The slot a placement stands for; the by-name operations serve the first placement carrying it.
enum class PlacementName : int32_t {
    Splash = 0,
    MainMenu = 1,
    LevelSelection = 2,
    PlayerSelection = 3,
    Gameplay = 4,
    Loading = 5,
    ExtraScene1 = 6,
    ExtraScene2 = 7,
    ExtraScene3 = 8,
};
/// Store whose identifier the ad server keys its configuration by.
enum class Platform : int32_t { Google = 0, Apple = 1 };
/// How interstitial and rewarded sequences are walked.
enum class AdShowMechanism : int32_t { Priority = 0, RoundRobin = 1 };
/// Networks that can serve a banner.
enum class BannerAdNetwork : int32_t { None = 0, Admob = 1, Applovin = 2, Facebook = 3 };
/// Banner sizes.
enum class BannerAdSize : int32_t { StandardBanner = 0, AdaptiveBanner = 1, LargeBanner = 2 };
/// Screen positions of banners and medium rectangles.
enum class AdPosition : int32_t {
    Top = 0,
    TopLeft = 1,
    TopRight = 2,
    Bottom = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6, ///< the middle of the screen, clear of the edges where a game keeps its buttons
};
/// Networks that can serve an interstitial.
enum class InterstitialAdNetwork : int32_t {
    None = 0,
    Admob = 1,
    Unity = 2,
    Chartboost = 3,
    Applovin = 4,
    Facebook = 5
};
/// Networks that can serve a rewarded video.
enum class RewardedVideoAdNetwork : int32_t {
    None = 0,
    Admob = 1,
    Unity = 2,
    Chartboost = 3,
    Applovin = 4,
    Facebook = 5
};
/// Networks that can serve an app-open ad.
enum class AppOpenAdNetwork : int32_t { None = 0, Admob = 1 };
/// Networks that can serve a medium rectangle.
enum class MRECAdNetwork : int32_t { None = 0, Admob = 1 };

/// Member names of an enumeration, indexed by value (every enumeration here runs 0, 1, 2...).
template <class E> struct EnumNames;
template <> struct EnumNames<PlacementName> {
    static constexpr std::array<std::string_view, 9> names{"Splash",          "MainMenu",    "LevelSelection",
                                                           "PlayerSelection", "Gameplay",    "Loading",
                                                           "ExtraScene1",     "ExtraScene2", "ExtraScene3"};
};
template <> struct EnumNames<Platform> { static constexpr std::array<std::string_view, 2> names{"Google", "Apple"}; };
template <> struct EnumNames<AdShowMechanism> {
    static constexpr std::array<std::string_view, 2> names{"Priority", "RoundRobin"};
};
template <> struct EnumNames<BannerAdNetwork> {
    static constexpr std::array<std::string_view, 4> names{"None", "Admob", "Applovin", "Facebook"};
};
template <> struct EnumNames<BannerAdSize> {
    static constexpr std::array<std::string_view, 3> names{"StandardBanner", "AdaptiveBanner", "LargeBanner"};
};
template <> struct EnumNames<AdPosition> {
    static constexpr std::array<std::string_view, 7> names{"Top",        "TopLeft",     "TopRight", "Bottom",
                                                           "BottomLeft", "BottomRight", "Center"};
};
template <> struct EnumNames<InterstitialAdNetwork> {
    static constexpr std::array<std::string_view, 6> names{"None",       "Admob",    "Unity",
                                                           "Chartboost", "Applovin", "Facebook"};
};
template <> struct EnumNames<RewardedVideoAdNetwork> : EnumNames<InterstitialAdNetwork> {};
template <> struct EnumNames<AppOpenAdNetwork> {
    static constexpr std::array<std::string_view, 2> names{"None", "Admob"};
};
template <> struct EnumNames<MRECAdNetwork> : EnumNames<AppOpenAdNetwork> {};

/// Parses an enumeration text: a member name with letter case ignored, or a decimal integer taken as the value
/// even when no member has it. Anything else gives nothing.
std::optional<int32_t> ParseEnumValue(std::string_view text, const std::string_view* names, size_t count);

/// The member name of a value, or its decimal text when no member has it.
template <class E> std::string MemberName(E value) {
    auto v = static_cast<int32_t>(value);
    const auto& names = EnumNames<E>::names;
    if (v >= 0 && size_t(v) < names.size())
        return std::string(names[size_t(v)]);
    return std::to_string(v);
}

/// Parses `text` as an enumeration of type E (see ParseEnumValue).
template <class E> std::optional<E> ParseEnum(std::string_view text) {
    const auto& names = EnumNames<E>::names;
    if (auto v = ParseEnumValue(text, names.data(), names.size()))
        return static_cast<E>(*v);
    return std::nullopt;
}

} // namespace OrvaneStudio
