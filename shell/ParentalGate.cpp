/*
 * Holds an outgoing address or a callback back until a number question is answered. Stand and Then
 * both build the prefab, store what is waiting in url_ or then_, and call Ask to draw the numbers;
 * Answer or Close ends the gate, whichever comes first. Whether a question is open is read from
 * the world through Showing, so both entry points look there before they build another.
 */
#include "shell/ParentalGate.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr const char* kNumberWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr const char* kRightSound = "unlock";
constexpr const char* kWrongSound = "lock";

// A missing object or one without a Text is passed over, so an incomplete prefab shows a blank
// label instead of stopping the gate.
void SetLabel(GameObject* o, const std::string& text) {
    if (!o)
        return;
    if (auto* t = o->Get<Text>())
        t->SetText(text);
}

} // namespace

ParentalGate* ParentalGate::Showing() {
    GameObject* o = Engine::Get().world.FindActive(kPrefab);
    return o ? o->Get<ParentalGate>() : nullptr;
}

void ParentalGate::OpenAddress(const std::string& url) {
    Engine::Get().app.OpenURL(url);
}

ParentalGate* ParentalGate::Build() {
    Engine& e = Engine::Get();
    // drawn over the scene's interface, so its shade takes every tap meant for the screen behind it
    GameObject* canvas = e.world.FindActive("Canvas");
    GameObject* gate = SceneLoader::Instantiate(e.world, kPrefab, canvas);
    return gate ? gate->Get<ParentalGate>() : nullptr;
}

// Returns true on every path, so a gate that could not be built also counts as having taken the
// address.
bool ParentalGate::Stand(const std::string& url) {
    if (Showing())
        return true; // one question at a time: a second tap behind the shade opens nothing
    ParentalGate* g = Build();
    if (!g) {
        Log::Error("the grown-up's gate could not be built; the address stays closed");
        return true;
    }
    g->url_ = url;
    g->Ask();
    return true;
}

void ParentalGate::Then(std::function<void()> then) {
    if (!then || Showing())
        return;
    // A callback has no address and so never passes through the app's gate hook; the build's
    // setting has to be read here.
    if (!Engine::Get().app.parentalGate) {
        then();
        return;
    }
    ParentalGate* g = Build();
    if (!g) {
        Log::Error("the grown-up's gate could not be built; it stays closed");
        return;
    }
    g->then_ = std::move(then);
    g->Ask();
}

namespace {
// every address the game hands over, from any scene, meets the gate first
engine::AppHooks gateHook([](AppServices& app) {
    app.gate = [](const std::string& url) { return ParentalGate::Stand(url); };
});
} // namespace

void ParentalGate::Ask() {
    Random& random = Engine::Get().random;
    // three different numbers from 1 to 9, one of them the one asked for, in a random place
    std::array<int, 9> pool{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Shuffles from the back: slot i swaps with one from 0 to i, so no number is lost or doubled
    // and the first three differ. If they come out as 4, 9, 2 and the next draw gives 1, the
    // target is 9 and the question says "nine".
    for (int i = 8; i > 0; --i)
        std::swap(pool[size_t(i)], pool[size_t(random.RangeInclusive(0, i))]);
    std::copy_n(pool.begin(), 3, choices_.begin());
    target_ = choices_[size_t(random.RangeExclusive(0, 3))];
    SetLabel(question.Get(), std::string("Ask a grown-up!\nTap the number ") + kNumberWords[target_]);
    Log::Info("grown-up's gate: numbers " + std::to_string(choices_[0]) + " " + std::to_string(choices_[1]) + " " +
              std::to_string(choices_[2]) + ", the one asked for is " + std::to_string(target_));
    for (int i = 0; i < 3; ++i)
        if (GameObject* button = answers ? answers->Child(i) : nullptr)
            SetLabel(button->Find("Label"), std::to_string(choices_[size_t(i)]));
}

void ParentalGate::Answer(int index) {
    // answered_ lets only the first answer or close count. An index outside 0 to 2 would read
    // beyond choices_.
    if (answered_ || index < 0 || index > 2)
        return;
    answered_ = true;
    Engine& e = Engine::Get();
    bool right = choices_[size_t(index)] == target_;
    e.audio.PlayOneShot(right ? kRightSound : kWrongSound);
    // a wrong number closes the gate: guessing again means starting again
    std::function<void()> then = std::move(then_);
    e.world.Destroy(&gameObject());
    if (right && then)
        then();
    else if (right)
        e.app.OpenURLPastGate(url_);
}

void ParentalGate::Close() {
    if (answered_)
        return;
    // Set here too, so a number tapped after closing opens nothing.
    answered_ = true;
    Engine::Get().world.Destroy(&gameObject());
}

void ParentalGate::Update() {
    if (Engine::Get().input.KeyPressed("escape"))
        Close();
}

namespace {

engine::Registration<ParentalGate> parentalGateRegistration([](auto& r) {
    r.Field("question", &ParentalGate::question).Field("answers", &ParentalGate::answers);
    r.Op("Answer", &ParentalGate::Answer).Op("Close", &ParentalGate::Close);
});

} // namespace
