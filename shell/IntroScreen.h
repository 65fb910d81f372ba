#pragma once
#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

/// The intro shared by the splash and the loading screen: a doll, a cake and a backdrop slide in to their
/// resting places, the doll rocks, the cake pulses and the bar fills; then the screen moves on.
/// The two screens differ in their ad calls, the cake's pulse and what happens when the bar is full.
template <class Derived> class IntroScreen : public engine::ComponentT<Derived> {
public:
    engine::Handle<engine::GameObject> Doll;         ///< slides in, then rocks
    engine::Handle<engine::GameObject> Cake;         ///< slides in, then pulses
    engine::Handle<engine::GameObject> Back;         ///< backdrop, slides in last
    engine::Handle<engine::GameObject> dollRef;      ///< the doll's resting place
    engine::Handle<engine::GameObject> cakeRef;      ///< the cake's resting place
    engine::Handle<engine::GameObject> backRef;      ///< the backdrop's resting place
    engine::Handle<engine::SoundSource> loadingAnim; ///< jingle played as the doll arrives
    engine::Handle<engine::Image> fill;              ///< progress bar, filled up to 1

    void OnEnable() override {
        // the intro plays once, when the screen's object first becomes active
        if (started_)
            return;
        started_ = true;
        this->StartRoutine(Intro());
    }

protected:
    virtual void BeforeFirstWait() {}
    virtual void BeforeDollRocks() {}
    virtual void BeforeFill() {}
    virtual float CakePulse() const = 0;
    /// Called when the bar is full.
    virtual void Filled() = 0;

private:
    static engine::Vec3 PositionOf(const engine::Handle<engine::GameObject>& h) {
        return h ? h->Position() : engine::Vec3{};
    }

    engine::Routine Intro() {
        using namespace engine;
        BeforeFirstWait();
        co_await Wait(0.5);

        Tweens::Move(Doll.Get(), PositionOf(dollRef), 0.5f);
        co_await Wait(0.5);

        if (loadingAnim)
            loadingAnim->Play();
        Tweens::Rotate(Doll.Get(), {0, 0, 10}, 0.5f);
        co_await Wait(0.5);

        BeforeDollRocks();
        Tweens::Rotate(Doll.Get(), {0, 0, -10}, 0.5f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo);
        Tweens::Move(Cake.Get(), PositionOf(cakeRef), 0.5f);
        co_await Wait(0.5);

        Tweens::Scale(Cake.Get(), CakePulse(), 0.5f).Ease(Ease::Linear).Loops(-1, LoopType::Yoyo);
        Tweens::Move(Back.Get(), PositionOf(backRef), 0.5f);
        co_await Wait(0.6);

        BeforeFill();
        Tweens::Fill(fill.Get(), 1.0f, 3.0f).Delay(0.5f).Ease(Ease::Linear).OnComplete([this] { Filled(); });
        // with no bar to fill the screen still moves on at the same moment
        if (!fill) {
            co_await Wait(3.5);
            Filled();
        }
    }

    bool started_ = false;
};

/// The intro's scene fields, registered alike by both screens.
template <class T> void IntroFields(engine::TypeBuilder<T>& r) {
    r.Field("Doll", &T::Doll)
        .Field("Cake", &T::Cake)
        .Field("Back", &T::Back)
        .Field("dollRef", &T::dollRef)
        .Field("cakeRef", &T::cakeRef)
        .Field("backRef", &T::backRef)
        .Field("loadingAnim", &T::loadingAnim)
        .Field("fill", &T::fill);
}
