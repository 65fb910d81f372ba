/*
 * Loads preferences from one local storage entry when constructed and writes them back as one text
 * in Persist. The constructor parses the stored text into values_, which Persist later serialises.
 * Damaged text is first copied to a second key, because a later Persist overwrites the original.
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
        // lengthBytesUTF8 leaves out the terminating zero, hence the extra byte. The C++ caller
        // owns the buffer and must free it.
        var n = lengthBytesUTF8(v) + 1;
        var p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) { return 0; }
});
// setItem throws when storage is full or blocked; that becomes 0 here.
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
    std::vector<std::string> dropped;
    bool parsed = ParseSavedText(text, values_, dropped);
    if (parsed && dropped.empty())
        return;
    // as on desktop: the damaged text is kept beside the save, and only what cannot be read is left out
    std::string copyKey = storageKey_ + ".damaged";
    bool kept = frosting_storage_set(copyKey.c_str(), text.c_str()) != 0;
    std::string where = kept ? " (the saved text is kept under '" + copyKey + "')" : "";
    if (!parsed) {
        values_.clear();
        Log::Error("saved preferences are damaged; starting with empty preferences" + where);
        return;
    }
    for (const auto& key : dropped)
        Log::Error("saved preferences: the value of '" + key + "' is not a whole number; that key is dropped" + where);
    // Dropped keys make values_ differ from the stored text, so it counts as unsaved.
    dirty_ = true;
}

bool WebPreferences::Persist() {
    return frosting_storage_set(storageKey_.c_str(), SavedText(values_, /*indented=*/false).c_str()) != 0;
}

} // namespace engine
