#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/Backend.h"
#include "engine/platform/native/GlSurface.h"
#include "engine/platform/native/NativePieces.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// A GL context (the native backends' shared SDL surface, offscreen) and renderer made on the first screenshot
// only: a headless run that takes no picture never touches GL.
class OffscreenShots {
public:
    bool Shoot(Engine& engine, const std::string& file) { return Ready(engine) && renderer_->Screenshot(engine, file); }
    std::vector<uint8_t> Photo(Engine& engine, const PhotoShot& shot) {
        return Ready(engine) ? renderer_->Photo(engine, shot) : std::vector<uint8_t>{};
    }

private:
    bool Ready(Engine& engine) {
        if (!surface_) {
            renderer_ = std::make_unique<Renderer>();
            renderer_->UseWorkers(engine.workers);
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
        return true;
    }

    std::unique_ptr<GlSurface> surface_; // declared first: the renderer's textures go before the context
    std::unique_ptr<Renderer> renderer_;
};

class HeadlessBackend final : public Backend {
public:
    int Run(Engine& engine, const AppOptions& options) override {
        OffscreenShots shots;
        engine.input.onScreenshot = [&](const std::string& file) { shots.Shoot(engine, file); };
        engine.photos.draw = [&](const PhotoShot& shot) { return shots.Photo(engine, shot); };
        double seconds = options.seconds.value_or(10.0);
        engine.RunFor(seconds);
        int code = engine.app.exitCode;
        if (!options.screenshot.empty() && !shots.Shoot(engine, options.screenshot) && code == 0)
            code = 1;
        engine.input.onScreenshot = nullptr;
        engine.photos.draw = nullptr;
        return code;
    }
};

} // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

// Unattended runs: no sound device (the silent one keeps the same voice states), the network as on desktop, the
// preferences file, and addresses only recorded (app.opened) since no one is there to see a browser.
Platform HeadlessPlatform(const AppOptions& options) {
    Platform platform;
    platform.http = HttpClient::MakePlatformClient();
    platform.workers = MakePlatformWorkers();
    platform.prefs = NativePreferences(options);
    platform.keepPhoto = KeepPhotoInPictures;
    platform.languages = SystemLanguages();
    return platform;
}

} // namespace engine
