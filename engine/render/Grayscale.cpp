/*
 * Answers questions about materials by comparing shader names with the three known ones, and
 * registers the Grayscale component.
 */
#include "engine/render/Grayscale.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

bool ShaderExists(const std::string& name) {
    return name == kDefaultSpriteShader || name == kDefaultInterfaceShader || name == kGrayscaleShader;
}

MaterialRef MakeMaterial(const std::string& shader) {
    if (!ShaderExists(shader))
        return nullptr;
    auto m = std::make_shared<Material>();
    m->shader = shader;
    return m;
}

// A null material means the default look, so it is not grayscale.
bool IsGrayscale(const MaterialRef& material) {
    return material && material->shader == kGrayscaleShader;
}

namespace {

Registration<Grayscale> grayscaleRegistration([](auto&) {});

} // namespace

} // namespace engine
