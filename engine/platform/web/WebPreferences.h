#pragma once
#include <string>

#include "engine/services/Preferences.h"

namespace engine {

/// Preferences kept in the browser's local storage, as one JSON text under one storage key.
class WebPreferences : public Preferences {
public:
    explicit WebPreferences(std::string storageKey = "frosting.prefs");

protected:
    bool Persist() override;

private:
    std::string storageKey_;
};

} // namespace engine
