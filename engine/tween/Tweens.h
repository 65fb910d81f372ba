#pragma once
#include <concepts>
#include <string_view>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace engine {

/// How a value type is spread over a tween's channels.
template <class T> struct TweenValue;
template <> struct TweenValue<float> {
    static constexpr int kChannels = 1;
    static void Pack(float v, float* o) { o[0] = v; }
    static float Unpack(const float* i) { return i[0]; }
};
template <> struct TweenValue<Vec2> {
    static constexpr int kChannels = 2;
    static void Pack(Vec2 v, float* o) { o[0] = v.x, o[1] = v.y; }
    static Vec2 Unpack(const float* i) { return {i[0], i[1]}; }
};
template <> struct TweenValue<Vec3> {
    static constexpr int kChannels = 3;
    static void Pack(Vec3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
    static Vec3 Unpack(const float* i) { return {i[0], i[1], i[2]}; }
};
template <> struct TweenValue<Color> {
    static constexpr int kChannels = 4;
    static void Pack(Color v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
    static Color Unpack(const float* i) { return {i[0], i[1], i[2], i[3]}; }
};

/// Tween helpers named the way step lists read: `Tweens::MoveX(door, x - 6.4f, 0.3f).Ease(Ease::Linear)`.
/// Each starts a tween of the engine's TweenManager, bound to its target (it dies with it); a null target gives
/// an inert Tween.
namespace Tweens {

/// The engine's tween manager.
inline TweenManager& Manager() {
    return Engine::Get().tweens;
}

namespace detail {
inline Tween Transform(GameObject* obj, TweenProperty p, uint8_t axes, Vec3 to, float d) {
    if (!obj)
        return {};
    float v[3] = {to.x, to.y, to.z};
    return Manager().Create(obj->Id(), p, axes, v, d);
}
} // namespace detail

/// World position to `to`.
inline Tween Move(GameObject* obj, Vec3 to, float d) {
    return detail::Transform(obj, TweenProperty::Position, kAxesAll, to, d);
}
/// World x only.
inline Tween MoveX(GameObject* obj, float x, float d) {
    return detail::Transform(obj, TweenProperty::Position, kAxisX, {x, 0}, d);
}
/// World y only.
inline Tween MoveY(GameObject* obj, float y, float d) {
    return detail::Transform(obj, TweenProperty::Position, kAxisY, {0, y}, d);
}
/// Local position to `to`.
inline Tween LocalMove(GameObject* obj, Vec3 to, float d) {
    return detail::Transform(obj, TweenProperty::LocalPosition, kAxesAll, to, d);
}
/// Local x only.
inline Tween LocalMoveX(GameObject* obj, float x, float d) {
    return detail::Transform(obj, TweenProperty::LocalPosition, kAxisX, {x, 0}, d);
}
/// Local y only.
inline Tween LocalMoveY(GameObject* obj, float y, float d) {
    return detail::Transform(obj, TweenProperty::LocalPosition, kAxisY, {0, y}, d);
}
/// World rotation to these Euler angles in degrees (each angle interpolated as a number: -10 to 10 swings through 0).
inline Tween Rotate(GameObject* obj, Vec3 euler, float d) {
    return detail::Transform(obj, TweenProperty::Rotation, kAxesAll, euler, d);
}
/// Local rotation to these Euler angles in degrees.
inline Tween LocalRotate(GameObject* obj, Vec3 euler, float d) {
    return detail::Transform(obj, TweenProperty::LocalRotation, kAxesAll, euler, d);
}
/// Uniform local scale to s on every axis.
inline Tween Scale(GameObject* obj, float s, float d) {
    return detail::Transform(obj, TweenProperty::Scale, kAxesAll, {s, s, s}, d);
}
/// Local scale to these per-axis factors.
inline Tween ScaleXYZ(GameObject* obj, Vec3 s, float d) {
    return detail::Transform(obj, TweenProperty::Scale, kAxesAll, s, d);
}

/// A float owned by `owner` (it must live as long as the object), to `to`.
inline Tween Float(GameObject* owner, float* value, float to, float d) {
    if (!owner || !value)
        return {};
    return Manager().CreateCustom(
        owner->Id(), {}, 1, [value](void*, float* out) { out[0] = *value; },
        [value](void*, const float* in) { *value = in[0]; }, &to, d);
}

/// A float read by get() and written by set(v), bound to `owner`'s life.
template <class Get, class Set>
requires std::invocable<Get> && std::invocable<Set, float> Tween Float(GameObject* owner, Get get, Set set, float to,
                                                                       float d) {
    if (!owner)
        return {};
    return Manager().CreateCustom(
        owner->Id(), {}, 1, [get](void*, float* out) { out[0] = float(get()); },
        [set](void*, const float* in) { set(in[0]); }, &to, d);
}

namespace detail {
// an accessor of a component property may take the component or nothing
template <class C, class Get> decltype(auto) CallGet(Get& get, C& c) {
    if constexpr (std::invocable<Get&, C&>)
        return get(c);
    else
        return get();
}
template <class C, class Set, class T> void CallSet(Set& set, C& c, T v) {
    if constexpr (std::invocable<Set&, C&, T>)
        set(c, v);
    else
        set(v);
}
} // namespace detail

/// A value (float, Vec2, Vec3 or Color) of a component: get(C&) or get() reads it, set(C&, T) or set(T) writes
/// it. The tween dies with the component. This is how sprites, images and scroll views plug their properties in.
template <class T, class C, class Get, class Set>
requires std::derived_from<C, Component> &&
    (std::invocable<Get, C&> || std::invocable<Get>)&&(std::invocable<Set, C&, T> || std::invocable<Set, T>)Tween
    Value(C* component, Get get, Set set, T to, float d) {
    if (!component)
        return {};
    using V = TweenValue<T>;
    float v[4];
    V::Pack(to, v);
    return Manager().CreateCustom(
        component->gameObject().Id(), component->Id(), V::kChannels,
        [get](void* c, float* out) mutable {
            V::Pack(T(detail::CallGet(get, *static_cast<C*>(static_cast<Component*>(c)))), out);
        },
        [set](void* c, const float* in) mutable {
            detail::CallSet(set, *static_cast<C*>(static_cast<Component*>(c)), V::Unpack(in));
        },
        v, d);
}

/// A float of a component (see Value).
template <class C, class Get, class Set>
requires std::derived_from<C, Component> &&
    (std::invocable<Get, C&> || std::invocable<Get>)&&(std::invocable<Set, C&, float> ||
                                                       std::invocable<Set, float>)Tween
    Float(C* component, Get get, Set set, float to, float d) {
    return Value<float>(component, std::move(get), std::move(set), to, d);
}

/// A float field of a component (`Tweens::Float(this, &fill, 1, 3)`): the tween dies with the component.
template <class C>
requires std::derived_from<C, Component> Tween Float(C* component, float* value, float to, float d) {
    if (!value)
        return {};
    return Value<float>(
        component, [value] { return *value; }, [value](float v) { *value = v; }, to, d);
}

// --- sprites, images, scroll views ----------------------------------------------------------------------------
// These take any component that spells the property as below, so the drawing and interface classes need not be
// known here. Colour: a public `color` field. Fill: FillAmount()/SetFillAmount(float), else a `fillAmount` field.
// Scroll: Horizontal/VerticalNormalizedPosition() with their setters, else NormalizedPosition()/
// SetNormalizedPosition(Vec2), else a `normalizedPosition` field (Vec2, x horizontal, y vertical).

template <class C>
concept Tintable = std::derived_from<C, Component> && requires(C& c) {
    { c.color } -> std::convertible_to<Color>;
};
template <class C>
concept FillableByCall = std::derived_from<C, Component> && requires(C& c, float v) {
    { c.FillAmount() } -> std::convertible_to<float>;
    c.SetFillAmount(v);
};
template <class C>
concept Fillable = FillableByCall<C> ||(std::derived_from<C, Component>&& requires(C& c) {
    { c.fillAmount } -> std::convertible_to<float>;
});
template <class C>
concept ScrollableByAxis = std::derived_from<C, Component> && requires(C& c, float v) {
    { c.HorizontalNormalizedPosition() } -> std::convertible_to<float>;
    { c.VerticalNormalizedPosition() } -> std::convertible_to<float>;
    c.SetHorizontalNormalizedPosition(v);
    c.SetVerticalNormalizedPosition(v);
};
template <class C>
concept ScrollableByVector = std::derived_from<C, Component> && requires(C& c, Vec2 v) {
    { c.NormalizedPosition() } -> std::convertible_to<Vec2>;
    c.SetNormalizedPosition(v);
};
template <class C>
concept ScrollableByField = std::derived_from<C, Component> && requires(C& c) {
    { c.normalizedPosition } -> std::convertible_to<Vec2>;
};
template <class C>
concept Scrollable = ScrollableByAxis<C> || ScrollableByVector<C> || ScrollableByField<C>;

namespace detail {
template <class C> float FillGet(C& c) {
    if constexpr (FillableByCall<C>)
        return c.FillAmount();
    else
        return c.fillAmount;
}
template <class C> void FillSet(C& c, float v) {
    if constexpr (FillableByCall<C>)
        c.SetFillAmount(v);
    else
        c.fillAmount = v;
}
template <class C> float ScrollGet(C& c, int axis) {
    if constexpr (ScrollableByAxis<C>)
        return axis == 0 ? c.HorizontalNormalizedPosition() : c.VerticalNormalizedPosition();
    else if constexpr (ScrollableByVector<C>)
        return axis == 0 ? c.NormalizedPosition().x : c.NormalizedPosition().y;
    else
        return axis == 0 ? c.normalizedPosition.x : c.normalizedPosition.y;
}
template <class C> void ScrollSet(C& c, int axis, float v) {
    if constexpr (ScrollableByAxis<C>) {
        if (axis == 0)
            c.SetHorizontalNormalizedPosition(v);
        else
            c.SetVerticalNormalizedPosition(v);
    } else if constexpr (ScrollableByVector<C>) {
        Vec2 p = c.NormalizedPosition();
        (axis == 0 ? p.x : p.y) = v;
        c.SetNormalizedPosition(p);
    } else {
        (axis == 0 ? c.normalizedPosition.x : c.normalizedPosition.y) = v;
    }
}
} // namespace detail

/// Sprite or image colour to `to` (all four channels).
template <Tintable C> Tween ColorTo(C* c, Color to, float d) {
    return Value<Color>(
        c, [](C& s) { return Color(s.color); }, [](C& s, Color v) { s.color = v; }, to, d);
}
/// Sprite or image opacity (colour alpha) to `alpha`.
template <Tintable C> Tween Fade(C* c, float alpha, float d) {
    return Value<float>(
        c, [](C& s) { return s.color.a; }, [](C& s, float v) { s.color.a = v; }, alpha, d);
}
/// Interface image fill amount to `amount` (0 to 1).
template <Fillable C> Tween Fill(C* c, float amount, float d) {
    return Value<float>(
        c, [](C& s) { return detail::FillGet(s); }, [](C& s, float v) { detail::FillSet(s, v); }, amount, d);
}
/// Scroll view normalized position (0 at the first item, 1 at the last) to `to`: x horizontal, y vertical.
template <Scrollable C> Tween Scroll(C* c, Vec2 to, float d) {
    return Value<Vec2>(
        c,
        [](C& s) {
            return Vec2{detail::ScrollGet(s, 0), detail::ScrollGet(s, 1)};
        },
        [](C& s, Vec2 v) { detail::ScrollSet(s, 0, v.x), detail::ScrollSet(s, 1, v.y); }, to, d);
}
/// Vertical normalized scroll position only.
template <Scrollable C> Tween ScrollVertical(C* c, float to, float d) {
    return Value<float>(
        c, [](C& s) { return detail::ScrollGet(s, 1); }, [](C& s, float v) { detail::ScrollSet(s, 1, v); }, to, d);
}

// --- groups ---------------------------------------------------------------------------------------------------

/// A new, empty sequence: Append tweens to play them one after another.
inline TweenSequence Sequence() {
    return TweenSequence(&Manager());
}
/// A pause of this many seconds (for sequences).
inline Tween Interval(float seconds) {
    return Manager().CreateInterval(seconds);
}
/// Resumes every tween with this id.
inline void Play(std::string_view id) {
    Manager().Play(id);
}
/// Pauses every tween with this id.
inline void Pause(std::string_view id) {
    Manager().Pause(id);
}
/// Kills every tween with this id.
inline void Kill(std::string_view id) {
    Manager().Kill(id);
}
/// Kills every tween of this object (components' tweens included).
inline void Kill(GameObject* obj) {
    if (obj)
        Manager().KillTarget(obj->Id());
}

} // namespace Tweens
} // namespace engine
