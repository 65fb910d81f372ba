/*
 * Four small scene components, each driven by the engine's callbacks and by the operations
 * registered at the end. One steps a sprite through pictures in a routine, one moves its object to
 * a touch and bursts the particle effects there, and one keeps a grayscale material on a sprite or
 * image. The last fills the pictures of a mini-game level from a list. They share no state, and a
 * missing renderer, camera or picture leads to a skipped step.
 */
#include "shell/SmallEffects.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"

using namespace engine;

// --- pictures in turn ------------------------------------------------------------------------------------------

void BlinkAnimation::OnEnable() {
    // Only the first enable starts the pictures; switching the object off and on again does not
    // add a second run.
    if (started_)
        return;
    started_ = true;
    statCardAnimation();
}

// Leaves started_ alone, so a call from a scene control adds a run even when OnEnable has already
// started one.
void BlinkAnimation::statCardAnimation() {
    StartRoutine(Pictures());
}

// The wait comes before the picture: with three pictures and a time of 0.5 the sprite changes at
// 0.5, 1.0 and 1.5 seconds, and until then it keeps the look it had. An empty list ends the
// routine, also between two rounds of a loop.
Routine BlinkAnimation::Pictures() {
    do {
        if (animArray.empty())
            co_return;
        for (size_t i = 0; i < animArray.size(); ++i) {
            // a time of 0 still leaves each picture up for a frame
            if (time > 0)
                co_await Wait(time);
            else
                co_await NextFrame();
            // The list can shrink during the wait, so the index is checked again before it is
            // used.
            if (i >= animArray.size())
                break;
            if (auto* sprite = gameObject().Get<SpriteRenderer>())
                sprite->sprite = animArray[i];
        }
    } while (loop);
}

// --- sparkles where the child touches -------------------------------------------------------------------------

void ParticlePlayOnTocuh::Update() {
    const Input& in = engine::Engine::Get().input;
    if (!in.PrimaryDown() || in.IsPointerOverInterface())
        return;
    Camera* cam = Camera::Main();
    if (!cam)
        return;
    Vec3 at = in.PointerWorldPoint();
    float bottom = cam->ViewRect().bottom;
    // With the view's bottom at -5 and a strip of 2.2, touches below -2.8 are ignored.
    if (at.y < bottom + adStripHeight)
        return;
    at.z = 0;
    gameObject().SetPosition(at);
    // One object may carry several effects; all the enabled ones play together.
    for (const auto& c : gameObject().Components())
        if (auto* fx = dynamic_cast<ParticleEffect*>(c.get()); fx && fx->enabled())
            fx->Play();
}

// --- grayscale -------------------------------------------------------------------------------------------------

void GrayscaleEffect::CacheImage() {
    if (!CanvasImage)
        CanvasImage = gameObject().Get<Image>();
}

// A sprite renderer wins over an image, and a null material is passed on as it is.
void GrayscaleEffect::Apply(const MaterialRef& m) {
    if (auto* sprite = gameObject().Get<SpriteRenderer>())
        sprite->sharedMaterial = m;
    else if (Image* image = CanvasImage.Get())
        image->material = m;
}

void GrayscaleEffect::Awake() {
    CacheImage();
}

void GrayscaleEffect::Start() {
    ShaderChange = 0;
}

void GrayscaleEffect::OnEnable() {
    CacheImage();
    MaterialRef used;
    if (!ForceMaterial) {
        tempMaterial = MakeMaterial(shader);
        used = tempMaterial;
    } else {
        // an unknown shader name leaves the forced material as it was
        if (ShaderExists(shader))
            ForceMaterial->shader = shader;
        used = ForceMaterial;
    }
    if (used)
        used->hidden = false;
    Apply(used);
}

void GrayscaleEffect::Update() {
    CallUpdate();
}

// ShaderChange remembers which material is on. Setting ForceMaterial while it is 0 drops the
// private material and applies the forced one; clearing ForceMaterial while it is 1 makes a new
// private one. In between, a frame changes nothing.
void GrayscaleEffect::CallUpdate() {
    CacheImage();
    if (ShaderChange == 0 && ForceMaterial) {
        ShaderChange = 1;
        tempMaterial.reset();
        Apply(ForceMaterial);
        ForceMaterial->hidden = false;
        if (ShaderExists(shader))
            ForceMaterial->shader = shader;
    }
    if (!ForceMaterial && ShaderChange == 1) {
        tempMaterial = MakeMaterial(shader);
        if (tempMaterial)
            tempMaterial->hidden = false;
        Apply(tempMaterial);
        ShaderChange = 0;
    }
}

void GrayscaleEffect::OnDisable() {
    CacheImage();
    if (gameObject().ActiveSelf())
        if (Image* image = CanvasImage.Get())
            image->material = nullptr;
}

// --- mini-game placeholder ---------------------------------------------------------------------------------------

void MiniGameManager::CheckResult() {
    Log::Info("result ");
}

void MiniGameManager::LevelSetter() {
    GameObject* first = Levels.empty() ? nullptr : Levels[0].Get();
    if (!first)
        return;
    for (int i = 0; i < first->ChildCount(); ++i) {
        Log::Info("index is  " + std::to_string(index));
        GameObject* entry = first->Child(i);
        GameObject* picture = entry ? entry->Child(0) : nullptr;
        Image* image = picture ? picture->Get<Image>() : nullptr;
        // The range is tested on the signed index, because a negative one cast to size_t would
        // become huge.
        if (!image || index < 0 || index >= int(Level1.size())) {
            Log::Warning("mini-game level " + std::to_string(index) + " has no picture for entry " + std::to_string(i));
            continue;
        }
        image->sprite = Level1[size_t(index)];
    }
}

namespace {
Registration<BlinkAnimation> blink([](auto& r) {
    r.Field("animArray", &BlinkAnimation::animArray)
        .Field("time", &BlinkAnimation::time)
        .Field("loop", &BlinkAnimation::loop);
    r.Op("statCardAnimation", &BlinkAnimation::statCardAnimation);
});
Registration<ParticlePlayOnTocuh> touchParticles([](auto& r) {
    r.Field("adStripHeight", &ParticlePlayOnTocuh::adStripHeight);
});
Registration<GrayscaleEffect> grayscale([](auto& r) {
    r.Field("shader", &GrayscaleEffect::shader);
    r.Op("CallUpdate", &GrayscaleEffect::CallUpdate);
});
Registration<MiniGameManager> miniGame([](auto& r) {
    r.Field("Levels", &MiniGameManager::Levels)
        .Field("Level1", &MiniGameManager::Level1)
        .Field("Level2", &MiniGameManager::Level2)
        .Field("Level3", &MiniGameManager::Level3);
    r.Op("CheckResult", &MiniGameManager::CheckResult).Op("LevelSetter", &MiniGameManager::LevelSetter);
});
} // namespace
