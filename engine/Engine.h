#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads/AdSimulator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Photo.h"
#include "engine/render/SpriteShapes.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneDocs.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppServices.h"
#include "engine/services/HttpClient.h"
#include "engine/services/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Translations.h"

namespace engine {

class EventSystem;

/// Edges of the screen that fingers and sight lose to a notch, rounded corners or a gesture bar, in pixels.
struct ScreenInsets {
    int top = 0, right = 0, bottom = 0, left = 0;
};

/// Settings of one engine instance (from the command line or a test).
struct EngineConfig {
    uint64_t seed = 0x5eed;
    int screenWidth = 540;
    int screenHeight = 960;
    bool headless = true;
};

/// The engine context: everything the game reaches goes through here.
///
/// One frame (Frame) does, in order: advance time; take input (presses on an ad go to the ad); the ad clock
/// and the ad networks' events; Start for components new since last frame; pointer and interface events;
/// Update of every active component; resume routines whose wait is over; advance tweens; destroy what was
/// destroyed this frame; switch scene if one was asked for; persist preferences if they changed. The backend
/// then draws. While a full-screen ad is up, the steps from Start to tweens are skipped and game time stands.
class Engine {
public:
    /// An engine on a platform's pieces (a backend's bundle: sound, HTTP, preferences, links).
    Engine(EngineConfig config, Platform platform);
    /// An engine with no platform pieces but these preferences (tests): silent, memory preferences when null,
    /// the build's HTTP client, addresses only recorded, background work done only when a test asks
    /// (`workers->RunAll()`).
    explicit Engine(EngineConfig config = {}, std::unique_ptr<Preferences> prefs = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine (the last one constructed and still alive).
    static Engine& Get();
    static Engine* TryGet();

    /// Loads the first scene of the build list now (before the first frame).
    void Boot();
    /// One frame of realDelta seconds.
    void Frame(float realDelta);
    /// Runs frames of the fixed step until `seconds` of game time have passed (headless, tests).
    void RunFor(double seconds, float step = kFixedStep);
    /// Screen size in pixels.
    int ScreenWidth() const { return config.screenWidth; }
    int ScreenHeight() const { return config.screenHeight; }
    void SetScreenSize(int w, int h) {
        config.screenWidth = w;
        config.screenHeight = h;
    }
    /// The screen's safe-area insets (the browser reads them from the page; none elsewhere).
    ScreenInsets safeArea;

    EngineConfig config;
    /// Background work (the platform's; declared first, so it goes last): the subsystems below post to it.
    std::shared_ptr<Workers> workers;
    Time time;
    World world;
    RoutineScheduler routines;
    SceneManager scenes;
    /// Scene and prefab files parsed once and kept (the rest are parsed ahead, after the first scene).
    SceneDocs sceneDocs;
    TweenManager tweens;
    Random random;
    Input input;
    Audio audio;
    AppServices app;
    Analytics analytics;
    /// Where pictures are opaque (rubbed surfaces count only that part).
    SpriteShapes shapes;
    /// Cake photos: drawn by the backend's renderer, kept where the platform keeps pictures.
    Photos photos;
    /// The texts a person reads, in the family's language (the system's, else English).
    Translations texts;
    std::unique_ptr<Preferences> prefs;
    /// The simulated ad networks, and what the ad layer draws; outlives every scene.
    AdSimulator ads;
    /// The ad SDK ports the adapters talk to: the platform's, else the simulated networks.
    MobileAdsPort& MobileAds() { return mobileAds_ ? *mobileAds_ : ads; }
    VideoAdsPort& VideoAds() { return videoAds_ ? *videoAds_ : ads; }

    /// The client every web request of the game goes through: the platform's own unless one was given.
    HttpClient& Http();
    std::unique_ptr<HttpClient> http;
    /// Files that arrive after the start (the browser's parts; empty: every file is there).
    AssetParts parts;
    /// The enabled event system (null: none), set by the event system itself.
    Handle<EventSystem> eventSystem;

    /// The world handles resolve against: `world`, or one lent for a while with WorldLoan.
    World& CurrentWorld() { return *currentWorld_; }
    /// Makes another world the one handles resolve against while it lives (the scene checker builds each file
    /// in a world of its own).
    class WorldLoan {
    public:
        WorldLoan(Engine& engine, World& lent) : engine_(engine), previous_(engine.currentWorld_) {
            engine.currentWorld_ = &lent;
        }
        ~WorldLoan() { engine_.currentWorld_ = previous_; }
        WorldLoan(const WorldLoan&) = delete;
        WorldLoan& operator=(const WorldLoan&) = delete;

    private:
        Engine& engine_;
        World* previous_;
    };

    /// A full-screen ad is up: the game is suspended as on a phone (no game time, no updates, sound held,
    /// presses go to the ad).
    bool Suspended() const { return ads.FullScreenUp(); }

private:
    int partsSeen_ = 0;
    std::unique_ptr<MobileAdsPort> mobileAds_;
    std::unique_ptr<VideoAdsPort> videoAds_;
    Engine* previous_ = nullptr;
    World* currentWorld_ = &world;
};

} // namespace engine
