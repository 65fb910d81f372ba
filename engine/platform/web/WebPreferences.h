#pragma once
#include <string>

#include "engine/services/Preferences.h"

namespace engine {

/// Preferences kept in the browser's local storage, as one JSON text under one storage key.
class WebPreferences : public Preferences {
public:
    explicit WebPreferences(std::string storageKey = "frosting.prefs");

    /// Keeps the text as it was read under the storage key + ".damaged" (once per start).
    std::string KeepDamagedCopy() override;

protected:
    bool Persist() override;

private:
    std::string storageKey_;
    std::string loadedText_;
    std::string damagedCopy_;
};

} // namespace engine
