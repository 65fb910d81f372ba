/*
 * Draws a photo offscreen, encodes it as PNG and hands it to the platform's keep service, with a
 * shutter sound and a fading flash. Take runs the whole chain and stops with a warning if Picture
 * returns nothing; it also sets flashLeft_, which Update counts down frame by frame.
 */
#include "shell/CakePhoto.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Photo.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "shell/ParentalGate.h"

using namespace engine;

namespace {

constexpr int kPhotoWidth = 1080;
constexpr int kPhotoHeight = 1920;
constexpr float kFlashSeconds = 0.35f;
constexpr const char* kShutterSound = "shutter";

void Keep(const std::string& png) {
    Engine& e = Engine::Get();
    if (!e.photos.keep) {
        Log::Warning("cake photo: this platform keeps no pictures");
        return;
    }
    std::string where = e.photos.keep(CakePhoto::kName, png);
    if (!where.empty())
        Log::Info("cake photo kept: " + where);
}

} // namespace

std::string CakePhoto::Picture() const {
    Engine& e = Engine::Get();
    if (!e.photos.draw)
        return {};
    PhotoShot shot;
    shot.width = kPhotoWidth;
    shot.height = kPhotoHeight;
    Camera* cam = Camera::Main();
    shot.center = cam ? cam->gameObject().Position().xy() : Vec2{0, 0};
    // With the default 12.6 the photo spans 25.2 world units in height and, at 1080 by 1920, about
    // 14.2 in width.
    shot.orthographicSize = orthographicSize;
    std::vector<uint8_t> rgba = e.photos.draw(shot);
    return rgba.empty() ? std::string() : EncodePng(kPhotoWidth, kPhotoHeight, rgba);
}

void CakePhoto::Take() {
    Engine& e = Engine::Get();
    std::string png = Picture();
    if (png.empty()) {
        Log::Warning("cake photo: nothing draws here, no picture taken");
        return;
    }
    e.audio.PlayOneShot(kShutterSound);
    flashLeft_ = kFlashSeconds;
    // Shared ownership keeps the PNG bytes alive until the gate runs the callback, and copying the
    // callback does not copy the picture.
    if (e.photos.keepingLeavesTheGame)
        ParentalGate::Then([shared = std::make_shared<std::string>(std::move(png))] { Keep(*shared); });
    else
        Keep(png);
}

void CakePhoto::Start() {
    if (flash)
        flash->SetActive(false);
}

void CakePhoto::Update() {
    if (follow)
        gameObject().SetLocalScale(follow->LocalScale());
    if (!flash)
        return;
    // The frame that uses up the time still draws the flash at alpha 0; the next one switches it
    // off here.
    if (flashLeft_ <= 0) {
        if (flash->ActiveSelf())
            flash->SetActive(false);
        return;
    }
    // Unscaled time lets the flash fade even when the game's time scale is 0. With 0.175 seconds
    // left, alpha is 0.5.
    flashLeft_ -= Engine::Get().time.unscaledDelta;
    flash->SetActive(true);
    if (auto* image = flash->Get<Image>())
        image->color.a = std::clamp(flashLeft_ / kFlashSeconds, 0.0f, 1.0f);
}

namespace {

engine::Registration<CakePhoto> cakePhotoRegistration([](auto& r) {
    r.Field("follow", &CakePhoto::follow)
        .Field("flash", &CakePhoto::flash)
        .Field("orthographicSize", &CakePhoto::orthographicSize);
    r.Op("Take", &CakePhoto::Take);
});

} // namespace
