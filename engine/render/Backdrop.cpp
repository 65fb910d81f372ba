#include "engine/render/Backdrop.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {
namespace {
Registration<Backdrop> reg([](auto& r) {
    r.Field("sideways", &Backdrop::sideways)
        .Field("topBand", &Backdrop::topBand)
        .Field("bottomBand", &Backdrop::bottomBand);
});
} // namespace
} // namespace engine
