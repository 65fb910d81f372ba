/*
 * Filters addresses before they reach the system, tracks focus and runs start-up hooks. OpenURL
 * offers an address to the parental gate, and OpenURLPastGate records it and calls the opener.
 */
#include "engine/services/AppServices.h"

#include <cctype>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

bool AppServices::IsOpenableURL(const std::string& url) {
    // schemes are case-insensitive: "HTTPS://" is the same address as "https://"
    auto starts = [&](std::string_view scheme) {
        if (url.size() < scheme.size())
            return false;
        // Only the address is lowercased, so the scheme passed in must already be lowercase.
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower((unsigned char)url[i]) != scheme[i])
                return false;
        return true;
    };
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
    // A gate that returns true ends the call here with true, though this call has opened nothing;
    // false falls through to opening.
    if (parentalGate && gate && gate(url))
        return true;
    return OpenURLPastGate(url);
}

bool AppServices::OpenURLPastGate(const std::string& url) {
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
    // Stored before the event fires, so handlers reading hasFocus see the new value.
    hasFocus = focused;
    focusChanged(focused);
}

namespace {
std::vector<AppHooks::Install>& Installers() {
    // Created on first use, so global AppHooks objects in any source file can register whatever
    // their initialization order.
    static std::vector<AppHooks::Install> installers;
    return installers;
}
} // namespace

AppHooks::AppHooks(Install install) {
    Installers().push_back(install);
}

void AppHooks::InstallAll(AppServices& app) {
    for (Install install : Installers())
        install(app);
}

} // namespace engine
