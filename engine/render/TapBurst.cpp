#include "engine/render/TapBurst.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void TapBurst::Update() {
    const Input& in = engine().input;
    if (!inputEnabled || !in.PrimaryDown() || in.IsPointerOverInterface())
        return;
    // Effects are born at their object's position: move there first, keeping our depth.
    Vec3 at = in.PointerWorldPoint();
    at.z = gameObject().Position().z;
    gameObject().SetPosition(at);
    // Every effect on the object goes off together (sparkles and soft puffs make one burst).
    for (const auto& c : gameObject().Components())
        if (auto* fx = dynamic_cast<ParticleEffect*>(c.get()); fx && fx->enabled())
            fx->Play();
}

namespace {
Registration<TapBurst> tapBurst([](auto& r) { r.Field("inputEnabled", &TapBurst::inputEnabled); });
} // namespace

} // namespace engine
