#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// A grown-up's gate before every address that leaves the game, and before the grown-ups' own places (the
/// parents' corner, a photo download): "Ask a grown-up! Tap the number seven", with three round number buttons.
/// The word is something a pre-reader cannot read, so a child's tap does not leave the game. A right answer opens
/// the address (or does what was asked); a wrong one, the close button, Escape or the back key close the gate and
/// leave the screen behind it as it was.
class ParentalGate : public engine::ComponentT<ParentalGate> {
public:
    static constexpr const char* kTypeName = "ParentalGate";
    /// The prefab placed over the screen while the gate is asked.
    static constexpr const char* kPrefab = "ParentalGate";

    engine::Handle<engine::GameObject> question; ///< its Text holds the question
    engine::Handle<engine::GameObject> answers;  ///< three buttons, each with a child "Label" holding a Text

    /// Opens `url` once a grown-up answered the gate, at once when the build has no gate (the same as the app
    /// services' OpenURL, whose gate this is). One gate at a time.
    static void OpenAddress(const std::string& url);
    /// Puts the gate on screen for `url`; false when it cannot be built (the address then stays closed).
    static bool Stand(const std::string& url);
    /// Asks the gate, then runs `then` once a grown-up answered; at once when the build has no gate. Nothing runs
    /// when the gate is refused or cannot be built. One gate at a time: asked while one is up, nothing happens.
    static void Then(std::function<void()> then);
    /// The gate on screen, or null.
    static ParentalGate* Showing();

    /// A number button was pressed (0 to 2, left to right).
    void Answer(int index);
    /// Closes the gate; nothing is opened.
    void Close();
    /// The number asked for and the three shown (tests and a grown-up's eyes).
    int Target() const { return target_; }
    const std::array<int, 3>& Choices() const { return choices_; }

    void Update() override;

private:
    static ParentalGate* Build();
    void Ask();
    std::string url_;
    std::function<void()> then_;
    int target_ = 0;
    std::array<int, 3> choices_{};
    bool answered_ = false;
};
