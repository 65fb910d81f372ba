#pragma once
#include <string_view>
#include <vector>

#include "engine/scene/AssetRefs.h"
#include "engine/services/Preferences.h"

/// The decorated cakes the kitchen saves and the doll scene shows. A finished cake is nine keys
/// "BakeCake" + layer + "_" + part + "_" + cake number (layers 0 to 2 from the bottom; parts 0 and 1 the two
/// creams, 2 the decoration), each holding the position of the chosen button in its panel. Old cakes are read
/// back by those positions, so the panels' order is part of the saved format.
namespace SavedCakes {

inline constexpr int kLayers = 3;
inline constexpr int kParts = 3;

/// One finished cake's choices, by layer then part.
struct Cake {
    int choice[kLayers][kParts] = {};
};

/// Finished cakes so far ("BakeCakeTotal"); cakes 0 to Count() - 1 are whole.
int Count(const engine::Preferences& prefs);
/// The stored choices of cake `number` (a key never written reads 0).
Cake Read(const engine::Preferences& prefs, int number);
/// The picture a stored choice names. A value outside the list (an older or damaged save) shows the first picture
/// and logs a line naming `what`; an empty list gives an empty picture.
const engine::SpriteRef& PictureFor(const std::vector<engine::SpriteRef>& pictures, int value, std::string_view what);

} // namespace SavedCakes
