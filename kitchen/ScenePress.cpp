/*
 * Registers ScenePress with its bindable press callbacks.
 */
#include "kitchen/ScenePress.h"

#include "engine/scene/ComponentRegistry.h"

namespace {

// Static construction does the registering; nothing here calls it.
engine::Registration<ScenePress> scenePressRegistration([](auto& r) { r.Field("onPress", &ScenePress::onPress); });

} // namespace
