#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/ScratchSurface.h"

namespace engine {

class Image;

/// Shows how far a scratch card has come in a filled interface image on its object: an erasing card fills the
/// image as it is rubbed away, a painting card as it is painted on.
class ScratchProgressFill final : public ComponentT<ScratchProgressFill> {
public:
    static constexpr const char* kTypeName = "ScratchProgressFill";

    /// The card watched.
    Handle<ScratchCard> card;
    /// Fill amount units per second the image moves towards the card's share; 0 jumps there at once.
    float speed = 1.5f;

    void Update() override;
};

} // namespace engine
