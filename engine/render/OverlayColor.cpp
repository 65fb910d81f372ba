/*
 * Registers the OverlayColor component and exposes its colour as a field.
 */
#include "engine/render/OverlayColor.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {

Registration<OverlayColor> overlayColorRegistration([](auto& r) { r.Field("color", &OverlayColor::color); });

} // namespace

} // namespace engine
