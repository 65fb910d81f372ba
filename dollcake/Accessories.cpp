/*
 * Turns presses and taps into colour, accessories and stamps on a doll, with CakeManager holding
 * the progress these components share. A paint colour goes onto the current surface and its
 * partners, and then the tool comes in. An accessory button records its index in indexOfButton,
 * then places a copy, waits for a colour or starts the stamps; the template lookup reads that
 * index later. Stamping picks its template by tapObjectcount and spends totalTaps. A colour takes
 * effect after the manager's matching Take call has succeeded. One further component needs no
 * manager and drops copies on visible texels of its own sprite.
 */
#include "dollcake/Accessories.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/OrvaneAds.h"
#include "dollcake/CakeManager.h"
#include "dollcake/VisibleArea.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchArea.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "shared/PlayHelpers.h"

// C++ wants a specialisation declared before the first use that would instantiate the general
// template, so this stands ahead of the registrations at the end. A new AccessoryType value needs
// its entry here to have a name.
template <> struct engine::EnumNames<AccessoryType> {
    static constexpr engine::EnumName<AccessoryType> kNames[] = {
        {AccessoryType::Simple, "Simple"}, {AccessoryType::Tap, "Tap"}, {AccessoryType::Colorful, "Colorful"}};
};

using namespace engine;
using OrvaneStudio::OrvaneAds;

namespace {

constexpr int kColourUnlockPlacement = 1;
constexpr float kPanelSeconds = 0.5f;
constexpr float kAccessoryFlySeconds = 0.5f;
constexpr float kStampScaleMin = 0.9f;
constexpr float kStampScaleMax = 1.01f;

Image* ImageOf(GameObject* obj) {
    return obj ? obj->Get<Image>() : nullptr;
}

// A null object or one without a SpriteRenderer is skipped, so callers can hand in the result of
// Child() or a handle lookup unchecked.
void Tint(GameObject* obj, Color c) {
    if (obj)
        if (auto* sr = obj->Get<SpriteRenderer>())
            sr->color = c;
}

void Overlay(GameObject* obj, Color c) {
    if (obj)
        if (auto* ov = obj->Get<OverlayColor>())
            ov->SetOverlayColor(c);
}

// A stamp's picture fills about 80 % of its square.
constexpr float kStampShare = 0.8f;
constexpr int kFitSteps = 12;

// Where a stamp of this radius, tapped at `at`, lies wholly on the dress part: the tapped point if it fits, else
// the first point that fits on the way to the part's middle (the middle itself when none does).
Vec2 FitOnPart(const TouchArea& part, Vec2 at, Vec2 middle, float radius) {
    // The point itself and 16 points on the circle around it, one every 22.5 degrees, must all lie
    // on the part; k = 4, for example, tests the point straight above at distance radius.
    auto fits = [&](Vec2 q) {
        if (!part.Contains(q))
            return false;
        for (int k = 0; k < 16; ++k) {
            float a = float(k) * 3.14159265f / 8;
            if (!part.Contains({q.x + std::cos(a) * radius, q.y + std::sin(a) * radius}))
                return false;
        }
        return true;
    };
    // Both ends are tried, which makes 13 candidates. With the tap at x = 3 and the middle at x =
    // 0 they are 3, 2.75, 2.5 and so on down to 0, so the first fit is the candidate nearest the
    // tap.
    for (int i = 0; i <= kFitSteps; ++i) {
        float t = float(i) / kFitSteps;
        Vec2 q{at.x + (middle.x - at.x) * t, at.y + (middle.y - at.y) * t};
        if (fits(q))
            return q;
    }
    return middle;
}

} // namespace

// The scale is the same in x and y, which lets the stamp code measure the radius from x alone. The
// turn stops at 359 because 360 would repeat 0.
void StampPose(GameObject& stamp) {
    Random& random = Engine::Get().random;
    float s = random.Range(kStampScaleMin, kStampScaleMax);
    stamp.SetLocalScale({s, s, 1});
    stamp.SetEuler({0, 0, float(random.RangeInclusive(0, 359))});
}

// --- painting colours ------------------------------------------------------------------------------------------

Color ButtonsClick::ButtonColour() const {
    auto* img = gameObject().Get<Image>();
    return img ? img->color : Color{};
}

// Child 1 is the badge, and it counts as a lock while its image is enabled and it is active in the
// hierarchy. A null badge gives a null img, so the test ends before badge is dereferenced.
bool ButtonsClick::Locked() const {
    GameObject* badge = gameObject().ChildCount() > 1 ? gameObject().Child(1) : nullptr;
    Image* img = ImageOf(badge);
    return img && img->enabled() && badge->ActiveInHierarchy();
}

void ButtonsClick::AssignColor() {
    goAd = &gameObject();
    // This branch returns before TakeColourChoice, so a press on a locked colour leaves the
    // painting step waiting and another press can still paint.
    if (Locked()) {
        kitchen::LockedAnswer(gameObject().ChildCount() > 1 ? gameObject().Child(1) : nullptr);
        // unlocked for this visit only; a reward that comes after the scene was left finds nothing to do
        OrvaneAds::Instance().ShowRewardedVideo(kColourUnlockPlacement, [self = Handle<ButtonsClick>(this)] {
            if (self)
                self->OnComplete();
        });
        return;
    }
    CakeManager* m = cakeManager.Get();
    // a colour paints only while a painting step waits for one, and only once
    if (!m || !m->TakeColourChoice())
        return;
    // With c = 1 the first call tints the current part in group 1. The second gets index 2, takes
    // the part index from group 1 and tints the print in group 3.
    int c = m->scratchObjectCounter;
    AssignColorToOverlays(c);
    AssignColorToOverlays(c + 1);
    if (GameObject* tool = m->CurrentTool())
        if (GameObject* paint = tool->Child(0)) {
            Tint(paint, ButtonColour());
            if (GameObject* sparkle = paint->Child(0))
                if (auto* p = sparkle->Get<ParticleEffect>())
                    p->startColor = ButtonColour();
        }
    StartRoutine(AssignColorWait());
}

// Only the image is switched off. The badge stays child 1, and Locked() reads the disabled image
// as unlocked. goAd is empty if no press came first, and then the button's own object is used.
void ButtonsClick::OnComplete() {
    GameObject* self = goAd ? goAd.Get() : &gameObject();
    if (self->ChildCount() > 1)
        if (Image* img = ImageOf(self->Child(1)))
            img->SetEnabled(false);
}

// Called with the current group c and with c + 1: the part being painted takes the colour, so does the part with
// the same index two groups on (the print that goes over it), and the dress part with that index.
void ButtonsClick::AssignColorToOverlays(int index) {
    // The index has to be the current group or the one after it: any other value would take its
    // part index from a group that is not being painted.
    CakeManager* m = cakeManager.Get();
    if (!m)
        return;
    Color colour = ButtonColour();
    int t = 0;
    if (index == m->scratchObjectCounter) {
        ScratchObjectsData* e = m->EntryAt(index);
        if (!e)
            return;
        t = e->tempCount;
        if (GameObject* o = e->ObjectAt(t))
            Tint(o->Child(2), colour);
    } else {
        ScratchObjectsData* before = m->EntryAt(index - 1);
        if (!before)
            return;
        // The group before index is the current one, so t is the same part index as in the first
        // call. A missing group two places on skips the print, but the dress part is still tinted.
        t = before->tempCount;
        if (ScratchObjectsData* after = m->EntryAt(index + 1))
            if (GameObject* o = after->ObjectAt(t))
                Tint(o->Child(2), colour);
    }
    if (m->overlays)
        Overlay(m->overlays->Child(t), colour);
}

// The panel gets its 0.5 s to slide out before the tool comes in and the surface takes input. The
// manager is looked up again after each wait because the scene may have been left meanwhile.
Routine ButtonsClick::AssignColorWait() {
    co_await Wait(0.3);
    CakeManager* m = cakeManager.Get();
    if (!m)
        co_return;
    Tweens::Move(m->sidePanel.Get(), m->sidePanelOut ? m->sidePanelOut->Position() : Vec3{}, kPanelSeconds);
    co_await Wait(0.5);
    m = cakeManager.Get();
    if (!m)
        co_return;
    m->ToolMoveAndInd(m->toolsRefIn.Get(), true);
    m->InputEnabled(true);
    // the brush is in: the rubbing hand shows where it paints
    if (ScratchObjectsData* e = m->CurrentEntry())
        m->ShowSurfaceHint(e);
}

// --- accessories -----------------------------------------------------------------------------------------------

void AccessoryScript::AccessoryClick() {
    CakeManager* m = cakeManager.Get();
    if (!m)
        return;
    // only the button in play takes a press, and only once
    if (m->AccessoryInPlay() != this || m->TapsInPlay())
        return;
    // A disabled image marks a button that has been used. A Colorful button stays in play until
    // its accessory is placed, so this test is what turns away its second press.
    if (Image* img = gameObject().Get<Image>(); img && !img->enabled())
        return;
    if (m->rightClick)
        m->rightClick->Play();
    // The index is stored because a Colorful accessory is placed later, from a colour button's
    // component, which has no other link to the button pressed here.
    m->indexOfButton = m->accessoryCount;
    // The old finger has to go before the switch: AwaitAccessoryColour and BeginTaps each set up a
    // new hint, which a later PointAt(nullptr) would cancel.
    m->PointAt(nullptr);
    switch (accessoryType) {
    case AccessoryType::Colorful:
        m->AwaitAccessoryColour();
        BringAccessoryPanel();
        break;
    case AccessoryType::Tap:
        m->BeginTaps();
        break;
    case AccessoryType::Simple:
        InstatiateAccessory();
        break;
    }
    if (Image* img = gameObject().Get<Image>())
        img->SetEnabled(false);
}

void AccessoryScript::BringAccessoryPanel() {
    CakeManager* m = cakeManager.Get();
    if (m)
        Tweens::Move(m->accessoryPanel.Get(), m->sidePanelIn ? m->sidePanelIn->Position() : Vec3{}, kPanelSeconds);
}

void AccessoryScript::AccessoryColorFunc() {
    CakeManager* m = cakeManager.Get();
    // two quick presses on the colours place one accessory
    if (!m || !m->TakeAccessoryColour())
        return;
    // This runs on the colour button, so the image read below is the swatch. The template is
    // tinted rather than the copy, and therefore before InstatiateAccessory clones it.
    int i = m->indexOfButton;
    if (i >= 0 && i < int(m->InstantiatedObjects.size())) {
        Color colour = gameObject().Get<Image>() ? gameObject().Get<Image>()->color : Color{};
        Overlay(m->InstantiatedObjects[size_t(i)].Get(), colour);
    }
    Tweens::Move(m->accessoryPanel.Get(), m->sidePanelOut ? m->sidePanelOut->Position() : Vec3{}, kPanelSeconds);
    InstatiateAccessory();
}

void AccessoryScript::InstatiateAccessory() {
    CakeManager* m = cakeManager.Get();
    if (!m)
        return;
    // An index outside the list is treated like an empty slot. Either way AccessoryPlaced is still
    // called at the end, so a missing template costs one accessory but does not hold up the row.
    int i = m->indexOfButton;
    GameObject* templ =
        i >= 0 && i < int(m->InstantiatedObjects.size()) ? m->InstantiatedObjects[size_t(i)].Get() : nullptr;
    if (templ) {
        Vec3 p = engine::Engine::Get().input.PointerWorldPoint();
        p.z = 0;
        GameObject* copy = engine::Engine::Get().world.Clone(*templ, nullptr);
        copy->SetPosition(p);
        copy->SetEuler({});
        copy->SetActive(true);
        if (m->character)
            copy->SetParent(m->character.Get(), true);
        // it flies from the finger to its place on the doll
        Tweens::Move(copy, templ->Position(), kAccessoryFlySeconds);
        Tweens::Scale(copy, 1.0f, kAccessoryFlySeconds);
    } else {
        Log::Warning("accessory " + std::to_string(i) + " has no template to place");
    }
    m->AccessoryPlaced(*this);
}

// --- stamps ----------------------------------------------------------------------------------------------------

void InstantiateOnVisibleArea::Update() {
    // Nothing here asks whether a tap accessory is in play; that rests on CakeManager::SetSpawners
    // switching this component on and off. Taps over the interface are dropped, so pressing the
    // done button does not also stamp the dress behind it.
    Input& input = engine::Engine::Get().input;
    CakeManager* m = cakeManager.Get();
    if (!m || !input.PrimaryDown() || input.IsPointerOverInterface())
        return;
    Vec3 p = input.PointerWorldPoint();
    // one tap serves one dress part at most: the topmost under the finger
    TouchArea* hit = input.Raycast(p.xy());
    if (!hit || &hit->gameObject() != &gameObject())
        return;
    // tapObjectcount counts the tap accessories finished so far and so picks the template. With no
    // template the method returns before the sound and before a tap is spent.
    if (m->totalTaps > 0) {
        int k = m->tapObjectcount;
        GameObject* templ =
            k >= 0 && k < int(objectToInstantiate.size()) ? objectToInstantiate[size_t(k)].Get() : nullptr;
        if (!templ)
            return;
        if (m->instantiateSound)
            m->instantiateSound->Play();
        GameObject* stamp = engine::Engine::Get().world.Clone(*templ, nullptr);
        stamp->SetPosition({p.x, p.y, gameObject().Position().z});
        stamp->SetActive(true);
        if (parent)
            stamp->SetParent(parent.Get(), true);
        // Posed after parenting, because the scale and turn are local to the parent, and before
        // the radius below is worked out from that scale.
        StampPose(*stamp);
        // a tap by the edge of the part puts the stamp a little further in: it never spills off the part
        if (auto* sr = stamp->Get<SpriteRenderer>()) {
            // Half the longer side, scaled and cut to the drawn share: a 2 by 1.5 sprite at scale
            // 1 gives 2 * 1 * 0.8 / 2 = 0.8.
            float radius = std::max(sr->size.x, sr->size.y) * stamp->LocalScale().x * kStampShare / 2;
            Vec2 q = FitOnPart(*hit, p.xy(), gameObject().Position().xy(), radius);
            stamp->SetPosition({q.x, q.y, stamp->Position().z});
        }
        if (AccessoryScript* a = m->AccessoryInPlay(); a && a->InstanAndColor && !a->tapColors.empty())
            if (auto* sr = stamp->Get<SpriteRenderer>())
                sr->color =
                    a->tapColors[size_t(engine::Engine::Get().random.RangeExclusive(0, int(a->tapColors.size())))];
        // Counted down before the test below, so the stamp that takes the count from 1 to 0 is the
        // one that moves the finger to the done button.
        m->totalTaps -= 1;
        // the last stamp: the finger shows the done button
        m->PointAt(m->totalTaps > 0 ? nullptr : m->nextButton.Get());
        // The button appears from the first stamp on, so the child can stop early. Next() disables
        // its image, hence the switch back on for the following tap accessory.
        if (m->nextButton) {
            m->nextButton->SetActive(true);
            if (Image* img = m->nextButton->Get<Image>(); img && !img->enabled())
                img->SetEnabled(true);
        }
        m->ShowTapsLeft();
    } else if (m->moreTapPanel && !m->moreTapPanel->ActiveSelf()) {
        // The panel's own active flag keeps further taps from replaying the sound while the offer
        // is open.
        if (m->getMoreTap)
            m->getMoreTap->Play();
        m->moreTapPanel->SetActive(true);
    }
}

// --- a copy at a random visible point --------------------------------------------------------------------------

void InstantiateOn::Start() {
    InstantiateObject();
}

void InstantiateOn::Update() {
    if (engine::Engine::Get().input.KeyPressed("space"))
        InstantiateObject();
}

void InstantiateOn::InstantiateObject() {
    auto* renderer = gameObject().Get<SpriteRenderer>();
    if (!renderer || !objectToInstantiate)
        return;
    Vec3 p = GetRandomPositionWithinVisibleArea(*renderer);
    Log::Info("Random Spawn Position: (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
              std::to_string(p.z) + ")");
    GameObject* copy = engine::Engine::Get().world.Clone(*objectToInstantiate, nullptr);
    copy->SetPosition(p);
    copy->SetActive(true);
    if (parent)
        copy->SetParent(parent.Get(), true);
    StampPose(*copy);
}

Vec3 InstantiateOn::GetRandomPositionWithinVisibleArea(const SpriteRenderer& renderer) {
    Random& random = engine::Engine::Get().random;
    std::vector<uint8_t> visible;
    SampleVisibleArea(renderer, kShapeTexels, kShapeTexels, visible);
    auto opaque = [&](Vec2 uv) {
        // A draw of exactly 1 would give column 64, one past the grid, so both axes are held to
        // 63. The grid is stored row by row.
        int x = std::min(int(uv.x * kShapeTexels), kShapeTexels - 1);
        int y = std::min(int(uv.y * kShapeTexels), kShapeTexels - 1);
        return visible[size_t(y) * kShapeTexels + size_t(x)] != 0;
    };
    Vec2 uv{0.5f, 0.5f};
    bool found = false;
    // The loop ends at the first opaque draw. If a quarter of the picture is visible, 64 misses in
    // a row have a chance of about 1 in 100 million.
    for (int i = 0; i < kMostDraws && !found; ++i) {
        Vec2 candidate{random.Value01(), random.Value01()};
        if (opaque(candidate))
            uv = candidate, found = true;
    }
    // a mostly see-through picture: the first visible texel, else the middle; never an endless search
    for (size_t t = 0; !found && t < visible.size(); ++t)
        if (visible[t]) {
            // The half aims at the texel's centre: t = 130 is column 2, row 2, so uv becomes 2.5 /
            // 64, about 0.039, on both axes.
            uv = {(float(t % kShapeTexels) + 0.5f) / kShapeTexels, (float(t / kShapeTexels) + 0.5f) / kShapeTexels};
            found = true;
        }
    // from the picture's corner-based coordinates to the object's own space, through its pivot and size
    Vec2 local{(uv.x - renderer.pivot.x) * renderer.size.x, (uv.y - renderer.pivot.y) * renderer.size.y};
    // With pivot 0.5 and width 4, uv.x = 0.75 has become local x = 1. The matrix now brings in the
    // object's own place, turn and scale; z is taken from the object because the point is flat.
    Vec2 world = renderer.gameObject().WorldMatrix().Apply(local);
    return {world.x, world.y, renderer.gameObject().Position().z};
}

namespace {

// The strings are the names these members are bound under, and they are separate from the C++
// identifiers: renaming a member does not change its string, and whatever refers to a string must
// match its spelling.
engine::Registration<ButtonsClick> buttonsClickRegistration([](auto& r) {
    r.Field("cakeManager", &ButtonsClick::cakeManager);
    r.Op("AssignColor", &ButtonsClick::AssignColor).Op("OnComplete", &ButtonsClick::OnComplete);
});

engine::Registration<AccessoryScript> accessoryScriptRegistration([](auto& r) {
    r.Field("cakeManager", &AccessoryScript::cakeManager)
        .Field("InstanAndColor", &AccessoryScript::InstanAndColor)
        .Field("tapColors", &AccessoryScript::tapColors)
        .Field("accessoryType", &AccessoryScript::accessoryType);
    r.Op("AccessoryClick", &AccessoryScript::AccessoryClick)
        .Op("BringAccessoryPanel", &AccessoryScript::BringAccessoryPanel)
        .Op("AccessoryColorFunc", &AccessoryScript::AccessoryColorFunc)
        .Op("InstatiateAccessory", &AccessoryScript::InstatiateAccessory);
});

engine::Registration<InstantiateOnVisibleArea> instantiateOnVisibleAreaRegistration([](auto& r) {
    r.Field("objectToInstantiate", &InstantiateOnVisibleArea::objectToInstantiate)
        .Field("cakeManager", &InstantiateOnVisibleArea::cakeManager)
        .Field("parent", &InstantiateOnVisibleArea::parent);
});

engine::Registration<InstantiateOn> instantiateOnRegistration([](auto& r) {
    r.Field("objectToInstantiate", &InstantiateOn::objectToInstantiate).Field("parent", &InstantiateOn::parent);
    r.Op("InstantiateObject", &InstantiateOn::InstantiateObject);
});

} // namespace
