// The browser build's platform pieces: Web Audio through Emscripten's OpenAL, the browser's fetch, local storage,
// the packed files, links in a new tab.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/Backend.h"
#include "engine/platform/web/WebPageArguments.h"
#include "engine/platform/web/WebPreferences.h"

// clang-format off
// noopener: the opened page gets no handle back to the game's window
EM_JS(void, frosting_web_open, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// the browser's languages, most wanted first, one a line
EM_JS(char*, frosting_web_languages, (), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ''];
    var text = list.join('\n');
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
// a photo leaves as a download of the page's own bytes: nothing is sent anywhere
EM_JS(void, frosting_web_download, (const char* name, const char* data, int size), {
    var blob = new Blob([HEAPU8.slice(data, data + size)], {type: 'image/png'});
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
    if (Module.onGamePhoto) Module.onGamePhoto(UTF8ToString(name), size);
});
// The game's files come in parts (web/index.html keeps the table): how a file, or the files a scene needs, stand.
// 0 in, 1 on the way, 2 could not be downloaded.
EM_JS(int, frosting_web_part_state, (int scene, const char* name), {
    var ask = Module.frostingPartState;
    return ask ? ask(scene ? 'scene' : 'file', UTF8ToString(name)) : 0;
});
EM_JS(int, frosting_web_parts_arrived, (), {
    return Module.frostingPartsArrived ? Module.frostingPartsArrived() : 0;
});
EM_JS(void, frosting_web_part_failed, (), {
    if (Module.onGameFailed) Module.onGameFailed('download');
});
// The samples of a sound the page decoded (web/index.html, the browser's own decoder off the main thread): their
// count, 0 when it has none for the file; then taken into dst (16-bit, interleaved) with the rate and channels.
EM_JS(int, frosting_web_sound_samples, (const char* path), {
    var s = (Module.frostingSounds || {})[UTF8ToString(path)];
    return s ? s.samples.length : 0;
});
EM_JS(void, frosting_web_sound_take, (const char* path, int16_t* dst, int* rate, int* channels), {
    var name = UTF8ToString(path);
    var s = Module.frostingSounds[name];
    HEAP16.set(s.samples, dst >> 1);
    HEAP32[rate >> 2] = s.rate;
    HEAP32[channels >> 2] = s.channels;
    delete Module.frostingSounds[name];
});
// clang-format on

namespace engine {

namespace {
AssetState PartState(bool scene, const std::string& name) {
    int state = frosting_web_part_state(scene ? 1 : 0, name.c_str());
    return state == 1 ? AssetState::Coming : state == 2 ? AssetState::Failed : AssetState::Ready;
}
} // namespace

std::vector<std::string> PlatformArguments(int, char**) {
    // a page has no command line: its address stands for one
    PageArguments page = ReadThisPageArguments();
    for (const auto& reason : page.ignored)
        Log::Warning("page address: " + reason + "; left out");
    return page.args;
}

DataPaths PlatformDataPaths() {
    return {"/scenes", "/data", "/assets"};
}

Platform WebPlatform(const AppOptions&) {
    Platform platform;
    platform.soundDevice = OpenSpeakers;
    platform.http = HttpClient::MakePlatformClient();
    platform.workers = MakePlatformWorkers();
    platform.canQuit = false; // a page cannot close itself
    platform.prefs = std::make_unique<WebPreferences>();
    platform.openLink = [](const std::string& url) { frosting_web_open(url.c_str()); };
    platform.keepPhoto = [](const std::string& name, const std::string& png) {
        std::string file = name + ".png";
        frosting_web_download(file.c_str(), png.data(), int(png.size()));
        return file;
    };
    platform.photoLeavesTheGame = true;
    platform.parts.file = [](const std::string& path) { return PartState(false, path); };
    platform.parts.scene = [](const std::string& scene) { return PartState(true, scene); };
    platform.parts.arrived = [] { return frosting_web_parts_arrived(); };
    platform.parts.failed = [] { frosting_web_part_failed(); };
    platform.decodedSound = [](const std::string& path, PcmData& pcm) {
        int count = frosting_web_sound_samples(path.c_str());
        if (count <= 0)
            return false;
        pcm.samples.resize(size_t(count));
        int rate = 0, channels = 0;
        frosting_web_sound_take(path.c_str(), pcm.samples.data(), &rate, &channels);
        pcm.sampleRate = rate;
        pcm.channels = channels;
        return rate > 0 && channels > 0;
    };
    char* languages = frosting_web_languages();
    std::string list = languages ? languages : "";
    free(languages);
    for (size_t start = 0; start < list.size();) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            platform.languages.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return platform;
}

BackendChoice ChooseBackend(const AppOptions& options) {
    return {MakeWindowBackend(), WebPlatform(options)};
}

} // namespace engine
