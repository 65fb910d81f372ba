/*
 * Loads saved preferences from the browser's local storage on construction and writes them back in
 * Persist. The constructor parses what it can into values_; if anything is unreadable, the raw
 * text goes to a second storage key before a later save can overwrite it. Both storage helpers
 * turn a browser exception into 0, so blocked or full storage looks like a missing key or a failed
 * write.
 */
#include "engine/platform/web/WebPreferences.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"

// clang-format off
EM_JS(char*, frosting_storage_get, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1;
        // The text is copied to the C++ heap, and the caller must free it.
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) { return 0; }
});
EM_JS(int, frosting_storage_set, (const char* key, const char* value), {
    try { window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value)); return 1; }
    catch (e) { return 0; }
});
// clang-format on

namespace engine {

WebPreferences::WebPreferences(std::string storageKey) : storageKey_(std::move(storageKey)) {
    char* raw = frosting_storage_get(storageKey_.c_str());
    if (!raw)
        return;
    std::string text(raw);
    std::free(raw);
    std::vector<DroppedKey> dropped;
    bool parsed = ParseSavedText(text, values_, dropped);
    droppedAtLoad_ = dropped;
    // KeepDamagedCopy writes loadedText_, so this has to be set before it is called.
    loadedText_ = text;
    if (parsed && dropped.empty())
        return;
    // as on desktop: the damaged text is kept beside the save, and only what cannot be read is left out
    std::string copyKey = KeepDamagedCopy();
    std::string where = copyKey.empty() ? "" : " (the saved text is kept under '" + copyKey + "')";
    if (!parsed) {
        values_.clear();
        Log::Error("saved preferences are damaged; starting with empty preferences" + where);
        return;
    }
    for (const auto& d : dropped)
        Log::Error("saved preferences: " + d.Describe() + "; that key is dropped" + where);
    // The values now differ from the stored text, so they count as unsaved.
    dirty_ = true;
}

std::string WebPreferences::KeepDamagedCopy() {
    // A failed write leaves damagedCopy_ empty, so the next call tries again.
    if (damagedCopy_.empty() && !loadedText_.empty()) {
        std::string copyKey = storageKey_ + ".damaged";
        if (frosting_storage_set(copyKey.c_str(), loadedText_.c_str()) != 0)
            damagedCopy_ = copyKey;
    }
    return damagedCopy_;
}

bool WebPreferences::Persist() {
    return frosting_storage_set(storageKey_.c_str(), SavedText(values_, /*indented=*/false).c_str()) != 0;
}

} // namespace engine
