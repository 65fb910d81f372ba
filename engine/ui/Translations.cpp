/*
 * Keeps a list of registered language tables and looks up the texts of the one in use.
 * Constructing a Translations from a table registers it; Choose picks a code, Use copies that
 * table into a map, and Show answers from it, falling back to the source text.
 */
#include "engine/ui/Translations.h"

#include <cctype>

#include "engine/Engine.h"

namespace engine {

namespace {

std::vector<const LanguageTable*>& Registered() {
    // Local to the function so that it is built on first use, whatever order static objects in
    // different source files are constructed in.
    static std::vector<const LanguageTable*> tables;
    return tables;
}

// "de_DE.UTF-8", "pt-BR", "es" -> "de", "pt", "es"
std::string CodeOf(std::string_view tag) {
    std::string code;
    for (char c : tag) {
        // The cast matters: passing a negative char to isalpha is undefined.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

} // namespace

Translations::Translations(const LanguageTable& table) {
    // Only the address is kept, so the table must outlive every lookup.
    Registered().push_back(&table);
}

const LanguageTable* Translations::Table(std::string_view code) {
    for (const LanguageTable* t : Registered())
        if (code == t->code)
            return t;
    return nullptr;
}

std::vector<std::string> Translations::Languages() {
    std::vector<std::string> codes{"en"};
    for (const LanguageTable* t : Registered())
        codes.push_back(t->code);
    return codes;
}

std::string Translations::Choose(const std::vector<std::string>& preferred) {
    for (const std::string& tag : preferred) {
        std::string code = CodeOf(tag);
        // English counts as available without a table, so "en-GB" before "es" gives "en" even when
        // Spanish is registered.
        if (code == "en" || Table(code))
            return code;
    }
    return "en";
}

void Translations::Use(const std::string& code) {
    shown_.clear();
    // These labels were built from the previous language's words and would otherwise still be
    // shown.
    numbered_.clear();
    const LanguageTable* table = Table(code);
    language_ = table ? code : "en";
    // If a table repeats a key, emplace keeps the first entry.
    if (table)
        for (const auto& [english, text] : table->texts)
            shown_.emplace(english, text);
}

const std::string& Translations::Show(const std::string& source) const {
    if (shown_.empty())
        return source;
    if (auto it = shown_.find(source); it != shown_.end())
        return it->second;
    if (auto it = numbered_.find(source); it != numbered_.end())
        return it->second;
    // "Cake 3": the word before a last number of digits and dots
    size_t space = source.rfind(' ');
    // "Cake " and "Cake 3a" stop here; "Cake 3" goes on to look up "Cake".
    if (space == std::string::npos || space + 1 == source.size() ||
        source.find_first_not_of("0123456789.", space + 1) != std::string::npos)
        return source;
    auto word = shown_.find(source.substr(0, space));
    if (word == shown_.end())
        return source;
    // The suffix " 3" keeps its space. Storing the result lets a reference be returned, and later
    // insertions do not move it; Use does end its life.
    return numbered_.emplace(source, word->second + source.substr(space)).first->second;
}

const std::string& Tr(const std::string& source) {
    Engine* e = Engine::TryGet();
    return e ? e->texts.Show(source) : source;
}

} // namespace engine
