#include "kitchen/Scene6GameManager.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

void Scene6GameManager::BringIn() {
    engine::Log::Info("layer cake brought in");
}

namespace {
engine::Registration<Scene6GameManager> scene6([](auto& r) { r.Op("BringIn", &Scene6GameManager::BringIn); });
} // namespace
