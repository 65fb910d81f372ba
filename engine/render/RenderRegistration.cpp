// Scene-file names of the drawable components: fields as in the classes, operations scenes may bind.
#include "engine/render/Grayscale.h"
#include "engine/render/OverlayColor.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ScratchSurface.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

// Gives each scratch mode the word that stands for it in scene files. It comes before the
// registrations because a template specialisation has to be declared before anything instantiates
// it, and ScratchCard's mode field is of this type.
template <> struct engine::EnumNames<engine::ScratchMode> {
    static constexpr engine::EnumName<engine::ScratchMode> kNames[] = {{engine::ScratchMode::Erase, "Erase"},
                                                                       {engine::ScratchMode::Paint, "Paint"},
                                                                       {engine::ScratchMode::Reveal, "Reveal"}};
};

namespace engine {

namespace {

// A static object, so its constructor runs during static initialisation without a call from
// elsewhere. The lambda lists what a scene may set; sharedMaterial is not among the fields, so
// code has to assign it.
Registration<SpriteRenderer> spriteRenderer([](auto& r) {
    r.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("size", &SpriteRenderer::size)
        .Field("pivot", &SpriteRenderer::pivot);
});

// Only settings are listed: the live particles, the emission clock and the owed fraction are
// run-time state and stay out.
Registration<ParticleEffect> particleEffect([](auto& r) {
    r.Field("sprite", &ParticleEffect::sprite)
        .Field("playOnAwake", &ParticleEffect::playOnAwake)
        .Field("loop", &ParticleEffect::loop)
        .Field("duration", &ParticleEffect::duration)
        .Field("burstCount", &ParticleEffect::burstCount)
        .Field("rate", &ParticleEffect::rate)
        .Field("lifetimeMin", &ParticleEffect::lifetimeMin)
        .Field("lifetimeMax", &ParticleEffect::lifetimeMax)
        .Field("speedMin", &ParticleEffect::speedMin)
        .Field("speedMax", &ParticleEffect::speedMax)
        .Field("direction", &ParticleEffect::direction)
        .Field("spread", &ParticleEffect::spread)
        .Field("gravity", &ParticleEffect::gravity)
        .Field("startSize", &ParticleEffect::startSize)
        .Field("endSize", &ParticleEffect::endSize)
        .Field("startColor", &ParticleEffect::startColor)
        .Field("endTint", &ParticleEffect::endTint)
        .Field("maxParticles", &ParticleEffect::maxParticles)
        .Op("Play", &ParticleEffect::Play)
        .Op("Stop", &ParticleEffect::Stop);
});

// A scene writes mode with the words of the table above. Clear, Fill and ResetMask are operations,
// called by name rather than set.
Registration<ScratchCard> scratchCard([](auto& r) {
    r.Field("size", &ScratchCard::size)
        .Field("maskWidth", &ScratchCard::maskWidth)
        .Field("maskHeight", &ScratchCard::maskHeight)
        .Field("brushRadius", &ScratchCard::brushRadius)
        .Field("mode", &ScratchCard::mode)
        .Field("opaqueOnly", &ScratchCard::opaqueOnly)
        .Field("inputEnabled", &ScratchCard::inputEnabled)
        .Op("Clear", &ScratchCard::Clear)
        .Op("Fill", &ScratchCard::Fill)
        .Op("ResetMask", &ScratchCard::ResetMask);
});

// inputEnabled has the same name as ScratchCard's field but belongs to this component, so a scene
// sets each on its own.
Registration<ScratchSurface> scratchSurface([](auto& r) {
    r.Field("inputEnabled", &ScratchSurface::inputEnabled)
        .Field("cardObject", &ScratchSurface::cardObject)
        .Field("surfaceSprite", &ScratchSurface::surfaceSprite);
});

Registration<OverlayColor> overlayColor([](auto& r) { r.Field("color", &OverlayColor::color); });

// No fields: the component works by being present and enabled, yet it needs this entry for scenes
// to name it.
Registration<Grayscale> grayscale([](auto&) {});

} // namespace
} // namespace engine
