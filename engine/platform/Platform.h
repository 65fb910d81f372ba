#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdPorts.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Workers.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Preferences.h"

namespace engine {

struct AppOptions;

/// How a file of the game stands where the files arrive after the start.
enum class AssetState : uint8_t { Ready, Coming, Failed };

/// The game's files arriving after the start: the browser downloads what the splash needs first and the rest a
/// part at a time behind it, in the order the game needs them. Each piece left null: every file is there from the
/// start (natively, headless, in tests).
struct AssetParts {
    /// How the file at this path (as the game opens it) stands.
    std::function<AssetState(const std::string& path)> file;
    /// How the files the named scene needs stand (its art, its sounds, and those of the scenes before it).
    std::function<AssetState(const std::string& scene)> scene;
    /// How many parts have arrived: when it changes, the game looks at its folders again.
    std::function<int()> arrived;
    /// A part the game waits for could not be downloaded (the page says so, with a retry).
    std::function<void()> failed;
};

/// What one backend gives the engine: every piece that differs between machines. Each backend fills one
/// (headless, the desktop window, the browser page; a phone backend fills the same) and the engine takes it
/// whole, so nothing else asks which platform it runs on. The data folders are the build's own
/// (PlatformDataPaths, engine/core/Paths.h); finger ids are handed out by Input itself (FingerPointerId).
struct Platform {
    /// Opens the sound output, on the first sound (null, or a null device: silence).
    std::function<std::unique_ptr<AudioDevice>()> soundDevice;
    /// Where web requests go (null: the build's own client, HttpClient::MakePlatformClient).
    std::unique_ptr<HttpClient> http;
    /// The saved progress (null: kept in memory only, as in tests).
    std::unique_ptr<Preferences> prefs;
    /// Hands an address to the system's browser, once past the grown-up's gate (null: only recorded).
    std::function<void(const std::string& url)> openLink;
    /// Where a cake photo (a PNG) goes: the pictures folder on desktop, a download in the browser; returns where
    /// it went, empty on failure (null: photos are kept nowhere).
    std::function<std::string(const std::string& name, const std::string& png)> keepPhoto;
    /// Keeping a photo hands it out of the game (a browser download): it waits for the grown-up's gate.
    bool photoLeavesTheGame = false;
    /// The family's languages, most wanted first ("de_DE.UTF-8", "es-ES", ...; empty: English).
    std::vector<std::string> languages;
    /// The app can close itself (a browser page cannot).
    bool canQuit = true;
    /// Background work: decoding pictures and sounds, parsing scene files, the analytics check (null: done only when
    /// a test asks, every run the same).
    std::shared_ptr<Workers> workers;
    /// The ad network SDKs the adapters talk to: the mobile ads SDK (banners, rectangles, interstitials,
    /// rewarded and app-open ads) and the video ads SDK. Null: the engine's simulated networks (`Engine::ads`),
    /// as on desktop, in the browser and headless; a phone build puts bridges to the real SDKs here.
    std::unique_ptr<MobileAdsPort> mobileAds;
    std::unique_ptr<VideoAdsPort> videoAds;
    /// Files that arrive after the start (the browser's parts).
    AssetParts parts;
    /// Sounds the platform decodes itself, off the main thread (the browser page, as their files arrive): the
    /// samples of the sound file at this path, if it has them (null: every sound is decoded by the game).
    std::function<bool(const std::string& path, PcmData& pcm)> decodedSound;
};

/// No window, no sound: fixed steps as fast as the CPU goes (engine/platform/headless/).
Platform HeadlessPlatform(const AppOptions& options);
/// The desktop window: OpenAL, libcurl, the preferences file, the desktop's browser (engine/platform/sdl/).
Platform DesktopPlatform(const AppOptions& options);
/// The browser page: Web Audio through OpenAL, fetch, local storage, a new tab (engine/platform/web/).
Platform WebPlatform(const AppOptions& options);

} // namespace engine
