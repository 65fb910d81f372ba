#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Drawable.h"

namespace engine {

/// Default look of sprites.
inline constexpr const char* kDefaultSpriteShader = "Sprites/Default";
/// Default look of interface images.
inline constexpr const char* kDefaultInterfaceShader = "UI/Default";
/// Draws in shades of grey.
inline constexpr const char* kGrayscaleShader = "Custom/UI/Grayscale";

/// How a sprite or interface image is drawn: which shader. Shared by every renderer it is applied to.
struct Material {
    /// Name of the shader; the renderer draws unknown names with the default shader.
    std::string shader = kDefaultSpriteShader;
    /// Kept out of saved and listed assets while set (a private, made-at-run-time material).
    bool hidden = false;
};

/// A material kept by renderers and images; null means the default look.
using MaterialRef = std::shared_ptr<Material>;

/// True when the renderer has a shader of this name.
bool ShaderExists(const std::string& name);
/// A fresh material drawing with the named shader, or null when no shader has that name.
MaterialRef MakeMaterial(const std::string& shader);
/// True when the material draws in grayscale.
bool IsGrayscale(const MaterialRef& material);

/// Draws the sprite renderer or interface image on its object in grayscale while enabled.
///
/// The plain switch for scenes that need no material handling of their own.
class Grayscale : public DrawnComponentT<Grayscale> {
public:
    static constexpr const char* kTypeName = "Grayscale";
    void Collect(DrawList& list) override { list.AddEffects(kGrayed); }
};

} // namespace engine
