#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/AssetRefs.h"

/// One layer picture of a cake-choice button: shows what the child chose for that layer of that saved cake.
///
/// Where it sits says which picture it is: its parent's place among the button's children is the tier, its own
/// place the slot (two creams, then the decoration), the button's place among the buttons the cake number (unless
/// the row starts later than the first cake: cakeNumber).
class CakeSaving : public engine::ComponentT<CakeSaving> {
public:
    static constexpr const char* kTypeName = "CakeSaving";

    /// The pictures this layer can show, in the order of the kitchen panel the stored number counts in.
    std::vector<engine::SpriteRef> Layers;
    /// Shows this picture instead of a saved one (the level's own cake when none was baked); -1: the saved one.
    int32_t fixedIndex = -1;
    /// The saved cake shown; -1: the button's place among the buttons.
    int32_t cakeNumber = -1;

    /// The saved number for this layer (0 when never saved).
    int32_t SavedIndex() const;
    /// Shows the picture (the saved one, or the fixed one).
    void Apply();
    void Awake() override { Apply(); }
};
