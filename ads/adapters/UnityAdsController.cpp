#include "ads/adapters/UnityAdsController.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace OrvaneStudio {

namespace {
[[noreturn]] void NotServed(const char* what) {
    throw std::logic_error(std::string("UnityAdsController does not serve ") + what);
}
} // namespace

void UnityAdsController::Init() {
    engine::Log::Info("UnityAdsController Init() Called!");
}

void UnityAdsController::ShowBanner(int32_t) {
    NotServed("banners");
}
void UnityAdsController::ShowBanner(int32_t, BannerAdSize, AdPosition, bool) {
    NotServed("banners");
}
void UnityAdsController::HideBanner(int32_t) {
    NotServed("banners");
}
void UnityAdsController::DestroyBanner(int32_t) {
    NotServed("banners");
}
bool UnityAdsController::IsAppOpenAdLoaded() {
    NotServed("app-open ads");
}
void UnityAdsController::ShowAppOpenAd() {
    NotServed("app-open ads");
}
void UnityAdsController::ShowMREC(AdPosition) {
    NotServed("medium rectangles");
}
void UnityAdsController::HideMREC() {
    NotServed("medium rectangles");
}
void UnityAdsController::DestroyMREC() {
    NotServed("medium rectangles");
}

} // namespace OrvaneStudio
