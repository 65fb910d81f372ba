#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

/// One language's texts: what a person reads, keyed by the English the game is written in.
struct LanguageTable {
    std::string code; ///< "es", "fr", ...
    std::vector<std::pair<std::string, std::string>> texts;
};

/// The texts a person reads, in the family's language: the English of the scenes and the code, looked up in the
/// chosen language's table when shown (a text missing from the table shows as written). Only what is drawn
/// changes: a label's own text, the log, analytics, saved keys and scene names stay as written.
class Translations {
public:
    /// Registers a table (a static object of the game's, as components register).
    explicit Translations(const LanguageTable& table);
    Translations() = default;

    /// The first of `preferred` ("es-ES", "de_DE.UTF-8", "pt", ...) with a table, else English.
    static std::string Choose(const std::vector<std::string>& preferred);
    /// The registered languages, English first.
    static std::vector<std::string> Languages();
    /// The table of a language (null for English and unknown codes).
    static const LanguageTable* Table(std::string_view code);

    /// Shows texts in this language from now on (English, or a registered code).
    void Use(const std::string& code);
    const std::string& Language() const { return language_; }
    /// What `source` reads as in the language in use. A label of a word and a number ("Cake 3", "Version 1.0")
    /// takes the word's text and keeps its number.
    const std::string& Show(const std::string& source) const;

private:
    std::string language_ = "en";
    std::unordered_map<std::string, std::string> shown_;
    mutable std::unordered_map<std::string, std::string> numbered_; ///< labels with a number, made once each
};

/// `source` in the running engine's language (as written when there is no engine).
const std::string& Tr(const std::string& source);

} // namespace engine
