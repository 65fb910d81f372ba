#include "engine/services/AppServices.h"

#include "engine/core/Log.h"

namespace engine {

bool AppServices::IsOpenableURL(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://") || starts("market://") || starts("itms-apps://")))
        return false;
    // control characters and spaces never belong in an address handed to the system
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f)
            return false;
    return true;
}

bool AppServices::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("refused to open address: " + url);
        return false;
    }
    openedURLs.push_back(url);
    if (opener)
        opener(url);
    return true;
}

void AppServices::SetFocus(bool focused) {
    if (hasFocus == focused)
        return;
    hasFocus = focused;
    focusChanged(focused);
}

} // namespace engine
