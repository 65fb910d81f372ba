#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A 2D shape on an object that pointer presses can hit. Switch it with SetEnabled; add or remove it at any time.
/// Shapes are given in the object's local space, so the object's position, rotation and scale carry them along.
class TouchArea : public Component {
public:
    /// Shape centre relative to the object, local units.
    Vec2 offset;

    /// Is the world point inside the shape?
    bool Contains(Vec2 worldPoint) const;
    /// Centre of the shape in the world.
    Vec2 WorldCenter() const;

    /// Joins the ray cast.
    void OnEnable() override;
    /// Leaves the ray cast.
    void OnDisable() override;

protected:
    /// The containment test in the object's local space.
    virtual bool ContainsLocal(Vec2 localPoint) const = 0;
};

/// An axis-aligned box in local space.
class BoxArea final : public TouchArea {
public:
    static constexpr const char* kTypeName = "BoxArea";
    /// Full width and height, local units.
    Vec2 size{1, 1};

    /// A copy for a cloned object.
    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<BoxArea>(*this); }
    /// The registered type name.
    const char* TypeName() const override { return kTypeName; }

protected:
    bool ContainsLocal(Vec2 p) const override;
};

/// A circle in local space (an ellipse when the object is scaled unevenly).
class CircleArea final : public TouchArea {
public:
    static constexpr const char* kTypeName = "CircleArea";
    /// Radius, local units.
    float radius = 0.5f;

    /// A copy for a cloned object.
    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<CircleArea>(*this); }
    /// The registered type name.
    const char* TypeName() const override { return kTypeName; }

protected:
    bool ContainsLocal(Vec2 p) const override;
};

/// A simple polygon (convex or not) in local space, points in order around it.
class PolygonArea final : public TouchArea {
public:
    static constexpr const char* kTypeName = "PolygonArea";
    /// Corners relative to `offset`, local units.
    std::vector<Vec2> points;

    /// A copy for a cloned object.
    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<PolygonArea>(*this); }
    /// The registered type name.
    const char* TypeName() const override { return kTypeName; }

protected:
    bool ContainsLocal(Vec2 p) const override;
};

/// Object pointer events. A component that also derives from this receives them when the primary pointer presses
/// the topmost touch area of its object; every enabled handler on that object gets each call.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The press landed on this object's touch area.
    virtual void OnPointerDown() {}
    /// Every frame while that press is held, from the frame after the press (the pointer may be anywhere).
    virtual void OnPointerDrag() {}
    /// The press ended (wherever the pointer is now).
    virtual void OnPointerUp() {}
};

} // namespace engine
