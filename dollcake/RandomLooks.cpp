/*
 * Dresses the rival side from the engine's shared random source as its objects awake. One
 * component gives the cake's layers their pictures; the other colours a doll's parts, then shows
 * its accessories and spreads stamp copies over free spots. Both draw from the same sequence, so
 * adding, dropping or reordering a draw changes what a given seed brings.
 */
#include "dollcake/RandomLooks.h"

#include <numeric>

#include "dollcake/Accessories.h"
#include "engine/Engine.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

using namespace engine;

namespace {
// Returns a pointer into the list itself, or null for an empty list, in which case no number is
// drawn.
template <class T> const T* Any(const std::vector<T>& list, Random& random) {
    return list.empty() ? nullptr : &list[size_t(random.RangeExclusive(0, int(list.size())))];
}
} // namespace

void RandomizeCake::RandomizeCakeLook() {
    Random& random = engine::Engine::Get().random;
    const std::vector<SpriteRef>* lists[] = {&Layer1, &Layer2, &Layer3};
    for (int i = 0; i < 3; ++i) {
        GameObject* child = gameObject().Child(i);
        // The draw comes before the child is checked, so a missing child still uses up its number
        // and the later layers keep their picks.
        const SpriteRef* pick = Any(*lists[i], random);
        if (child && pick)
            if (auto* sr = child->Get<SpriteRenderer>())
                sr->sprite = *pick;
    }
}

Color RandomizeCharacter::AnyColour() {
    const Color* c = Any(colorForAll, engine::Engine::Get().random);
    return c ? *c : Color{};
}

void RandomizeCharacter::Awake() {
    // With no colours to choose from, the parts keep their own instead of taking the default
    // colour.
    if (OverlaySheet && !colorForAll.empty())
        for (int i = 0; i < OverlaySheet->ChildCount(); ++i)
            if (auto* ov = OverlaySheet->Child(i)->Get<OverlayColor>())
                ov->SetOverlayColor(AnyColour());
    AccessoryRandomness();
}

void RandomizeCharacter::AccessoryRandomness() {
    Random& random = engine::Engine::Get().random;
    // two different accessories, drawn without putting back: never a search for ever, whatever the list holds
    std::vector<int> left(accessory.size());
    // Indices are drawn, not objects: from 0 to 4, k = 1 takes 1 and leaves 0, 2, 3, 4, so k = 1
    // again takes 2. An empty handle is dropped without counting, so fewer than two may be picked.
    std::iota(left.begin(), left.end(), 0);
    std::vector<GameObject*> picked;
    while (picked.size() < 2 && !left.empty()) {
        int k = random.RangeExclusive(0, int(left.size()));
        if (GameObject* a = accessory[size_t(left[size_t(k)])].Get())
            picked.push_back(a);
        left.erase(left.begin() + k);
    }
    for (GameObject* a : picked) {
        auto* script = a->Get<AccessoryScript>();
        // Without a script the accessory is just shown, neither coloured nor copied.
        AccessoryType kind = script ? script->accessoryType : AccessoryType::Simple;
        if (kind == AccessoryType::Colorful && !colorForAll.empty())
            if (auto* ov = a->Get<OverlayColor>())
                ov->SetOverlayColor(AnyColour());
        if (auto* sr = a->Get<SpriteRenderer>())
            sr->SetEnabled(true);
        if (kind != AccessoryType::Tap)
            continue;
        std::vector<GameObject*> free;
        for (auto& p : positions)
            if (p)
                free.push_back(p.Get());
        // Each copy uses up its spot: four spots give four copies, ten give seven. The accessory
        // itself stays shown besides them.
        for (int n = 0; n < kStampCopies && !free.empty(); ++n) {
            int k = random.RangeExclusive(0, int(free.size()));
            GameObject* spot = free[size_t(k)];
            GameObject* copy = engine::Engine::Get().world.Clone(*a, spot);
            copy->SetPosition(spot->Position());
            StampPose(*copy);
            free.erase(free.begin() + k);
        }
    }
}

namespace {
Registration<RandomizeCake> randomizeCake([](auto& r) {
    r.Field("Layer1", &RandomizeCake::Layer1)
        .Field("Layer2", &RandomizeCake::Layer2)
        .Field("Layer3", &RandomizeCake::Layer3);
});
Registration<RandomizeCharacter> randomizeCharacter([](auto& r) {
    r.Field("colorForAll", &RandomizeCharacter::colorForAll)
        .Field("OverlaySheet", &RandomizeCharacter::OverlaySheet)
        .Field("accessory", &RandomizeCharacter::accessory)
        .Field("positions", &RandomizeCharacter::positions);
});
} // namespace
