// The browser build's platform pieces: Web Audio through Emscripten's OpenAL, the browser's fetch, local storage,
// the packed files, links in a new tab.
#include <emscripten.h>

#include "engine/core/Paths.h"
#include "engine/platform/Backend.h"
#include "engine/platform/web/WebPreferences.h"

// clang-format off
// noopener: the opened page gets no handle back to the game's window
EM_JS(void, frosting_web_open, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// clang-format on

namespace engine {

DataPaths PlatformDataPaths() {
    return {"/scenes", "/data", "/assets"};
}

Platform WebPlatform(const AppOptions&) {
    Platform platform;
    platform.soundDevice = OpenSpeakers;
    platform.http = HttpClient::MakePlatformClient();
    platform.prefs = std::make_unique<WebPreferences>();
    platform.openLink = [](const std::string& url) { frosting_web_open(url.c_str()); };
    return platform;
}

BackendChoice ChooseBackend(const AppOptions& options) {
    return {MakeWindowBackend(), WebPlatform(options)};
}

} // namespace engine
