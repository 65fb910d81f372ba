#pragma once
#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Preferences;
}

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

/// What a saved key may hold. Every value is a 32-bit integer; one outside its range was never written by the
/// game, and is mended when the store is read (Mend) rather than trusted as a count or a bound.
struct KeyRange {
    std::string_view key; ///< the key, or the start of every key of a family ("BakeCake" + numbers)
    bool family;
    int min, max;
};

/// Every key of the saved progress and its range. "BakeCakeTotal" out of its range, or not readable, is counted
/// again from the whole cakes saved; every other value out of range is brought into it.
inline constexpr KeyRange kKeyRanges[] = {
    {CurrentCake, false, 0, 8}, // the menu writes 8 back to 7
    {BakeCakeTotal, false, 0, INT_MAX},
    {CreamCount, false, 0, INT_MAX},
    {FirstTime, false, INT_MIN, INT_MAX}, // anything but 0 is "scored before"
    {MusicB, false, INT_MIN, INT_MAX},
    {SoundB, false, INT_MIN, INT_MAX},
    // picture and colour numbers: one outside its panel shows the first picture, or is skipped, where it is used
    {"BakeCake", true, INT_MIN, INT_MAX},
    {"CreamColor", true, INT_MIN, INT_MAX},
    {"Button-", true, INT_MIN, INT_MAX}, // 1: unlocked
};

/// The range of `key` (nullptr for a key the table does not know: a swatch's own name).
const KeyRange* RangeOf(std::string_view key);
/// Brings every value of a store just read into its key's range, each mend logged once, with a copy of the file
/// as it was kept beside it. A "BakeCakeTotal" that is not readable, negative or past every cake saved becomes one
/// more than the last whole cake saved, so the next cake never takes an old one's place.
void Mend(engine::Preferences& prefs);
/// Adds 1 to a counter; at the largest value it stays there.
void Raise(engine::Preferences& prefs, std::string_view key);
/// The colour of every cream made ("CreamColor" + n for n below "CreamCount", in the order of n; the first number
/// never saved stands for all of them, with colour 0), found among the keys saved: the work grows with the number of
/// keys, never with the count's value.
struct MadeCream {
    int number; ///< n of "CreamColor" + n
    int colour;
};
std::vector<MadeCream> MadeCreamColours(const engine::Preferences& prefs);

} // namespace PrefKeys
