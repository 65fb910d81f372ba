#include "shell/PrefKeys.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/core/Log.h"
#include "engine/services/Preferences.h"

namespace PrefKeys {

namespace {

/// A number as the game writes it into a key: decimal, no sign, no leading zero.
bool KeyNumber(std::string_view digits, int& out) {
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0'))
        return false;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && end == digits.data() + digits.size() && out >= 0;
}

/// The cake number of a saved-cake key "BakeCake" + layer + "_" + part + "_" + cake, and which of its nine parts
/// (layer * 3 + part); false for any other key.
bool CakeKey(std::string_view key, int& cake, int& part) {
    constexpr std::string_view kStart = "BakeCake";
    if (key.size() < kStart.size() + 5 || key.substr(0, kStart.size()) != kStart)
        return false;
    std::string_view rest = key.substr(kStart.size());
    if (rest[1] != '_' || rest[3] != '_' || rest[0] < '0' || rest[0] > '2' || rest[2] < '0' || rest[2] > '2')
        return false;
    part = (rest[0] - '0') * 3 + (rest[2] - '0');
    return KeyNumber(rest.substr(4), cake);
}

/// Where the saved cakes end: one more than the last cake with any key saved, and one more than the last cake
/// whose nine keys are all saved (0 when there is none).
struct CakesEnd {
    int any = 0;
    int whole = 0;
};
CakesEnd SavedCakesEnd(const engine::Preferences& prefs) {
    std::map<int, unsigned> parts; // cake number -> the parts found, one bit each
    for (auto it = prefs.Values().lower_bound(std::string_view("BakeCake")); it != prefs.Values().end(); ++it) {
        if (it->first.rfind("BakeCake", 0) != 0)
            break;
        int cake = 0, part = 0;
        if (CakeKey(it->first, cake, part))
            parts[cake] |= 1u << part;
    }
    auto after = [](int n) { return n == INT_MAX ? INT_MAX : n + 1; };
    CakesEnd end;
    if (!parts.empty())
        end.any = after(parts.rbegin()->first);
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (it->second == 0x1ffu) {
            end.whole = after(it->first);
            break;
        }
    return end;
}

} // namespace

const KeyRange* RangeOf(std::string_view key) {
    for (const KeyRange& r : kKeyRanges)
        if (!r.family && r.key == key)
            return &r;
    for (const KeyRange& r : kKeyRanges)
        if (r.family && key.substr(0, r.key.size()) == r.key)
            return &r;
    return nullptr;
}

void Mend(engine::Preferences& prefs) {
    struct Change {
        std::string key;
        std::string was;
        int now;
    };
    std::vector<Change> changes;
    for (const auto& [key, value] : prefs.Values()) {
        const KeyRange* r = RangeOf(key);
        if (r && key != BakeCakeTotal && (value < r->min || value > r->max))
            changes.push_back({key, std::to_string(value), std::clamp(value, r->min, r->max)});
    }
    // the cake count: the next cake is saved under it, so it must stand past every whole cake, and the doll scene
    // lists the cakes below it, so it must not count cakes that are not there
    const bool unreadable = std::any_of(prefs.DroppedAtLoad().begin(), prefs.DroppedAtLoad().end(),
                                        [](const engine::DroppedKey& d) { return d.key == BakeCakeTotal; });
    if (unreadable || prefs.HasKey(BakeCakeTotal)) {
        // (the cake being made when the game last closed may have some of its keys already: it is not counted)
        const int total = prefs.GetInt(BakeCakeTotal);
        const CakesEnd end = SavedCakesEnd(prefs);
        if (unreadable || total < 0 || total > end.any)
            changes.push_back({BakeCakeTotal, unreadable ? "not a whole number" : std::to_string(total), end.whole});
    }
    if (changes.empty())
        return;
    const std::string copy = prefs.KeepDamagedCopy();
    const std::string kept = copy.empty() ? "" : " (the saved file is kept as '" + copy + "')";
    for (const Change& c : changes) {
        prefs.SetInt(c.key, c.now);
        if (c.key == BakeCakeTotal)
            engine::Log::Error("Saved '" + c.key + "' was " + c.was +
                               "; counted again from the whole cakes saved: " + std::to_string(c.now) + kept);
        else
            engine::Log::Error("Saved '" + c.key + "' was " + c.was + ", outside its range; it reads " +
                               std::to_string(c.now) + kept);
    }
}

void Raise(engine::Preferences& prefs, std::string_view key) {
    const int v = prefs.GetInt(key);
    prefs.SetInt(key, v == INT_MAX ? v : v + 1);
}

std::vector<MadeCream> MadeCreamColours(const engine::Preferences& prefs) {
    const int made = prefs.GetInt(CreamCount);
    std::vector<MadeCream> creams;
    constexpr std::string_view kStart = "CreamColor";
    for (auto it = prefs.Values().lower_bound(kStart); it != prefs.Values().end(); ++it) {
        std::string_view key = it->first;
        if (key.substr(0, kStart.size()) != kStart)
            break;
        int n = 0;
        if (KeyNumber(key.substr(kStart.size()), n) && n < made)
            creams.push_back({n, it->second});
    }
    std::sort(creams.begin(), creams.end(), [](const MadeCream& a, const MadeCream& b) { return a.number < b.number; });
    // the numbers below the count that were never saved read 0
    if (made > 0 && creams.size() < size_t(made)) {
        int missing = 0;
        while (size_t(missing) < creams.size() && creams[size_t(missing)].number == missing)
            ++missing;
        creams.insert(creams.begin() + missing, {missing, 0});
    }
    return creams;
}

namespace {

engine::PrefsMenders mender(&Mend);

} // namespace

} // namespace PrefKeys
