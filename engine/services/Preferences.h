#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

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
    /// Forgets every key.
    void DeleteAll();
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

    /// Reads a saved text into `values`: every key holding a 32-bit integer is kept; every other key is left out and
    /// named in `dropped`. False when the text is not a JSON object at all (nothing can be kept then).
    static bool ParseSavedText(std::string_view text, std::map<std::string, int, std::less<>>& values,
                               std::vector<std::string>& dropped);
    /// The saved text of `values`.
    static std::string SavedText(const std::map<std::string, int, std::less<>>& values, bool indented);

protected:
    /// Writes every value to storage; false when it could not (it is tried again later).
    virtual bool Persist() = 0;
    std::map<std::string, int, std::less<>> values_;
    bool dirty_ = false;
};

/// Preferences kept in memory only (tests).
class MemoryPreferences : public Preferences {
protected:
    bool Persist() override { return true; }
};

} // namespace engine
