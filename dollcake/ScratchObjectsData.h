#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// What a group of rubbing steps does to the doll.
enum class ScratchObjectsType : int32_t {
    Making = 0,   ///< rub something away (the wrapping)
    Painting = 1, ///< choose a colour, then rub the paint on
    Overlay = 2,  ///< paint a print on top
};

/// One group of rubbing steps of the doll, kept with the scene: the surfaces in playing order, one hint and one
/// tool per surface, how far the group has come and what kind it is. Data only.
class ScratchObjectsData : public engine::ComponentT<ScratchObjectsData> {
public:
    static constexpr const char* kTypeName = "ScratchObjectsData";

    /// The rubbed surfaces, in playing order: each carries a ScratchSurface and a ProgressChecker, its first
    /// child the card; in painting groups (and two groups after them) child 2 is the colour layer.
    std::vector<engine::Handle<engine::GameObject>> scratchObjects;
    /// One hint per surface, same order.
    std::vector<engine::Handle<engine::GameObject>> scratchObjectsInd;
    /// Index of the surface being worked; grows by one per finished surface.
    int32_t tempCount = 0;
    /// One tool per surface, same order; each carries a Drag.
    std::vector<engine::Handle<engine::GameObject>> tool;
    ScratchObjectsType scratchObjectsType = ScratchObjectsType::Making;

    /// Surfaces in the group.
    int Count() const { return int(scratchObjects.size()); }
    /// The surface, hint or tool at i, or null out of range.
    engine::GameObject* ObjectAt(int i) const { return At(scratchObjects, i); }
    engine::GameObject* IndAt(int i) const { return At(scratchObjectsInd, i); }
    engine::GameObject* ToolAt(int i) const { return At(tool, i); }

private:
    static engine::GameObject* At(const std::vector<engine::Handle<engine::GameObject>>& list, int i) {
        return i >= 0 && i < int(list.size()) ? list[size_t(i)].Get() : nullptr;
    }
};
