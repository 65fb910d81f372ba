/*
 * Builds the texts of failed replies and the encoded bodies of form requests, and looks up the
 * running engine's client; FormEncode passes both halves of each field through UrlEncode.
 */
#include "engine/services/HttpClient.h"

#include "engine/Engine.h"

namespace engine {

HttpClient& HttpClient::Default() {
    return Engine::Get().Http();
}

std::string ReplyTooLongText() {
    return "the reply is longer than " + std::to_string(kMaxReplyBytes) + " bytes";
}

std::string RedirectRefusedText(long status) {
    return "HTTP/1.1 " + std::to_string(status) + " (a redirect; redirects are not followed)";
}

std::string HttpClient::UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Bytes are read as unsigned so that one of 0x80 or more gives table indexes from 0 to 15, not
    // negative ones: 0xC3 becomes %C3.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string HttpClient::FormEncode(const HttpFormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even a field with an empty name adds '=', so only the first field finds this empty.
        if (!out.empty())
            out += '&';
        out += UrlEncode(name);
        out += '=';
        out += UrlEncode(value);
    }
    return out;
}

} // namespace engine
