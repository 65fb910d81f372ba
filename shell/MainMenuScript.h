#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

/// The main menu: title and link buttons slide in, the play button pops, the cake list unlocks entries 0 to
/// "CurrentCake", and a chosen cake opens the kitchen. The links leave the game only through a grown-up's gate.
class MainMenuScript : public engine::ComponentT<MainMenuScript> {
public:
    static constexpr const char* kTypeName = "MainMenuScript";

    engine::Handle<engine::GameObject> Title;                   ///< slides in
    engine::Handle<engine::GameObject> TitleRef;                ///< the title's resting place
    engine::Handle<engine::GameObject> SelectionPanel;          ///< the cake list, hidden until play is pressed
    engine::Handle<engine::GameObject> content;                 ///< one child per cake, in level order
    engine::Handle<engine::GameObject> play;                    ///< pops up at the end of the intro
    engine::Handle<engine::GameObject> ppRef, mgRef, rateusRef; ///< resting places of the link buttons
    engine::Handle<engine::GameObject> pp, mg, rateus;          ///< privacy, more games, rate us
    engine::Handle<engine::GameObject> popup;                   ///< warning popup shown for 3 s
    engine::Handle<engine::GameObject> hint;                    ///< a finger that shows a waiting child what to tap

    /// Shows the cake list.
    void Play();
    /// Sets the doll-cake level and opens the kitchen directly.
    void MoveToLoading(int32_t levelNo);
    /// Shows the warning popup for 3 s of real time.
    void popupWarning();
    /// Opens the privacy-policy page.
    void PrivacyPolicy();
    /// Opens the store page of the publisher's other games.
    void MoreGames();
    /// Opens this app's store page.
    void RateUS();
    /// Closes the cake list (its close button, Escape and the back key).
    void ClosePanel();
    /// Hides the warning popup before its 3 s are up (a tap on it).
    void HidePopup();

    /// The addresses the three links open (build settings plus the bundle id read now).
    static std::string PrivacyPolicyAddress();
    static std::string MoreGamesAddress();
    static std::string RateUsAddress();

    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Intro();
    engine::Routine PopupSequence();
    void ShowCakeToBakeFirst();
    engine::GameObject* HintTarget() const;
    void UpdateHint();
    bool started_ = false;
    engine::Handle<engine::GameObject> hintTarget_;
    double quietSince_ = 0;
    double hintShownAt_ = -1;
};
