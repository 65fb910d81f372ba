#pragma once
#include <chrono>
#include <string>

#include "engine/services/Preferences.h"

namespace engine {

/// Preferences kept in a JSON file ({"key": integer, ...}); every write replaces the file atomically, so a crash
/// or power cut leaves either the old or the new file, never a mix. Nothing a child made is thrown away: a key
/// that does not hold a whole number is dropped alone (logged) and a damaged file is kept as a copy beside it; a
/// path that is not a regular file, or one that cannot be read, is never written, and progress stays in memory.
class FilePreferences : public Preferences {
public:
    /// Loads the file: a missing one starts empty silently; every fault is one log line per problem.
    explicit FilePreferences(std::string path = DefaultPath());
    /// Writes what is still unsaved (one last try, whatever the back-off says).
    ~FilePreferences() override;
    /// $XDG_DATA_HOME/frosting/prefs.json, else ~/.local/share/frosting/prefs.json (else prefs.json here).
    static std::string DefaultPath();
    /// The file this store reads and writes (a symbolic link is written through, to its target).
    const std::string& Path() const { return path_; }
    /// The file cannot be used (not a regular file, unreadable): progress is kept in memory only.
    bool MemoryOnly() const { return memoryOnly_; }
    /// Keeps the file as it was read beside it (once per start: a copy kept at the load stands).
    std::string KeepDamagedCopy() override;
    /// Times a save was tried (a failing save waits longer and longer between tries).
    int SaveAttempts() const { return saveAttempts_; }

    /// The first wait after a failed save, and the longest.
    static constexpr std::chrono::milliseconds kFirstRetry{1000};
    static constexpr std::chrono::milliseconds kLongestRetry{60000};

protected:
    bool Persist() override;

private:
    void Load();
    bool WriteFile();
    /// The file the path leads to, through any symbolic links.
    std::string TargetPath() const;
    /// Keeps the damaged file (whose text is `text`, unless it was too big to read) beside it; false when no copy
    /// could be made.
    bool KeepCopy(const std::string& target, const std::string* text);

    std::string path_;
    std::string damagedCopy_;
    bool memoryOnly_ = false;
    bool failing_ = false; ///< the last write failed (logged once until one succeeds)
    bool finalAttempt_ = false;
    int saveAttempts_ = 0;
    std::chrono::milliseconds retryWait_{0};
    std::chrono::steady_clock::time_point nextAttempt_{};
};

} // namespace engine
