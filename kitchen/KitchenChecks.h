#pragma once
#include <string>

class CakeMakingScript;
class RandomObjectDropper;
class CheeseDrag;
class Scene2GameManager;
class Scene3GameManager;
class CakeScene2Drag;

/// The kitchen scene's own rules, run by the scene checker on every built component: what the stages rely on
/// that a scene file could get wrong (stage object names, list shapes, a free colour, touch areas that must
/// start off). Each returns the first problem found, or empty.
namespace KitchenChecks {
std::string Controller(const CakeMakingScript& c);
std::string Grating(const RandomObjectDropper& d);
std::string Cheese(const CheeseDrag& d);
std::string Ingredients(const Scene2GameManager& m);
std::string Mixer(const Scene3GameManager& m);
std::string Draggable(const CakeScene2Drag& d);
} // namespace KitchenChecks
