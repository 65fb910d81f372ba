#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A key the saved text held that could not be kept, and why (a line of the log says both).
struct DroppedKey {
    std::string key;     ///< as readable text (bytes that are not UTF-8 shown as U+FFFD)
    std::string why;     ///< "is not a whole number", ...
    bool badKey = false; ///< the key itself cannot be read (its value may be fine)
    /// "the value of 'K' is not a whole number", "the key 'K' is not readable text"
    std::string Describe() const { return (badKey ? "the key '" : "the value of '") + key + "' " + why; }
};

/// The persistent store of integers by text key. A key never written reads as the default (0).
class Preferences {
public:
    virtual ~Preferences() = default;
    /// The value under key, or defaultValue when it was never written.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// Stores value under key (saved at the end of the frame).
    void SetInt(std::string_view key, int value);
    /// The key was written.
    bool HasKey(std::string_view key) const;
    /// Forgets one key (it reads as never written again).
    void DeleteKey(std::string_view key);
    /// Something changed since the last Persist.
    bool Dirty() const { return dirty_; }
    /// Writes to storage if something changed (the engine calls it at most once a frame and at exit).
    void PersistIfDirty() {
        if (dirty_ && Persist())
            dirty_ = false;
    }
    /// Every stored key and value.
    const std::map<std::string, int, std::less<>>& Values() const { return values_; }
    /// Keys the saved text held that were left out when it was read.
    const std::vector<DroppedKey>& DroppedAtLoad() const { return droppedAtLoad_; }
    /// Values read through GetInt so far (a test's way to see that no loop ran on a damaged number).
    long long Reads() const { return reads_; }
    /// Keeps the saved text as it was read beside the save (the game found a value in it it cannot use); the
    /// text's name for the log, or empty when there is nothing to keep or it could not be kept.
    virtual std::string KeepDamagedCopy() { return {}; }

    /// Reads a saved text into `values`: every key holding a 32-bit integer is kept; every other key (another
    /// kind of value, a number too big for a double, a key that is not UTF-8 text) is left out alone and named in
    /// `dropped`. False when the text is not a JSON object at all (nothing can be kept then).
    static bool ParseSavedText(std::string_view text, std::map<std::string, int, std::less<>>& values,
                               std::vector<DroppedKey>& dropped);
    /// The saved text of `values`.
    static std::string SavedText(const std::map<std::string, int, std::less<>>& values, bool indented);

protected:
    /// Writes every value to storage; false when it could not (it is tried again later).
    virtual bool Persist() = 0;
    std::map<std::string, int, std::less<>> values_;
    std::vector<DroppedKey> droppedAtLoad_;
    bool dirty_ = false;
    mutable long long reads_ = 0;
};

/// Preferences kept in memory only (tests).
class MemoryPreferences : public Preferences {
protected:
    bool Persist() override { return true; }
};

/// Game code that checks a store's values once it has been read (the game's saved keys and their ranges),
/// registered once at start-up as components are, so every store a player or a test makes is checked alike.
class PrefsMenders {
public:
    using Mend = void (*)(Preferences&);
    /// Registers a mender (a static object in the game's code).
    explicit PrefsMenders(Mend mend);
    /// Runs every mender on `prefs` (the engine does, once, when it takes its store).
    static void MendAll(Preferences& prefs);
};

} // namespace engine
