#pragma once

/// Scene names of the build list.
namespace SceneNames {
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* Loading = "Loading";
inline constexpr const char* CakeGamePlay = "CakeGamePlay";
inline constexpr const char* DollCakeGamePlay = "DollCakeGamePlay";
} // namespace SceneNames
