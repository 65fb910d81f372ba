#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/AssetRefs.h"

/// The grown-ups' own screen, behind the grown-up's gate: the music and sound switches, "Start again" (after two
/// confirmations), the privacy policy and the studio's page (each through the gate again), the app's version.
/// It stands over the menu as the gate does; its close button, the shade, Escape or the back key close it.
class ParentsCorner : public engine::ComponentT<ParentsCorner> {
public:
    static constexpr const char* kTypeName = "ParentsCorner";
    /// The prefab placed over the menu.
    static constexpr const char* kPrefab = "ParentsCorner";

    engine::Handle<engine::GameObject> firstConfirmation;  ///< "Start again?" with yes and no
    engine::Handle<engine::GameObject> secondConfirmation; ///< "Are you sure?" with clear and keep
    engine::Handle<engine::GameObject> version;            ///< its Text shows the app's version

    /// Asks the gate, then puts the corner on screen.
    static void Open();
    /// The corner on screen, or null.
    static ParentsCorner* Showing();
    /// Clears the child's progress: every cake, the creams, the unlocked menu entries and the first-tasting mark.
    /// The switches and what rewarded videos unlocked stay. In-memory state goes back to a fresh start.
    static void ClearProgress();

    /// Closes the corner.
    void Close();
    /// "Start again" pressed: the first confirmation.
    void AskStartAgain();
    /// Yes on the first confirmation: the second one.
    void ConfirmStartAgain();
    /// Clear on the second confirmation: progress goes and the menu opens again, fresh.
    void StartAgain();
    /// No or keep on either confirmation.
    void CancelStartAgain();
    /// The privacy policy and the studio's page, each through the gate.
    void PrivacyPolicy();
    void StudioPage();

    void Start() override;
    void Update() override;

private:
    void ShowOnly(engine::GameObject* confirmation);
};

/// A music or sound switch: a button whose picture follows its key ("MusicB" or "SoundB": 1 is off, anything
/// else on) every frame, so two switches of one key (the menu's and the parents' corner's) always agree. Flipping
/// it writes the key and applies it at once.
class SoundSwitch : public engine::ComponentT<SoundSwitch> {
public:
    static constexpr const char* kTypeName = "SoundSwitch";

    std::string key;             ///< "MusicB" or "SoundB"
    engine::SpriteRef onSprite;  ///< shown while the key is not 1
    engine::SpriteRef offSprite; ///< shown while the key is 1

    /// The switch is on (the key is not 1).
    bool On() const;
    /// On to off, off to on.
    void Flip();

    void Update() override;
};

/// The menu's small parents' button: asks the gate, then opens the corner.
class ParentsCornerButton : public engine::ComponentT<ParentsCornerButton> {
public:
    static constexpr const char* kTypeName = "ParentsCornerButton";
    void Open() { ParentsCorner::Open(); }
};
