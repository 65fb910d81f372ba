#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Workers.h"
#include "engine/services/Preferences.h"

namespace engine {

struct AppOptions;

// Pieces the two native backends (headless and the desktop window) share; the SDL GL surface beside them
// (GlSurface.h) is the window's and headless pictures' surface.

/// The preferences file: --prefs, else the user's data folder (FilePreferences::DefaultPath).
std::unique_ptr<Preferences> NativePreferences(const AppOptions& options);
/// The user's pictures folder: $XDG_PICTURES_DIR, else the one named in user-dirs.dirs (in $XDG_CONFIG_HOME, else
/// ~/.config), else ~/Pictures; empty when there is no home either.
std::string PicturesFolder();
/// The desktop's language, as the locale names it: LC_ALL, else LC_MESSAGES, else LANG (empty when none is set).
std::vector<std::string> SystemLanguages();
/// Writes a photo's PNG into the pictures folder (made when missing) under `name` with " N" added before ".png",
/// N the first number free, never over an existing file; the path written, empty (logged) on failure.
std::string KeepPhotoInPictures(const std::string& name, const std::string& png);
/// Background work on `threads` threads for the normal lane and one for the low lane.
std::unique_ptr<Workers> MakeThreadPool(int threads);

} // namespace engine
