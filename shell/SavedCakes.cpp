/*
 * Reads finished cakes back from the preferences and turns each stored number into a picture,
 * tolerating numbers outside the list.
 */
#include "shell/SavedCakes.h"

#include <string>

#include "engine/core/Log.h"
#include "shell/PrefKeys.h"

namespace SavedCakes {

int Count(const engine::Preferences& prefs) {
    return prefs.GetInt(PrefKeys::BakeCakeTotal);
}

Cake Read(const engine::Preferences& prefs, int number) {
    Cake cake;
    // Layer 2, part 1 of cake 4 comes from "BakeCake2_1_4".
    for (int l = 0; l < kLayers; ++l)
        for (int p = 0; p < kParts; ++p)
            cake.choice[l][p] = prefs.GetInt(PrefKeys::BakeCake(l, p, number));
    return cake;
}

const engine::SpriteRef& PictureFor(const std::vector<engine::SpriteRef>& pictures, int value, std::string_view what) {
    // Static, because the caller receives a reference that must outlive this call.
    static const engine::SpriteRef kNone;
    if (pictures.empty())
        return kNone;
    // With three pictures, 0 to 2 pass; -1 or 3 falls through to the first.
    if (value >= 0 && value < int(pictures.size()))
        return pictures[size_t(value)];
    engine::Log::Warning("Saved " + std::string(what) + " " + std::to_string(value) + " is not one of the " +
                         std::to_string(pictures.size()) + " pictures; showing the first");
    return pictures[0];
}

} // namespace SavedCakes
