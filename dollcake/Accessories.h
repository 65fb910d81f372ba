#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"

class CakeManager;

/// How an accessory button dresses the doll.
enum class AccessoryType : int32_t {
    Simple = 0,   ///< placed at once
    Tap = 1,      ///< stamps tapped onto the dress
    Colorful = 2, ///< a colour first, then placed
};

/// A colour of the painting panel: tints the part being painted (and the print and dress part that go with it)
/// and the tool's paint, then brings the tool in. A locked colour (its child 1 shows a lock) asks for a video;
/// the reward unlocks it for this visit and a second press paints with it.
class ButtonsClick : public engine::ComponentT<ButtonsClick> {
public:
    static constexpr const char* kTypeName = "ButtonsClick";

    engine::Handle<CakeManager> cakeManager;

    void AssignColor();
    /// The reward: the lock goes.
    void OnComplete();
    /// Spreads this colour to the group at `index` (see the comment in the source).
    void AssignColorToOverlays(int index);
    /// The colour of this button's image.
    engine::Color ButtonColour() const;

private:
    engine::Routine AssignColorWait();
    bool Locked() const;
    engine::Handle<engine::GameObject> goAd;
};

/// A button of the accessory row (or a colour of the accessory colour panel): places an accessory on the doll,
/// opens the colours first, or starts the stamps. The last accessory placed finishes the doll.
class AccessoryScript : public engine::ComponentT<AccessoryScript> {
public:
    static constexpr const char* kTypeName = "AccessoryScript";

    engine::Handle<CakeManager> cakeManager;
    /// Stamps of a tap accessory each get a colour from tapColors.
    bool InstanAndColor = false;
    std::vector<engine::Color> tapColors;
    AccessoryType accessoryType = AccessoryType::Simple;

    void AccessoryClick();
    void BringAccessoryPanel();
    void AccessoryColorFunc();
    void InstatiateAccessory();
};

/// The stamp spawner on each dress part: while a tap accessory is in play, each tap on this part stamps one
/// decoration and spends one of the manager's taps; with none left it offers more.
class InstantiateOnVisibleArea : public engine::ComponentT<InstantiateOnVisibleArea> {
public:
    static constexpr const char* kTypeName = "InstantiateOnVisibleArea";

    /// Stamp templates; the k-th tap accessory of the row uses entry k.
    std::vector<engine::Handle<engine::GameObject>> objectToInstantiate;
    engine::Handle<CakeManager> cakeManager;
    /// Stamps are placed under it.
    engine::Handle<engine::GameObject> parent;

    void Update() override;
};

/// Places one copy of a template at a random visible point of its own sprite (when it becomes active, and on
/// each Space key).
class InstantiateOn : public engine::ComponentT<InstantiateOn> {
public:
    static constexpr const char* kTypeName = "InstantiateOn";

    /// Draws made before falling back to the middle of the sprite when no opaque point turns up.
    static constexpr int kMostDraws = 64;
    /// Resolution of the grid the picture's visible texels are read into.
    static constexpr int kShapeTexels = 64;

    engine::Handle<engine::GameObject> objectToInstantiate;
    engine::Handle<engine::GameObject> parent;

    void InstantiateObject();
    /// A world point on an opaque texel of the renderer's picture: at most kMostDraws random draws, then the first
    /// visible texel, then the middle; mapped through the renderer's pivot and size.
    engine::Vec3 GetRandomPositionWithinVisibleArea(const engine::SpriteRenderer& renderer);

    void Start() override;
    void Update() override;
};

/// Scale in [0.9, 1.01] and a whole-degree turn for a stamp or a sprinkle.
void StampPose(engine::GameObject& stamp);
