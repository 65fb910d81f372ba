/*
 * Picks the shader for an object's sprite or image by precedence: an enabled overlay, then grey,
 * then plain.
 */
#include "engine/render/DrawParts.h"

#include "engine/core/GameObject.h"
#include "engine/render/Drawable.h"
#include "engine/render/OverlayColor.h"

namespace engine {

ShaderKind EffectShader(const GameObject& obj, uint8_t effects, const MaterialRef& material, Color& effect) {
    if (effects & kOverlaid)
        if (auto* ov = obj.Get<OverlayColor>(); ov && ov->enabled()) {
            // The other returns leave effect untouched, so the caller's initial value stands.
            effect = ov->color;
            return ShaderKind::Overlay;
        }
    if (IsGrayscale(material))
        return ShaderKind::Grayscale;
    if (effects & kGrayed)
        if (auto* g = obj.Get<Grayscale>(); g && g->enabled())
            return ShaderKind::Grayscale;
    return ShaderKind::Sprite;
}

} // namespace engine
