#include "ads/adapters/AdNetworkBase.h"

#include "engine/core/Log.h"

namespace OrvaneStudio {

void AdNetworkBase::RecordImpression() {
    engine::Log::Info(std::string("Recording ad impression for ") + TypeName());
}

} // namespace OrvaneStudio
