/*
 * Turns a stored or fixed picture number into a sprite from Layers and puts it on the object's
 * Image and SpriteRenderer, whichever it has.
 */
#include "dollcake/CakeSaving.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "shell/PrefKeys.h"

using namespace engine;

// The object needs a parent and a grandparent, else the answer is 0. For the third child of a
// button's second child, with cakeNumber 4, the key is built from 1, 2 and 4.
int32_t CakeSaving::SavedIndex() const {
    GameObject& self = gameObject();
    GameObject* tier = self.Parent();
    GameObject* button = tier ? tier->Parent() : nullptr;
    if (!tier || !button)
        return 0;
    return engine::Engine::Get().prefs->GetInt(PrefKeys::BakeCake(
        tier->SiblingIndex(), self.SiblingIndex(), cakeNumber >= 0 ? cakeNumber : button->SiblingIndex()));
}

void CakeSaving::Apply() {
    int32_t index = fixedIndex >= 0 ? fixedIndex : SavedIndex();
    // With no pictures the sprites stay as they are, and the fallback to picture 0 below can rely
    // on one being there.
    if (Layers.empty())
        return;
    if (index < 0 || index >= int32_t(Layers.size())) {
        // a number from a longer panel than ours: the first picture, never a crash
        Log::Warning("saved cake picture " + std::to_string(index) + " of " + gameObject().Path() +
                     " is not one of its " + std::to_string(Layers.size()) + " pictures; showing the first");
        index = 0;
    }
    const SpriteRef& picture = Layers[size_t(index)];
    if (auto* img = gameObject().Get<Image>())
        img->sprite = picture;
    if (auto* sr = gameObject().Get<SpriteRenderer>())
        sr->sprite = picture;
}

namespace {

engine::Registration<CakeSaving> cakeSavingRegistration([](auto& r) {
    r.Field("Layers", &CakeSaving::Layers).Field("fixedIndex", &CakeSaving::fixedIndex);
});

} // namespace
