#include "engine/Engine.h"

#include "engine/scene/SceneLoader.h"

#include <cassert>

namespace engine {

namespace {
Engine* gEngine = nullptr;
}

Engine& Engine::Get() {
    assert(gEngine && "no engine is running");
    return *gEngine;
}

Engine* Engine::TryGet() {
    return gEngine;
}

// Handles resolve against the running engine's current world: the engine context owns it.
GameObject* ResolveObject(SlotId id) {
    return gEngine ? gEngine->CurrentWorld().Resolve(id) : nullptr;
}
Component* ResolveComponent(SlotId id) {
    return gEngine ? gEngine->CurrentWorld().ResolveComponent(id) : nullptr;
}

HttpClient& Engine::Http() {
    if (!http)
        http = HttpClient::MakePlatformClient();
    return *http;
}

Engine& Component::engine() const {
    return Engine::Get();
}

void Component::StartRoutine(Routine routine) {
    Engine::Get().routines.Start(std::move(routine), owner_ ? owner_->Id() : SlotId{}, id_);
}

namespace {
Platform WithPreferences(std::unique_ptr<Preferences> prefs) {
    Platform platform;
    platform.prefs = std::move(prefs);
    return platform;
}
} // namespace

Engine::Engine(EngineConfig cfg, std::unique_ptr<Preferences> p) : Engine(cfg, WithPreferences(std::move(p))) {}

Engine::Engine(EngineConfig cfg, Platform platform)
    : config(cfg),
      workers(platform.workers ? std::move(platform.workers) : std::make_shared<Workers>(Workers::Pumping::Stepped)),
      random(cfg.seed), prefs(platform.prefs ? std::move(platform.prefs) : std::make_unique<MemoryPreferences>()),
      http(std::move(platform.http)) {
    previous_ = gEngine;
    gEngine = this;
    routines.SetClock(&time.gameTime, &time.realTime, &time.frameCount);
    Log::SetClock(&time.sharedGameTime);
    analytics.SetClock(&time.gameTime);
    audio.workers = sceneDocs.workers = shapes.workers = analytics.workers = workers.get();
    world.onObjectFreed = [this](SlotId id) {
        routines.StopOwnedBy(id);
        tweens.KillTarget(id);
    };
    world.onComponentFreed = [this](SlotId id) { routines.StopOwnedByComponent(id); };
    InstallSceneData(scenes);
    ads.Seed(cfg.seed);
    ads.headless = cfg.headless;
    ads.online = [this] { return app.InternetReachable(); };
    ads.onFullScreen = [this](bool up) {
        if (up)
            input.CancelAll(); // a finger held in the game lets go when the ad covers it
        audio.Suspend(up);
        app.SetFocus(!up);
    };
    input.adPress = [this](Vec2 p) { return ads.PressAt(p, ScreenWidth(), ScreenHeight()); };
    input.adRelease = [this](Vec2 p) { ads.ReleaseAt(p, ScreenWidth(), ScreenHeight()); };
    audio.soundDevice = std::move(platform.soundDevice);
    app.opener = std::move(platform.openLink);
    photos.keep = std::move(platform.keepPhoto);
    texts.Use(Translations::Choose(platform.languages));
    photos.keepingLeavesTheGame = platform.photoLeavesTheGame;
    app.canQuit = platform.canQuit;
    mobileAds_ = std::move(platform.mobileAds);
    videoAds_ = std::move(platform.videoAds);
    parts = std::move(platform.parts);
    audio.decodedElsewhere = std::move(platform.decodedSound);
    if (parts.file)
        audio.stillComing = [state = parts.file](const std::string& path) { return state(path) == AssetState::Coming; };
    app.bundleId = FROSTING_BUNDLE_ID;
    app.version = FROSTING_APP_VERSION;
    app.parentalGate = FROSTING_PARENTAL_GATE;
    AppHooks::InstallAll(app);
    // the game's saved keys and their ranges, before anything reads them
    PrefsMenders::MendAll(*prefs);
    // as a phone game does: not a note while the app is out of sight (a hidden tab, a minimised window)
    app.focusChanged.Add([this](bool focused) { audio.SuspendForLostFocus(!focused); });
}

Engine::~Engine() {
    // no background work outlives the engine (a renderer may keep the workers a while)
    shapes.StopDecoding();
    workers->Stop();
    prefs->PersistIfDirty();
    routines.StopAll();
    tweens.KillAll();
    world.Clear();
    world.onObjectFreed = nullptr;
    world.onComponentFreed = nullptr;
    Log::SetClock(nullptr);
    gEngine = previous_;
    if (previous_)
        Log::SetClock(&previous_->time.sharedGameTime);
}

void Engine::Boot() {
    if (scenes.BuildList().empty())
        return;
    scenes.Load(0);
    scenes.ApplyPending(*this);
    // the other scenes are parsed while the first one plays, so a switch only builds
    sceneDocs.Preload(SceneDocs::AllFiles());
    audio.DecodeAhead();  // and every sound decoded before a scene plays it
    shapes.DecodeAhead(); // and every picture's shape before a rubbed surface asks for it
}

void Engine::Frame(float realDelta) {
    bool suspended = Suspended();
    if (suspended)
        time.AdvanceSuspended(realDelta);
    else
        time.Advance(realDelta);
    input.BeginFrame(*this);
    ads.Frame(realDelta); // the one point of the frame where ad events arrive
    if (!suspended) {
        world.RunStarts();
        input.Dispatch(*this);
        world.RunUpdates();
    }
    workers->Pump(); // continuations of background work (and, without threads, the work)
    analytics.Pump();
    if (!suspended) {
        routines.Resume(time.gameTime, time.realTime, time.frameCount);
        tweens.Update(time);
    }
    audio.Update();
    if (parts.arrived && parts.arrived() != partsSeen_) {
        partsSeen_ = parts.arrived();
        audio.DecodeAhead(); // the sounds of the part that came
        // and its scene files, a file a job, so a later switch only builds
        sceneDocs.Preload(SceneDocs::AllFiles());
    }
    world.FlushDestroyed();
    scenes.ApplyPending(*this);
    prefs->PersistIfDirty();
}

void Engine::RunFor(double seconds, float step) {
    // count frames so that long runs do not drift from the fixed step
    uint64_t frames = uint64_t(seconds / double(step) + 0.5);
    for (uint64_t i = 0; i < frames && !app.quitRequested; ++i)
        Frame(step);
}

} // namespace engine
