#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Paths.h"
#include "engine/input/InputScript.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/Translations.h"
#include "shell/GameManager1.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/Missing.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Label {
    std::string where, text;
    Vec2 box;
    float fontSize;
};

const char* kNumberWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

const nlohmann::json& Items(const nlohmann::json& o, const char* key) {
    static const nlohmann::json none = nlohmann::json::array();
    auto it = o.find(key);
    return it != o.end() && it->is_array() ? *it : none;
}

// every text label of the shipped scenes and prefabs, with its box; the ones code fills get what code writes
void Collect(const nlohmann::json& o, const std::string& file, std::vector<Label>& out) {
    if (!o.is_object())
        return;
    Vec2 box{0, 0};
    const nlohmann::json* text = nullptr;
    for (const auto& c : Items(o, "components")) {
        if (!c.is_object())
            continue;
        if (c.value("type", "") == "RectSize" && c.contains("size"))
            box = {c["size"][0].get<float>(), c["size"][1].get<float>()};
        if (c.value("type", "") == "Text")
            text = &c;
    }
    std::string where = file + ":" + o.value("name", "");
    if (text) {
        float size = text->value("fontSize", 0.4f);
        std::string t = text->value("text", "");
        if (where.find("ParentalGate.json:Question") != std::string::npos)
            for (const char* word : kNumberWords)
                out.push_back({where, std::string("Ask a grown-up!\nTap the number ") + word, box, size});
        else if (where.find("ParentsCorner.json:Version") != std::string::npos)
            out.push_back({where, "Version 10.25", box, size});
        else if (t == "Cake 1")
            out.push_back({where, "Cake 12", box, size});
        else if (!t.empty())
            out.push_back({where, t, box, size});
    }
    for (const auto& ch : Items(o, "children"))
        Collect(ch, file, out);
}

std::vector<Label> GameLabels() {
    std::vector<Label> labels;
    // the ad test screen and the demo scene are QA's and stay in English
    for (const auto& entry : fs::recursive_directory_iterator(ScenesDir())) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json" || name == "build.json" || name.rfind("AdDemo", 0) == 0 ||
            name.rfind("Demo", 0) == 0)
            continue;
        std::ifstream in(entry.path());
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded())
            continue;
        for (const auto& o : Items(doc, "objects"))
            Collect(o, name, labels);
        if (doc.contains("object"))
            Collect(doc["object"], name, labels);
    }
    return labels;
}

std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + size_t(k) < s.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

} // namespace

TEST(Translations, TheFamilysLanguageIsTheFirstOneWithATable) {
    struct Case {
        std::vector<std::string> preferred;
        const char* want;
    };
    const Case cases[] = {
        {{}, "en"},
        {{"es_ES.UTF-8"}, "es"},
        {{"de_AT"}, "de"},
        {{"pt-BR"}, "pt"},
        {{"FR"}, "fr"},
        {{"it_IT@euro"}, "it"},
        {{"C"}, "en"},
        {{"POSIX"}, "en"},
        {{"ja-JP", "fr-CA", "es"}, "fr"}, // the browser's list: the first one the game speaks
        {{"en-GB", "de"}, "en"},
        {{"nl", "sv"}, "en"},
    };
    for (const Case& c : cases) {
        std::string list;
        for (const auto& p : c.preferred)
            list += p + " ";
        EXPECT_EQ(Translations::Choose(c.preferred), c.want) << list;
    }
    EXPECT_EQ(Translations::Languages(), (std::vector<std::string>{"en", "es", "fr", "de", "pt", "it"}));
}

// Every text of every language, drawn in its own box with the shipped font: every letter is in the font, and the
// text fits (wrapped, shrunk if it must) without going outside the box. Every table entry names a text the game
// really shows, so a changed English text cannot silently lose its translations.
TEST(Translations, EveryTextOfEveryLanguageFitsItsBoxInTheShippedFont) {
    Font font;
    if (!font.Rasterise(AssetsDir() + "/fonts/ui.ttf"))
        FROSTING_MISSING("the built font " << AssetsDir() << "/fonts/ui.ttf");
    std::vector<Label> labels = GameLabels();
    ASSERT_GT(labels.size(), 20u);
    std::set<std::string> english{"Cake", "Version"};
    for (const Label& l : labels)
        english.insert(l.text);

    for (const std::string& code : Translations::Languages()) {
        SCOPED_TRACE(code);
        Translations texts;
        texts.Use(code);
        std::set<std::string> keys;
        if (const LanguageTable* table = Translations::Table(code))
            for (const auto& entry : table->texts)
                keys.insert(entry.first);
        for (const Label& l : labels) {
            const std::string& shown = texts.Show(l.text);
            // a text with letters has its own entry ("Cake 12" is "Cake" and a number)
            bool letters =
                l.text.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos;
            std::string word = l.text.substr(0, l.text.rfind(' '));
            if (code != "en" && letters) {
                EXPECT_TRUE(keys.count(l.text) || keys.count(word))
                    << l.where << ": \"" << l.text << "\" has no text in this language";
            }
            for (uint32_t cp : CodePoints(shown))
                EXPECT_TRUE(cp == '\n' || font.Covers(cp)) << l.where << ": U+" << std::hex << cp << " not in the font";
            float lh = font.FitLineHeight(shown, l.box, l.fontSize);
            float scale = lh / font.LineHeight();
            std::vector<PlacedGlyph> glyphs;
            Vec2 size;
            font.Layout(shown, l.box.x / scale, TextAlign::Left, glyphs, size);
            EXPECT_LE(size.x * scale, l.box.x * 1.001f) << l.where << ": \"" << shown << "\" is wider than its box";
            EXPECT_LE(size.y * scale, l.box.y * 1.001f) << l.where << ": \"" << shown << "\" is taller than its box";
            EXPECT_GE(lh, l.fontSize * 0.5f) << l.where << ": \"" << shown << "\" shrinks below half its size";
        }
        if (const LanguageTable* table = Translations::Table(code)) {
            for (const auto& [source, text] : table->texts)
                EXPECT_TRUE(english.count(source)) << "\"" << source << "\" is shown nowhere";
        }
    }
}

// The language changes what is drawn, nothing else: the grown-up's playthrough in Spanish writes the same log
// (scene names, gate numbers, analytics lines) and the same saved keys as in English, and labels keep their
// English text for the code and the tests that read them.
TEST_F(ShellFixture, TheLogAndTheSavedKeysNeverChangeWithTheLanguage) {
    auto playthrough = [&](const std::string& code) {
        GameManager1::Instance().ResetForNewRun();
        play.reset();
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        engine->texts.Use(code);
        play = std::make_unique<frosting::test::Play>(*engine);
        prefs().SetInt("CurrentCake", 2);
        Boot();
        std::string error;
        EXPECT_TRUE(StartInputScript(*engine, ScenesDir() + "/ParentsCorner.script", error)) << error;
        engine->input.onScreenshot = nullptr;
        play->Advance(19);
        std::string shown = play->Object("Canvas/SelectionPanel/Title")->Get<Text>()->GetText();
        // the network library says how long a refused connection took: wall-clock time, not the game's
        std::vector<std::string> lines = play->Log().Lines();
        static const std::regex took("after [0-9]+ ms");
        for (std::string& line : lines)
            line = std::regex_replace(line, took, "after N ms");
        return std::make_tuple(lines, engine->prefs->Values(), shown);
    };
    auto [englishLog, englishKeys, englishTitle] = playthrough("en");
    auto [spanishLog, spanishKeys, spanishTitle] = playthrough("es");
    EXPECT_EQ(engine->texts.Language(), "es");
    EXPECT_EQ(englishLog, spanishLog);
    EXPECT_EQ(englishKeys, spanishKeys);
    EXPECT_EQ(spanishTitle, "Pick a cake!");
    EXPECT_EQ(Tr("Pick a cake!"), "¡Elige un pastel!");
    EXPECT_EQ(Tr("Cake 3"), "Pastel 3"); // a numbered label keeps its number
}
