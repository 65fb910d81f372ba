#include "kitchen/Scene3GameManager.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

void Scene3GameManager::MixerBringIn(Vec3 pos) {
    StartRoutine(MixerBringInWait(pos));
}

Routine Scene3GameManager::MixerBringInWait(Vec3 pos) {
    co_await Wait(0.3);
    Tweens::Move(mixer.Get(), pos, 0.3f);
    Log::Info("mixer in");
}
