#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/scene/AssetRefs.h"

/// The rival cake's three layers take random pictures when it first shows (from the game's seeded draws, so the
/// same seed brings the same rival).
class RandomizeCake : public engine::ComponentT<RandomizeCake> {
public:
    static constexpr const char* kTypeName = "RandomizeCake";
    std::vector<engine::SpriteRef> Layer1, Layer2, Layer3; ///< candidates for children 0, 1 and 2
    void RandomizeCakeLook();
    void Awake() override { RandomizeCakeLook(); }
};

/// A rival doll dressed at random: every dress part an overlay colour, then two different accessories (a
/// colourful one coloured, a stamp kind copied onto up to seven spots).
class RandomizeCharacter : public engine::ComponentT<RandomizeCharacter> {
public:
    static constexpr const char* kTypeName = "RandomizeCharacter";
    /// Copies of a stamp accessory placed at most.
    static constexpr int kStampCopies = 7;

    std::vector<engine::Color> colorForAll;
    engine::Handle<engine::GameObject> OverlaySheet;           ///< its children carry overlay colours (the dress parts)
    std::vector<engine::Handle<engine::GameObject>> accessory; ///< candidates, each with an AccessoryScript
    std::vector<engine::Handle<engine::GameObject>> positions; ///< spots for the stamps

    void AccessoryRandomness();
    void Awake() override;

private:
    engine::Color AnyColour();
};
