#pragma once
#include <string>

#include "engine/services/Preferences.h"

namespace engine {

/// Preferences kept in a JSON file ({"key": integer, ...}); every write replaces the file atomically, so a crash
/// or power cut leaves either the old or the new file, never a mix.
class FilePreferences : public Preferences {
public:
    /// Loads the file: a missing one starts empty silently, a damaged or unreadable one starts empty with one
    /// error line in the log.
    explicit FilePreferences(std::string path = DefaultPath());
    /// Writes what is still unsaved.
    ~FilePreferences() override;
    /// $XDG_DATA_HOME/frosting/prefs.json, else ~/.local/share/frosting/prefs.json (else prefs.json here).
    static std::string DefaultPath();
    /// The file this store reads and writes.
    const std::string& Path() const { return path_; }

protected:
    bool Persist() override;

private:
    void Load();
    std::string path_;
    bool failing_ = false; ///< the last write failed (logged once until one succeeds)
};

} // namespace engine
