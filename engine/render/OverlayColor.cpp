#include "engine/render/OverlayColor.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Its scene-file name: fields and operations scenes may set and bind.
namespace {

Registration<OverlayColor> overlayColorRegistration([](auto& r) { r.Field("color", &OverlayColor::color); });

} // namespace

} // namespace engine
