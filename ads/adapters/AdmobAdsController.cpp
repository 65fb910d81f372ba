#include "ads/adapters/AdmobAdsController.h"

#include "engine/core/Log.h"

namespace OrvaneStudio {

void AdmobAdsController::Init() {
    engine::Log::Info("AdmobAdsController Init() Called!");
}

} // namespace OrvaneStudio
