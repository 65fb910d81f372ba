// The desktop backend: an SDL window with an OpenGL ES 2 context, input fed to the engine, one frame a vsync.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/Backend.h"
#include "engine/platform/native/GlSurface.h"
#include "engine/platform/native/NativePieces.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace engine {

namespace {

// Frames a second when the display does not say.
constexpr int kDefaultRefreshRate = 60;

// Keeps the loop at the display's rate when the swap does not wait for the display (no vsync, or a driver whose
// swap returns at once, as offscreen ones do): a frame that ended early sleeps out the rest of its period. When
// the swap does wait, frames already take the whole period and nothing sleeps.
class FramePacer {
public:
    explicit FramePacer(int hz) : period_(std::chrono::nanoseconds(1000000000LL / std::max(1, hz))) {}
    void FrameStart() { start_ = Clock::now(); }
    void FrameEnd() {
        Clock::time_point due = start_ + period_;
        if (Clock::now() < due)
            std::this_thread::sleep_until(due);
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration period_;
    Clock::time_point start_ = Clock::now();
};

// The refresh rate of the display showing the window.
int RefreshRate(SDL_Window* window) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return kDefaultRefreshRate;
}

// Key names as the input layer compares them: lower case, as SDL spells them ("escape", "space", "a").
std::string KeyName(SDL_Keycode key) {
    if (key == SDLK_AC_BACK)
        return "escape"; // the phone's back button acts as escape
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

class SdlWindowBackend final : public Backend {
public:
    int Run(Engine& engine, const AppOptions& options) override {
        renderer_.UseWorkers(engine.workers);
        renderer_.BeginLoad(AssetsDir()); // the disk work overlaps opening the window
        std::string error;
        surface_ = GlSurface::CreateWindow("Frosting", options.width, options.height, error);
        if (!surface_) {
            Log::Error("Cannot open a window: " + error);
            return 1;
        }
        // Touches arrive as touches; no mouse copies of them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        surface_->SetVsync(true);
        FramePacer pacer(RefreshRate(surface_->Window()));
        if (!renderer_.Init(AssetsDir())) {
            Log::Error("Cannot start the renderer");
            return 1;
        }
        engine.input.onScreenshot = [this, &engine](const std::string& file) { Screenshot(engine, file); };
        // script times and --seconds are game time, which stands while a full-screen ad is up: a scripted or timed
        // run closes its ads by itself, as a headless one does, so it always comes to its end
        if (!options.script.empty() || options.seconds)
            engine.ads.headless = true;
        // a window a player drags to a new shape gets the game in that shape, no bands; a scripted or timed run
        // keeps the --size its presses and screenshots were written for
        const bool followWindow = options.script.empty() && !options.seconds;
        engine.photos.draw = [this, &engine](const PhotoShot& shot) { return renderer_.Photo(engine, shot); };

        uint64_t freq = SDL_GetPerformanceFrequency();
        uint64_t last = SDL_GetPerformanceCounter();
        bool running = true;
        bool firstFrameShown = false;
        while (running) {
            pacer.FrameStart();
            running = Pump(engine);
            uint64_t now = SDL_GetPerformanceCounter();
            // A stall (window dragged, debugger) must not leap the game forward.
            float dt = std::clamp(float(double(now - last) / double(freq)), 0.0f, 0.1f);
            last = now;
            engine.app.keyboardVisible = SDL_IsScreenKeyboardShown(surface_->Window()) == SDL_TRUE;
            if (followWindow)
                FollowWindow(engine);
            engine.Frame(dt);
            if (engine.app.quitRequested)
                running = false;
            if (options.seconds && engine.time.gameTime >= *options.seconds)
                running = false;
            int dw = 0, dh = 0;
            surface_->DrawableSize(dw, dh);
            renderer_.DrawFrame(engine, dw, dh);
            if (!running && !options.screenshot.empty())
                Screenshot(engine, options.screenshot);
            surface_->Swap();
            if (!firstFrameShown) {
                firstFrameShown = true;
                Log::Info("First frame drawn");
            }
            pacer.FrameEnd();
        }
        engine.input.onScreenshot = nullptr;
        return engine.app.exitCode;
    }

private:
    void FollowWindow(Engine& engine) {
        int dw = 0, dh = 0;
        surface_->DrawableSize(dw, dh);
        if (dw <= 0 || dh <= 0 || (dw == engine.ScreenWidth() && dh == engine.ScreenHeight()))
            return;
        engine.SetScreenSize(dw, dh);
        Log::Info("screen " + std::to_string(dw) + "x" + std::to_string(dh));
    }

    // Window points to the game screen's pixels (top-left origin), through the letterbox.
    Vec2 ToScreen(Engine& engine, float wx, float wy) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(surface_->Window(), &ww, &wh);
        Viewport vp = LetterboxViewport(ww, wh, engine.ScreenWidth(), engine.ScreenHeight());
        return WindowToScreen(vp, wh, {wx, wy}, engine.ScreenWidth(), engine.ScreenHeight());
    }

    bool Pump(Engine& engine) {
        Input& in = engine.input;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    engine.app.SetFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    engine.app.SetFocus(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine.app.SetFocus(true);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                engine.app.SetFocus(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                Vec2 p = ToScreen(engine, float(e.button.x), float(e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    in.PointerDown(kMousePointerId, p.x, p.y);
                else
                    in.PointerUp(kMousePointerId, p.x, p.y);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                Vec2 p = ToScreen(engine, float(e.motion.x), float(e.motion.y));
                in.PointerMove(kMousePointerId, p.x, p.y);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(surface_->Window(), &ww, &wh);
                Vec2 p = ToScreen(engine, e.tfinger.x * float(ww), e.tfinger.y * float(wh));
                int id = in.FingerPointerId(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
                if (id < 0)
                    break;
                if (e.type == SDL_FINGERDOWN)
                    in.PointerDown(id, p.x, p.y);
                else if (e.type == SDL_FINGERMOTION)
                    in.PointerMove(id, p.x, p.y);
                else {
                    in.PointerUp(id, p.x, p.y);
                    in.FingerLifted(int64_t(e.tfinger.fingerId));
                }
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat)
                    in.KeyDown(KeyName(e.key.keysym.sym));
                break;
            default:
                break;
            }
        }
        return true;
    }

    void Screenshot(Engine& engine, const std::string& file) {
        int dw = 0, dh = 0;
        surface_->DrawableSize(dw, dh);
        renderer_.DrawFrame(engine, dw, dh);
        Viewport vp = LetterboxViewport(dw, dh, engine.ScreenWidth(), engine.ScreenHeight());
        if (vp.width <= 0 || vp.height <= 0 ||
            !WritePng(file, vp.width, vp.height, ReadPixels(vp.x, vp.y, vp.width, vp.height)))
            Log::Error("Cannot write the screenshot " + file);
    }

    std::unique_ptr<GlSurface> surface_; // first: outlives the renderer's GL objects
    Renderer renderer_;
};

} // namespace

std::unique_ptr<Backend> MakeWindowBackend() {
    return std::make_unique<SdlWindowBackend>();
}

Platform DesktopPlatform(const AppOptions& options) {
    Platform platform;
    platform.soundDevice = OpenSpeakers;
    platform.http = HttpClient::MakePlatformClient();
    platform.workers = MakePlatformWorkers();
    platform.prefs = NativePreferences(options);
    // straight to the system browser: SDL hands the address to the desktop, no shell in between
    platform.openLink = [](const std::string& url) { SDL_OpenURL(url.c_str()); };
    platform.keepPhoto = KeepPhotoInPictures;
    platform.languages = SystemLanguages();
    return platform;
}

} // namespace engine
