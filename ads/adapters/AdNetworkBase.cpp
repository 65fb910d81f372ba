/*
 * Supplies default bodies that adapters may override: a logged impression and a
 * default-constructed state for any format.
 */
#include "ads/adapters/AdNetworkBase.h"

#include "engine/core/Log.h"

namespace OrvaneStudio {

void AdNetworkBase::RecordImpression() {
    engine::Log::Info(std::string("Recording ad impression for ") + TypeName());
}

AdFormatState AdNetworkBase::Inspect(AdFormat) const {
    return {};
}

} // namespace OrvaneStudio
