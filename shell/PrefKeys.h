#pragma once
#include <string>

/// Every key of the saved progress, in one place. Values are integers; a key never written reads 0.
namespace PrefKeys {

/// Index of the last unlocked entry of the menu's cake list.
inline constexpr const char* CurrentCake = "CurrentCake";
/// Decorated cakes finished; also the number of the cake being decorated.
inline constexpr const char* BakeCakeTotal = "BakeCakeTotal";
/// Knife cuts completed in the layer-cake stage; numbers the cream colour keys.
inline constexpr const char* CreamCount = "CreamCount";
/// 1 once the tasting play has been scored for the first time.
inline constexpr const char* FirstTime = "FirstTime";
/// 1: music off; anything else: music on.
inline constexpr const char* MusicB = "MusicB";
/// 1: every sound but the music paused; 0: sound on; other values leave the pause as it was.
inline constexpr const char* SoundB = "SoundB";

/// Design chosen for a slot (0, 1 creams; 2 decoration) of a layer (0 to 2) of a finished cake.
inline std::string BakeCake(int layer, int slot, int cakeNumber) {
    return "BakeCake" + std::to_string(layer) + "_" + std::to_string(slot) + "_" + std::to_string(cakeNumber);
}
/// Cream colour swatch chosen while "CreamCount" was n.
inline std::string CreamColor(int n) {
    return "CreamColor" + std::to_string(n);
}
/// Layer-cake unlock button n (1 to 11), unlocked by a rewarded video; the button object carries this name.
inline std::string UnlockButton(int n) {
    return "Button-" + std::to_string(n);
}
// A cream colour swatch unlocked by a rewarded video is stored under the swatch object's own name.

} // namespace PrefKeys
