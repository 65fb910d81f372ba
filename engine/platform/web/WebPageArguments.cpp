// The page's address stands for the browser build's command line.
#ifdef __EMSCRIPTEN__

#include "engine/platform/web/WebPageArguments.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// clang-format off
EM_JS(char*, frosting_web_query, (), {
    var text = (typeof location === 'undefined') ? '' : String(location.search || '');
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
// clang-format on

namespace engine {

PageArguments ReadThisPageArguments() {
    char* query = frosting_web_query();
    std::string text = query ? query : "";
    std::free(query);
    return ReadPageArguments(text);
}

} // namespace engine

#endif // __EMSCRIPTEN__
