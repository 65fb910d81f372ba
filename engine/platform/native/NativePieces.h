#pragma once
#include <memory>

#include "engine/services/Preferences.h"

namespace engine {

struct AppOptions;

// Pieces the two native backends (headless and the desktop window) share; the SDL GL surface beside them
// (GlSurface.h) is the window's and headless pictures' surface.

/// The preferences file: --prefs, else the user's data folder (FilePreferences::DefaultPath).
std::unique_ptr<Preferences> NativePreferences(const AppOptions& options);

} // namespace engine
