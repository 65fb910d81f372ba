// What a person reads, in the languages the game speaks besides the English it is written in. Each table is keyed
// by the English text exactly as the scenes and the code write it; a text missing from a table shows in English.
// The grown-up's gate asks with the number's word, so each question is its own text (word order differs).
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Translations.h"

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// Position is what links the languages: entry 0 is "one" and entry 8 is "nine", and GateQuestions
// pairs each word with the translated word at the same place. The words must also match the
// English questions letter for letter, since they become part of the lookup key.
constexpr std::array<const char*, 9> kEnglishNumbers = {"one", "two",   "three", "four", "five",
                                                        "six", "seven", "eight", "nine"};

// the gate's nine questions: "Ask a grown-up!\nTap the number seven" in this language
Texts GateQuestions(const std::string& askAGrownUp, const std::string& tapTheNumber,
                    const std::array<const char*, 9>& numbers) {
    // Traced for Spanish with i = 6: the key is "Ask a grown-up!\nTap the number seven" and the
    // value is "¡Pide ayuda a un adulto!\nToca el número siete". The number goes straight after
    // tapTheNumber, which is why that argument ends with a space.
    Texts out;
    // The array type fixes the length at nine, but a shorter braced list would still compile and
    // leave null pointers at its end, which must not be added to a string. Each language therefore
    // has to give all nine words, in counting order.
    for (size_t i = 0; i < numbers.size(); ++i)
        out.emplace_back(std::string("Ask a grown-up!\nTap the number ") + kEnglishNumbers[i],
                         askAGrownUp + "\n" + tapTheNumber + numbers[i]);
    return out;
}

// Joins a language's screen texts with its gate questions, so that one table holds both. The first
// list is taken by value and extended, which leaves the caller's list untouched; the second is
// only read. Nothing here looks for a key that occurs twice, so the lists must not overlap.
Texts With(Texts texts, const Texts& more) {
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

// Each table has 22 screen texts and the nine gate questions, 31 pairs in all. The left side is a
// key and not just a note: it must keep the English capitals, punctuation and "\n" exactly, so
// "Start again" and the longer "Start again?\n..." are two separate entries. When an English text
// changes in a scene or in code, its key has to change in all five tables, or that text falls back
// to English. The right side may break its lines wherever the language reads best.
const engine::LanguageTable kSpanish{
    "es",
    With(
        {
            {"Loading...", "Cargando..."},
            {"Tap the cake to eat it!", "¡Toca el pastel para comértelo!"},
            {"Cake", "Pastel"},
            {"Cakes!", "¡Pasteles!"},
            {"More stamps?", "¿Más sellos?"},
            {"Pick a cake!", "¡Elige un pastel!"},
            {"Taste!", "¡A probar!"},
            {"This cream is not made yet.\nMake more cream?", "Esta crema aún no está hecha.\n¿Hacemos más?"},
            {"Bake this cake first\nto open the next one!", "¡Hornea primero este pastel\npara abrir el siguiente!"},
            {"For grown-ups", "Para adultos"},
            {"Music", "Música"},
            {"Sounds", "Sonidos"},
            {"Start again", "Empezar de nuevo"},
            {"Privacy policy", "Política de privacidad"},
            {"Our other games", "Nuestros otros juegos"},
            {"Version", "Versión"},
            {"Start again?\nEvery cake and the doll's progress will be cleared.",
             "¿Empezar de nuevo?\nSe borrarán todos los pasteles y el progreso de la muñeca."},
            {"Yes", "Sí"},
            {"No", "No"},
            {"Are you sure?\nThis can't be undone.", "¿Seguro?\nNo se puede deshacer."},
            {"Clear all", "Borrar todo"},
            {"Keep", "Conservar"},
        },
        GateQuestions("¡Pide ayuda a un adulto!", "Toca el número ",
                      {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"}))};

// French puts a no-break space before ! and ?, so a line never starts with one
const engine::LanguageTable kFrench{
    "fr",
    With(
        {
            {"Loading...", "Chargement..."},
            {"Tap the cake to eat it!", "Touche le gâteau pour le manger\u00a0!"},
            {"Cake", "Gâteau"},
            {"Cakes!", "Des gâteaux\u00a0!"},
            {"More stamps?", "Encore des tampons\u00a0?"},
            {"Pick a cake!", "Choisis un gâteau\u00a0!"},
            {"Taste!", "On goûte\u00a0!"},
            {"This cream is not made yet.\nMake more cream?",
             "Cette crème n'est pas encore prête.\nOn en fait plus\u00a0?"},
            {"Bake this cake first\nto open the next one!", "Prépare d'abord ce gâteau\npour ouvrir le suivant\u00a0!"},
            {"For grown-ups", "Pour les parents"},
            {"Music", "Musique"},
            {"Sounds", "Sons"},
            {"Start again", "Recommencer"},
            {"Privacy policy", "Confidentialité"},
            {"Our other games", "Nos autres jeux"},
            {"Version", "Version"},
            {"Start again?\nEvery cake and the doll's progress will be cleared.",
             "Recommencer\u00a0?\nTous les gâteaux et les progrès de la poupée seront effacés."},
            {"Yes", "Oui"},
            {"No", "Non"},
            {"Are you sure?\nThis can't be undone.", "Vous êtes sûr\u00a0?\nC'est définitif."},
            {"Clear all", "Tout effacer"},
            {"Keep", "Garder"},
        },
        GateQuestions("Demande à un adulte\u00a0!", "Touche le nombre ",
                      {"un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf"}))};

// The prompts for the child use the familiar form ("Tippe", "Wähle"), while the last confirmation
// speaks to a grown-up with "Sie"; a new text should follow whichever of the two it is for. "Cake"
// and "Cakes!" need their own entries although the German word is the same, because the lookup
// goes by the English text. "Version" is also listed although it does not change, which shows that
// it was not forgotten.
const engine::LanguageTable kGerman{
    "de",
    With(
        {
            {"Loading...", "Wird geladen..."},
            {"Tap the cake to eat it!", "Tippe auf den Kuchen, um ihn zu essen!"},
            {"Cake", "Kuchen"},
            {"Cakes!", "Kuchen!"},
            {"More stamps?", "Mehr Stempel?"},
            {"Pick a cake!", "Wähle einen Kuchen!"},
            {"Taste!", "Probieren!"},
            {"This cream is not made yet.\nMake more cream?",
             "Diese Creme ist noch nicht gemacht.\nMehr Creme machen?"},
            {"Bake this cake first\nto open the next one!", "Backe erst diesen Kuchen,\num den nächsten zu öffnen!"},
            {"For grown-ups", "Für Erwachsene"},
            {"Music", "Musik"},
            {"Sounds", "Geräusche"},
            {"Start again", "Neu anfangen"},
            {"Privacy policy", "Datenschutz"},
            {"Our other games", "Unsere anderen Spiele"},
            {"Version", "Version"},
            {"Start again?\nEvery cake and the doll's progress will be cleared.",
             "Neu anfangen?\nAlle Kuchen und der Fortschritt der Puppe werden gelöscht."},
            {"Yes", "Ja"},
            {"No", "Nein"},
            {"Are you sure?\nThis can't be undone.", "Sind Sie sicher?\nDas lässt sich nicht rückgängig machen."},
            {"Clear all", "Alles löschen"},
            {"Keep", "Behalten"},
        },
        GateQuestions("Frag einen Erwachsenen!", "Tippe auf die Zahl ",
                      {"eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun"}))};

// The code is the bare "pt" with no region, and the wording is Brazilian ("Carregando...", "Tem
// certeza?"). The number words are the masculine forms "um" and "dois", which agree with "número"
// in the question. As in the other tables, the question has to be phrased so that the number can
// stand last, since GateQuestions can only append it.
const engine::LanguageTable kPortuguese{
    "pt",
    With(
        {
            {"Loading...", "Carregando..."},
            {"Tap the cake to eat it!", "Toque no bolo para comê-lo!"},
            {"Cake", "Bolo"},
            {"Cakes!", "Bolos!"},
            {"More stamps?", "Mais carimbos?"},
            {"Pick a cake!", "Escolha um bolo!"},
            {"Taste!", "Provar!"},
            {"This cream is not made yet.\nMake more cream?", "Este creme ainda não foi feito.\nFazer mais creme?"},
            {"Bake this cake first\nto open the next one!", "Asse este bolo primeiro\npara abrir o próximo!"},
            {"For grown-ups", "Para adultos"},
            {"Music", "Música"},
            {"Sounds", "Sons"},
            {"Start again", "Começar de novo"},
            {"Privacy policy", "Política de privacidade"},
            {"Our other games", "Nossos outros jogos"},
            {"Version", "Versão"},
            {"Start again?\nEvery cake and the doll's progress will be cleared.",
             "Começar de novo?\nTodos os bolos e o progresso da boneca serão apagados."},
            {"Yes", "Sim"},
            {"No", "Não"},
            {"Are you sure?\nThis can't be undone.", "Tem certeza?\nIsto não pode ser desfeito."},
            {"Clear all", "Apagar tudo"},
            {"Keep", "Manter"},
        },
        GateQuestions("Peça ajuda a um adulto!", "Toque no número ",
                      {"um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"}))};

// The privacy entry is deliberately just "Privacy", a label Italian readers know, and "No" is the
// same as in English. The accent in "Sì" matters, as "si" without it is another word. A new key
// belongs in this table as well as in the four above.
const engine::LanguageTable kItalian{
    "it",
    With(
        {
            {"Loading...", "Caricamento..."},
            {"Tap the cake to eat it!", "Tocca la torta per mangiarla!"},
            {"Cake", "Torta"},
            {"Cakes!", "Torte!"},
            {"More stamps?", "Altri timbri?"},
            {"Pick a cake!", "Scegli una torta!"},
            {"Taste!", "Assaggia!"},
            {"This cream is not made yet.\nMake more cream?", "Questa crema non è ancora pronta.\nNe facciamo altra?"},
            {"Bake this cake first\nto open the next one!", "Prima cuoci questa torta\nper aprire la prossima!"},
            {"For grown-ups", "Per i grandi"},
            {"Music", "Musica"},
            {"Sounds", "Suoni"},
            {"Start again", "Ricomincia"},
            {"Privacy policy", "Privacy"},
            {"Our other games", "I nostri altri giochi"},
            {"Version", "Versione"},
            {"Start again?\nEvery cake and the doll's progress will be cleared.",
             "Ricominciare?\nTutte le torte e i progressi della bambola verranno cancellati."},
            {"Yes", "Sì"},
            {"No", "No"},
            {"Are you sure?\nThis can't be undone.", "Sei sicuro?\nNon si può annullare."},
            {"Clear all", "Cancella tutto"},
            {"Keep", "Mantieni"},
        },
        GateQuestions("Chiedi a un adulto!", "Tocca il numero ",
                      {"uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"}))};

// These objects must stay below the tables. Within one source file, globals are initialised from
// top to bottom, so each table is complete when its Translations object is built from it. No other
// code can name these objects, as they sit in an unnamed namespace; building them is their whole
// use. A further language needs its own table above and its own object here.
const engine::Translations spanish(kSpanish), french(kFrench), german(kGerman), portuguese(kPortuguese),
    italian(kItalian);

} // namespace
