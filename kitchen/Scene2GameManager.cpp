#include "kitchen/Scene2GameManager.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "kitchen/CakeMakingScript.h"

using namespace engine;

GameObject* Item::Object() const {
    return item ? item.Get() : &gameObject();
}

Item* Scene2GameManager::ItemAt(int i) const {
    if (i < 0 || i >= int(itemClass.size()))
        return nullptr;
    return itemClass[size_t(i)].Get();
}

Vec3 Scene2GameManager::BringInPosition(int i) const {
    if (Item* it = ItemAt(i))
        return it->itemToBringIn;
    return gameObject().Position();
}

void Scene2GameManager::Starting(Vec3 pos, Vec3 pos2) {
    StartRoutine(StartingWait(pos, pos2));
}

Routine Scene2GameManager::StartingWait(Vec3 pos, Vec3 pos2) {
    Log::Info(std::to_string(counter));
    co_await Wait(0.3);
    if (Item* it = ItemAt(counter))
        Tweens::Move(it->Object(), pos, 0.3f);
    co_await Wait(0.3);
    ++counter;
    if (Item* it = ItemAt(counter))
        Tweens::Move(it->Object(), pos2, 0.3f);
    co_await Wait(0.3);
}
