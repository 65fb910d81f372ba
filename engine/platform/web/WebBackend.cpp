// The browser backend: a WebGL 1 context on the page's canvas, pointer and touch events fed to the engine, one
// frame per animation frame. The canvas fills the browser window at the device pixel ratio and the game's screen is
// the whole canvas, portrait or landscape, following every resize and turn of the phone; the camera's fit rule and
// the edge anchors do the rest, inside the page's safe area (a notch, rounded corners).
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/Backend.h"
#include "engine/render/Renderer.h"

// clang-format off
// Browsers start sound suspended until a gesture; resuming inside the gesture's own handler is what they accept.
EM_JS(void, frosting_web_resume_audio, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
    }
});
EM_JS(int, frosting_web_online, (), {
    return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0;
});
EM_JS(void, frosting_web_watch_online, (), {
    window.addEventListener('online', function() { _frosting_web_set_online(1); });
    window.addEventListener('offline', function() { _frosting_web_set_online(0); });
});
EM_JS(int, frosting_web_hidden, (), { return document.hidden ? 1 : 0; });
// The page's safe-area insets (CSS pixels, times the device pixel ratio), read from an element padded by them.
EM_JS(int, frosting_web_safe_inset, (int side), {
    var probe = document.getElementById('safe-area');
    if (!probe) return 0;
    var style = getComputedStyle(probe);
    var names = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
    return Math.round((parseFloat(style[names[side]]) || 0) * (window.devicePixelRatio || 1));
});

// The GL objects made before the context was lost belong to that context: deleting them in the one given back
// only draws warnings. Forgotten here, the old renderer's clean-up finds nothing to delete.
EM_JS(void, frosting_web_forget_gl_objects, (), {
    [GL.textures, GL.buffers, GL.programs, GL.shaders, GL.framebuffers, GL.renderbuffers].forEach(function(table) {
        if (table)
            for (var i = 0; i < table.length; i++)
                table[i] = null;
    });
});
EM_JS(void, frosting_web_clear_gl_error, (), { GL.lastError = 0; });
// The page shows its own friendly message for what the game cannot get past ("webgl"), and for a lost picture.
EM_JS(void, frosting_web_page_event, (const char* what), {
    var name = UTF8ToString(what);
    var hooks = { webgl: 'onGameFailed', lost: 'onContextLost', restored: 'onContextRestored' };
    var hook = Module[hooks[name]];
    if (hook) hook(name);
});
// Lets the page (and the browser test) see how far the game is: the first drawn frame and the current scene.
EM_JS(void, frosting_web_report_frame, (double at), {
    if (!Module.firstFrameAt) Module.firstFrameAt = at;
    if (Module.onFirstFrame) { var f = Module.onFirstFrame; Module.onFirstFrame = null; f(); }
});
// A screenshot line of an input script: the page may take the picture itself (the browser test does); while it
// does, the game holds still.
EM_JS(int, frosting_web_screenshot, (const char* file), {
    var hook = Module.onGameScreenshot;
    return hook && hook(UTF8ToString(file)) ? 1 : 0;
});
// The page's window onto the game (the browser test reads and writes the saved preferences through the game's own
// store and reads the focus and reachability the game sees).
EM_JS(void, frosting_web_install_page_hooks, (), {
    function withText(text, use) {
        var n = lengthBytesUTF8(text) + 1;
        var p = _malloc(n);
        stringToUTF8(text, p, n);
        try { return use(p); } finally { _free(p); }
    }
    // the sound contexts' states; `suspend` puts them back to how a browser starts a page (a test stands in for a
    // browser that lets pages play before a gesture)
    Module.frostingAudio = function(suspend) {
        if (typeof AL === 'undefined' || !AL.contexts) return Promise.resolve('none');
        var states = [], waits = [];
        for (var id in AL.contexts) {
            var c = AL.contexts[id] && AL.contexts[id].audioCtx;
            if (!c) continue;
            if (suspend) waits.push(c.suspend());
            states.push(c);
        }
        return Promise.all(waits).then(function() {
            return states.map(function(c) { return c.state; }).join(',') || 'none';
        });
    };
    Module.frostingApp = {
        hasFocus: function() { return _frosting_web_app_state(0) !== 0; },
        reachable: function() { return _frosting_web_app_state(1) !== 0; },
        soundHeld: function() { return _frosting_web_app_state(2) !== 0; },
        gameTime: function() { return _frosting_web_app_state(3) / 1000; },
        screen: function() { return [_frosting_web_app_state(4), _frosting_web_app_state(5)]; },
        // after the page took the picture a screenshot line asked for, the game goes on
        resume: function() { _frosting_web_resume(); }
    };
    Module.frostingPrefs = {
        get: function(key, fallback) {
            return withText(String(key), function(p) { return _frosting_web_get_int(p, fallback | 0); });
        },
        set: function(key, value) {
            withText(String(key), function(p) { _frosting_web_set_int(p, value | 0); });
        }
    };
});
// clang-format on

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// Key names as the input layer compares them: lower case, named as on desktop ("escape", "space", "return").
std::string KeyName(const char* key) {
    std::string name = key;
    if (name == " ")
        return "space";
    if (name == "Enter")
        return "return";
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

class WebBackend;
WebBackend* gBackend = nullptr;

class WebBackend final : public Backend {
public:
    int Run(Engine& engine, const AppOptions& options) override {
        engine_ = &engine;
        options_ = options;
        gBackend = this;
        // never returns: the browser calls Tick once per animation frame from here on. The first two ticks finish
        // the start, each a task of its own so the page is not held in one long piece (reading the first art and
        // the font; making the context and the renderer); the game's frames follow.
        emscripten_set_main_loop_arg(&WebBackend::Tick, this, 0, 1);
        return 0;
    }

    /// The page took its picture: the game goes on.
    void Resume() { held_ = false; }

    void SetOnline(bool online) {
        engine_->app.reachability =
            online ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable;
    }

private:
    static void Tick(void* self) { static_cast<WebBackend*>(self)->Frame(); }

    /// One step of the start; false once it has failed (the page says why).
    bool StartStep() {
        if (startStep_++ == 0) {
            renderer_->UseWorkers(engine_->workers);
            renderer_->BeginLoad(AssetsDir());
            FitCanvas();
            return true;
        }
        EmscriptenWebGLContextAttributes attrs;
        emscripten_webgl_init_context_attributes(&attrs);
        attrs.alpha = EM_FALSE;
        attrs.depth = EM_FALSE;
        attrs.stencil = EM_FALSE;
        attrs.antialias = EM_FALSE;
        attrs.premultipliedAlpha = EM_FALSE;
        attrs.majorVersion = 1;
        attrs.minorVersion = 0;
        // the renderer uses no extension: asking for every one the browser has takes a quarter of this step
        attrs.enableExtensionsByDefault = EM_FALSE;
        context_ = emscripten_webgl_create_context(kCanvas, &attrs);
        if (context_ <= 0 || emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
            Log::Error("Cannot make a WebGL context on the page's canvas");
            frosting_web_page_event("webgl");
            return false;
        }
        if (!renderer_->Init(AssetsDir())) {
            Log::Error("Cannot start the renderer");
            frosting_web_page_event("webgl");
            return false;
        }
        Engine& engine = *engine_;
        // the browser test reads which table the page's language chose
        EM_ASM({ Module.frostingLanguage = UTF8ToString($0); }, engine.texts.Language().c_str());
        engine.photos.draw = [this](const PhotoShot& shot) {
            return renderer_ ? renderer_->Photo(*engine_, shot) : std::vector<uint8_t>{};
        };
        engine.input.onScreenshot = [this](const std::string& file) {
            held_ = frosting_web_screenshot(file.c_str()) != 0;
            Log::Info("screenshot " + file + (held_ ? ": the page takes it" : " skipped: the page takes none"));
        };
        if (options_.fastSteps > 0)
            engine.ads.headless = true; // a test run: full-screen ads close by themselves, as headless
        engine.app.reachability =
            frosting_web_online() ? NetworkReachability::ReachableViaLocalArea : NetworkReachability::NotReachable;
        hidden_ = frosting_web_hidden() != 0;
        UpdateFocus();
        InstallEvents();
        frosting_web_install_page_hooks();
        last_ = emscripten_get_now();
        return true;
    }

    void Frame() {
        if (startStep_ < kStartSteps) {
            if (!StartStep())
                emscripten_cancel_main_loop();
            return;
        }
        double now = emscripten_get_now();
        // a tab in the background gets no frames: coming back must not leap the game forward
        float dt = std::clamp(float((now - last_) / 1000.0), 0.0f, 0.1f);
        last_ = now;
        FitCanvas();
        if (options_.fastSteps > 0) {
            // a test run plays the fixed steps of a headless run, several a drawn frame
            for (int i = 0; i < options_.fastSteps && !held_ && !Over(); ++i)
                engine_->Frame(kFixedStep);
        } else if (!held_) {
            engine_->Frame(dt);
        }
        if (!contextLost_)
            renderer_->DrawFrame(*engine_, pixelWidth_, pixelHeight_);
        if (!drawn_) {
            drawn_ = true;
            frosting_web_report_frame(now);
        }
        if (Over())
            emscripten_cancel_main_loop(); // a page cannot close itself: the last frame stays on screen
    }

    bool Over() const {
        return engine_->app.quitRequested || (options_.seconds && engine_->time.gameTime >= *options_.seconds);
    }

    // The canvas's drawing buffer follows its CSS box times the device pixel ratio, and the game's screen is that
    // buffer: no bands, whatever the shape; a new size (a resized window, a phone turned) reaches the game in the
    // same frame, with the safe-area insets that go with it.
    void FitCanvas() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        double ratio = emscripten_get_device_pixel_ratio();
        int w = std::max(1, int(std::lround(cssW * ratio)));
        int h = std::max(1, int(std::lround(cssH * ratio)));
        cssWidth_ = std::max(1.0, cssW);
        cssHeight_ = std::max(1.0, cssH);
        if (w != pixelWidth_ || h != pixelHeight_) {
            pixelWidth_ = w;
            pixelHeight_ = h;
            emscripten_set_canvas_element_size(kCanvas, w, h);
            engine_->SetScreenSize(w, h);
            engine_->safeArea = {frosting_web_safe_inset(0), frosting_web_safe_inset(1), frosting_web_safe_inset(2),
                                 frosting_web_safe_inset(3)};
            Log::Info("screen " + std::to_string(w) + "x" + std::to_string(h));
        }
    }

    // A point in the canvas's CSS pixels to the game screen's pixels (top-left origin).
    Vec2 ToScreen(double cssX, double cssY) const {
        Vec2 window{float(cssX * pixelWidth_ / cssWidth_), float(cssY * pixelHeight_ / cssHeight_)};
        Viewport vp = LetterboxViewport(pixelWidth_, pixelHeight_, engine_->ScreenWidth(), engine_->ScreenHeight());
        return WindowToScreen(vp, pixelHeight_, window, engine_->ScreenWidth(), engine_->ScreenHeight());
    }

    // Every gesture tries again until the sound runs (cheap once it does).
    void UnlockAudio() { frosting_web_resume_audio(); }

    void UpdateFocus() { engine_->app.SetFocus(!hidden_ && !blurred_); }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        Input& in = self->engine_->input;
        Vec2 p = self->ToScreen(double(e->targetX), double(e->targetY));
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            self->UnlockAudio();
            if (e->button == 0)
                in.PointerDown(kMousePointerId, p.x, p.y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button == 0)
                in.PointerUp(kMousePointerId, p.x, p.y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            in.PointerMove(kMousePointerId, p.x, p.y);
            return EM_FALSE;
        default:
            return EM_FALSE;
        }
    }

    // Touches are handled (default prevented), so the browser sends no mouse copies of them and does not scroll.
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        Input& in = self->engine_->input;
        if (type == EMSCRIPTEN_EVENT_TOUCHEND)
            self->UnlockAudio(); // a touch's end is the gesture browsers accept for sound
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged)
                continue;
            Vec2 p = self->ToScreen(double(t.targetX), double(t.targetY));
            int id = in.FingerPointerId(int64_t(t.identifier), type == EMSCRIPTEN_EVENT_TOUCHSTART);
            if (id < 0)
                continue;
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
                in.PointerDown(id, p.x, p.y);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                in.PointerMove(id, p.x, p.y);
            } else {
                in.PointerUp(id, p.x, p.y);
                in.FingerLifted(int64_t(t.identifier));
            }
        }
        return EM_TRUE;
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        self->UnlockAudio();
        if (!e->repeat)
            self->engine_->input.KeyDown(KeyName(e->key));
        return EM_FALSE; // the page keeps its own keys (reload, developer tools)
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        self->hidden_ = e->hidden != 0;
        self->UpdateFocus();
        return EM_FALSE;
    }

    // The browser may take the GL context away (a driver reset, too many pages drawing); the game plays on
    // unseen, and once the context is back every shader and texture is made again and the next frame redraws.
    static EM_BOOL OnContextLost(int, const void*, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        self->contextLost_ = true;
        Log::Warning("the WebGL context was lost; waiting for the browser to give it back");
        frosting_web_page_event("lost");
        return EM_TRUE; // handled: the browser may restore it
    }

    static EM_BOOL OnContextRestored(int, const void*, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        // the old renderer goes first, letting go of objects of the lost context without touching the new one
        frosting_web_forget_gl_objects();
        self->renderer_.reset();
        frosting_web_clear_gl_error(); // what the deletes of forgotten objects recorded
        self->renderer_ = std::make_unique<Renderer>();
        self->renderer_->UseWorkers(self->engine_->workers);
        self->renderer_->BeginLoad(AssetsDir());
        if (!self->renderer_->Init(AssetsDir())) {
            Log::Error("Cannot start the renderer again after the WebGL context came back");
            return EM_TRUE;
        }
        self->contextLost_ = false;
        Log::Info("the WebGL context is back; the picture is drawn again");
        frosting_web_page_event("restored");
        frosting_web_resume_audio();
        return EM_TRUE;
    }

    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
        auto* self = static_cast<WebBackend*>(user);
        self->blurred_ = type == EMSCRIPTEN_EVENT_BLUR;
        self->UpdateFocus();
        return EM_FALSE;
    }

    void InstallEvents() {
        emscripten_set_mousedown_callback(kCanvas, this, EM_FALSE, &OnMouse);
        emscripten_set_mousemove_callback(kCanvas, this, EM_FALSE, &OnMouse);
        emscripten_set_mouseup_callback(kCanvas, this, EM_FALSE, &OnMouse);
        emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, &OnTouch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, &OnTouch);
        emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, &OnTouch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, &OnTouch);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnKey);
        emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnFocus);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &OnFocus);
        emscripten_set_webglcontextlost_callback(kCanvas, this, EM_FALSE, &OnContextLost);
        emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_FALSE, &OnContextRestored);
        frosting_web_watch_online();
    }

    Engine* engine_ = nullptr;
    AppOptions options_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<Renderer> renderer_ = std::make_unique<Renderer>();
    bool contextLost_ = false;
    double last_ = 0;
    double cssWidth_ = 1, cssHeight_ = 1;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    bool hidden_ = false;
    bool blurred_ = false;
    bool drawn_ = false;
    bool held_ = false; ///< the page is taking a screenshot: no game steps until it resumes the game
    static constexpr int kStartSteps = 2;
    int startStep_ = 0;
};

} // namespace

std::unique_ptr<Backend> MakeWindowBackend() {
    return std::make_unique<WebBackend>();
}

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void frosting_web_resume() {
    if (engine::gBackend)
        engine::gBackend->Resume();
}

// Called from the page's online and offline events.
extern "C" EMSCRIPTEN_KEEPALIVE void frosting_web_set_online(int online) {
    if (engine::gBackend)
        engine::gBackend->SetOnline(online != 0);
}

// The page's hooks: 0 focus, 1 network reachable, 2 every sound held (the app is out of focus), 3 game time in ms,
// 4 and 5 the game screen's width and height in pixels.
extern "C" EMSCRIPTEN_KEEPALIVE int frosting_web_app_state(int which) {
    auto* engine = engine::Engine::TryGet();
    if (!engine)
        return 0;
    switch (which) {
    case 0:
        return int(engine->app.hasFocus);
    case 1:
        return int(engine->app.InternetReachable());
    case 2:
        return int(engine->audio.Suspended());
    case 4:
        return engine->ScreenWidth();
    case 5:
        return engine->ScreenHeight();
    default:
        return int(engine->time.gameTime * 1000.0);
    }
}
extern "C" EMSCRIPTEN_KEEPALIVE int frosting_web_get_int(const char* key, int fallback) {
    auto* engine = engine::Engine::TryGet();
    return engine && engine->prefs ? engine->prefs->GetInt(key, fallback) : fallback;
}
extern "C" EMSCRIPTEN_KEEPALIVE void frosting_web_set_int(const char* key, int value) {
    if (auto* engine = engine::Engine::TryGet(); engine && engine->prefs)
        engine->prefs->SetInt(key, value);
}

#endif // __EMSCRIPTEN__
