/*
 * Gives the scene registry the fields of a rubbing group and the text names of its kinds.
 */
#include "dollcake/ScratchObjectsData.h"

#include "engine/scene/ComponentRegistry.h"

// This specialization has to stand before the registration that may use it, and a new kind needs
// its own entry here.
template <> struct engine::EnumNames<ScratchObjectsType> {
    static constexpr engine::EnumName<ScratchObjectsType> kNames[] = {{ScratchObjectsType::Making, "Making"},
                                                                      {ScratchObjectsType::Painting, "Painting"},
                                                                      {ScratchObjectsType::Overlay, "Overlay"}};
};

namespace {

// tempCount is registered too, so a group's current index is a scene field like its lists.
engine::Registration<ScratchObjectsData> scratchObjectsDataRegistration([](auto& r) {
    r.Field("scratchObjects", &ScratchObjectsData::scratchObjects)
        .Field("scratchObjectsInd", &ScratchObjectsData::scratchObjectsInd)
        .Field("tempCount", &ScratchObjectsData::tempCount)
        .Field("tool", &ScratchObjectsData::tool)
        .Field("scratchObjectsType", &ScratchObjectsData::scratchObjectsType);
});

} // namespace
