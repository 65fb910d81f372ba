#include "engine/platform/web/WebPreferences.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

// clang-format off
EM_JS(char*, frosting_storage_get, (const char* key), {
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        if (v === null) return 0;
        var n = lengthBytesUTF8(v) + 1;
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
    char* text = frosting_storage_get(storageKey_.c_str());
    if (!text)
        return;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    std::free(text);
    if (!doc.is_object()) {
        Log::Error("saved preferences are damaged; starting with none");
        return;
    }
    for (auto& [k, v] : doc.items())
        if (v.is_number_integer())
            values_[k] = v.get<int>();
}

bool WebPreferences::Persist() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_)
        doc[k] = v;
    // keys may hold any text; replace broken UTF-8 rather than throw
    std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return frosting_storage_set(storageKey_.c_str(), text.c_str()) != 0;
}

} // namespace engine
