#include "kitchen/ScenePress.h"

#include "engine/scene/ComponentRegistry.h"

// Its scene-file name: fields and operations scenes may set and bind.
namespace {

engine::Registration<ScenePress> scenePressRegistration([](auto& r) { r.Field("onPress", &ScenePress::onPress); });

} // namespace
