#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;
class GameObject;
class TouchArea;
class Camera;

/// Pointer id of the mouse; every other id is a finger.
constexpr int kMousePointerId = 0;

/// Where a finger is in its life, as seen in one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen in this frame. Positions in pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

/// Pointer and keys, 2D touch areas and the object pointer events.
///
/// Two sides, two screen conventions:
/// - the backend (and the input script) injects events in pixels with the origin top-left and y down, as windows
///   report them; they are queued and applied at the next BeginFrame.
/// - the game reads positions in pixels with the origin bottom-left and y up, so that "up" on screen is "up" in
///   the world (Camera converts these).
///
/// Dispatch (after Start calls, before Update) first runs the interface hooks, then delivers object pointer
/// events for the primary pointer: press on the topmost touch area under it (unless an interface element is
/// there), a drag step every frame while that press is held, and release.
class Input {
public:
    // --- backend side -------------------------------------------------------

    /// A mouse button (id 0) or a finger went down at (x, y), top-left origin.
    void PointerDown(int id, float x, float y);
    /// The mouse (id 0, held or not) or a finger moved to (x, y), top-left origin.
    void PointerMove(int id, float x, float y);
    /// A mouse button (id 0) or a finger went up at (x, y), top-left origin.
    void PointerUp(int id, float x, float y);
    /// A key was pressed; names are compared without regard to case ("escape", "space", "a").
    void KeyDown(std::string name);
    /// Drops every held pointer (focus lost, scene reset in tests): a held press ends without a release event.
    void CancelAll();
    /// The pointer id of a platform's finger (SDL's finger id, a browser touch's identifier): a finger that
    /// lands (`landing`) takes the smallest free id from 1 up (0 is the mouse) and keeps it until FingerLifted;
    /// -1 for a finger never seen landing.
    int FingerPointerId(int64_t platformFinger, bool landing);
    /// The finger left the screen: its pointer id is free again.
    void FingerLifted(int64_t platformFinger);

    /// Takes this frame's events from the queue (after `feed` had its turn).
    void BeginFrame(Engine& engine);
    /// A source of synthetic events (the input script), run at the start of BeginFrame so what it injects
    /// counts in the same frame.
    std::function<void(Engine&)> feed;
    /// Writes a picture of the screen to a file: installed by a backend that draws (headless on demand, the window,
    /// the page) for the time it runs; the scripts' `screenshot` lines call it and do nothing without it (tests).
    std::function<void(const std::string& file)> onScreenshot;
    /// Sends press, drag and release to touch areas after the interface had its turn.
    void Dispatch(Engine& engine);

    // --- game side: primary pointer (mouse button, or the first finger) -----

    /// The primary pointer went down in this frame.
    bool PrimaryDown() const { return primaryDown_; }
    /// The primary pointer is down now.
    bool PrimaryHeld() const { return primaryHeld_; }
    /// The primary pointer went up in this frame.
    bool PrimaryUp() const { return primaryUp_; }
    /// Screen position of the primary pointer, pixels, bottom-left origin (the last known when none is down).
    Vec2 PointerPosition() const { return primaryPosition_; }
    /// The primary pointer converted to the world by the main camera, on the plane the camera's depth rule gives.
    Vec3 PointerWorldPoint() const;

    // --- game side: fingers and keys ----------------------------------------

    /// Fingers seen this frame (the mouse is not one). With multi-touch off only the first finger is listed.
    int TouchCount() const { return int(touches_.size()); }
    /// One of this frame's fingers, 0 to TouchCount() - 1, in the order they landed.
    const Touch& GetTouch(int index) const { return touches_[size_t(index)]; }
    /// This frame's fingers, in the order they landed.
    const std::vector<Touch>& Touches() const { return touches_; }
    /// Off: only the first finger counts; fingers that land while it is down are ignored until they lift.
    bool multiTouchEnabled = true;
    /// The key was pressed in this frame.
    bool KeyPressed(std::string_view name) const;

    // --- interface ----------------------------------------------------------

    /// Set by the engine for the ad layer: an ad takes a press at this screen point (bottom-left origin) before
    /// the game sees any of it; the pointer's moves are dropped and its lift goes to adRelease.
    std::function<bool(Vec2 screenPoint)> adPress;
    std::function<void(Vec2 screenPoint)> adRelease;

    /// Set by the interface layer: is an interface element under this screen point (bottom-left origin)?
    std::function<bool(Vec2 screenPoint)> interfaceRaycast;
    /// Set by the interface layer: its own pointer handling, run at the start of Dispatch.
    std::function<void(Engine&)> interfaceDispatch;
    /// An interface element is under the primary pointer (finger 0 on touch screens, else the mouse).
    bool IsPointerOverInterface() const;

    // --- touch areas --------------------------------------------------------

    /// Enabled touch areas on active objects under a world point, topmost first. Topmost: higher sorting order
    /// (of the object's sprite renderer, 0 without one), then smaller z (nearer the camera, which looks along +z), then
    /// later in tree order (drawn later). The vector is reused between calls.
    const std::vector<TouchArea*>& RaycastAll(Vec2 worldPoint);
    /// The topmost touch area under a world point, or null.
    TouchArea* Raycast(Vec2 worldPoint);
    /// The object that holds the current object press, or null.
    GameObject* PressedObject() const;

    // --- registries (touch areas and cameras add themselves) ----------------

    /// Called by a touch area when it becomes enabled and active.
    void AddArea(TouchArea* area);
    /// Called by a touch area when it is disabled, deactivated or removed.
    void RemoveArea(TouchArea* area);
    /// Called by a camera when it becomes enabled and active.
    void AddCamera(Camera* camera);
    /// Called by a camera when it is disabled, deactivated or removed.
    void RemoveCamera(Camera* camera);
    /// The main camera: the first enabled camera marked main, or null.
    Camera* MainCamera() const;

private:
    struct Queued {
        enum Kind : uint8_t { Down, Move, Up, Key } kind;
        int id;
        float x, y;
        std::string key;
    };
    struct Pointer {
        int id = 0;
        Vec2 position;
        Vec2 delta;
        bool held = false;
        bool wentDown = false;
        bool wentUp = false;
        bool moved = false;
        bool ignored = false; ///< a finger that landed while multi-touch was off and another was down
    };

    Pointer* FindPointer(int id);
    void UpdatePrimary();
    void ApplyEvent(const Queued& ev, float screenHeight);

    std::vector<Queued> queue_;
    std::vector<Pointer> pointers_;
    std::vector<int> adPointers_;                    ///< pointers whose press an ad took
    std::vector<std::pair<int64_t, int>> fingerIds_; ///< platform finger -> pointer id, while it is down
    std::vector<Touch> touches_;
    std::vector<std::string> keys_;
    std::vector<TouchArea*> areas_;
    std::vector<TouchArea*> hits_;
    std::vector<Camera*> cameras_;
    Vec2 primaryPosition_;
    int primaryId_ = -1;
    bool primaryDown_ = false;
    bool primaryHeld_ = false;
    bool primaryUp_ = false;
    SlotId pressedObject_{};
    bool pressActive_ = false;
};

} // namespace engine
