#pragma once
#include "engine/audio/SoundSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchArea.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

/// Small steps the kitchen's stages share.
namespace kitchen {

inline void PlaySound(const engine::Handle<engine::SoundSource>& s) {
    if (s)
        s->Play();
}
inline engine::Vec3 PositionOf(const engine::Handle<engine::GameObject>& h) {
    return h ? h->Position() : engine::Vec3{};
}
/// Switches the touch areas on this object.
inline void SetTouch(engine::GameObject* obj, bool on) {
    if (!obj)
        return;
    for (const auto& c : obj->Components())
        if (auto* area = dynamic_cast<engine::TouchArea*>(c.get()))
            area->SetEnabled(on);
}
/// Switches every touch area on this object and below it.
inline void SetTouchBelow(engine::GameObject* obj, bool on) {
    if (!obj)
        return;
    SetTouch(obj, on);
    for (int i = 0; i < obj->ChildCount(); ++i)
        SetTouchBelow(obj->Child(i), on);
}
/// The object has an enabled touch area.
inline bool HasTouch(const engine::GameObject* obj) {
    return obj && obj->Get<engine::TouchArea>() != nullptr;
}
/// Shows or hides the picture on this object.
inline void ShowPicture(engine::GameObject* obj, bool on) {
    if (auto* s = obj ? obj->Get<engine::SpriteRenderer>() : nullptr)
        s->SetEnabled(on);
}
inline void SetActive(const engine::Handle<engine::GameObject>& h, bool on) {
    if (h)
        h->SetActive(on);
}
/// A locked thing was pressed: its lock wiggles and knocks softly ("not yet"), whether or not a video can be
/// offered, so a press on it is never met by nothing.
inline void LockedAnswer(engine::GameObject* lock) {
    using namespace engine;
    if (!lock)
        return;
    auto* knock = lock->Get<SoundSource>();
    if (!knock) {
        knock = lock->Add<SoundSource>();
        knock->clip = SoundRef{"lock"};
        knock->volume = 0.6f;
    }
    knock->Play();
    Handle<GameObject> h(lock);
    lock->SetLocalEuler({0, 0, -12});
    Tweens::LocalRotate(lock, {0, 0, 12}, 0.07f).Loops(4, LoopType::Yoyo).OnComplete([h] {
        if (h)
            h->SetLocalEuler({0, 0, 0});
    });
}

} // namespace kitchen
