#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/Backend.h"
#include "engine/render/Renderer.h"

#ifndef __EMSCRIPTEN__
#include "engine/platform/sdl/GlSurface.h"
#endif

namespace engine {

namespace {

// A GL context and renderer made on the first screenshot only: a headless run that takes no picture never
// touches GL.
class OffscreenShots {
public:
    bool Shoot(Engine& engine, const std::string& file) {
#ifdef __EMSCRIPTEN__
        Log::Error("Screenshots need the desktop build");
        return false;
#else
        if (!surface_) {
            renderer_ = std::make_unique<Renderer>();
            renderer_->BeginLoad(AssetsDir()); // the disk work overlaps making the context
            std::string error;
            surface_ = GlSurface::CreateOffscreen(engine.ScreenWidth(), engine.ScreenHeight(), error);
            if (!surface_) {
                Log::Error("Cannot render offscreen: " + error);
                return false;
            }
            if (!renderer_->Init(AssetsDir()))
                return false;
        }
        return renderer_->Screenshot(engine, file);
#endif
    }

private:
#ifndef __EMSCRIPTEN__
    std::unique_ptr<GlSurface> surface_; // declared first: the renderer's textures go before the context
#endif
    std::unique_ptr<Renderer> renderer_;
};

class HeadlessBackend final : public Backend {
public:
    int Run(Engine& engine, const AppOptions& options) override {
        OffscreenShots shots;
        engine.input.onScreenshot = [&](const std::string& file) { shots.Shoot(engine, file); };
        double seconds = options.seconds.value_or(10.0);
        engine.RunFor(seconds);
        int code = 0;
        if (!options.screenshot.empty() && !shots.Shoot(engine, options.screenshot))
            code = 1;
        engine.input.onScreenshot = nullptr;
        return code;
    }
};

} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

} // namespace engine
