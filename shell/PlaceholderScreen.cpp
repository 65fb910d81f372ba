/*
 * Leaves a scene through the loading screen: each operation hands Routing a different destination,
 * and the registration at the end gives the names by which scenes bind their buttons to them.
 */
#include "shell/PlaceholderScreen.h"

#include "engine/scene/ComponentRegistry.h"
#include "shell/Routing.h"

void PlaceholderScreen::Home() {
    Routing::GoThroughLoading(Routing::ToMenu);
}
void PlaceholderScreen::ToDollCake() {
    Routing::GoThroughLoading(Routing::ToDollCake);
}
void PlaceholderScreen::NextCake() {
    Routing::GoThroughLoading(Routing::ToKitchen);
}

namespace {

engine::Registration<PlaceholderScreen> placeholderScreenRegistration([](auto& r) {
    r.Op("Home", &PlaceholderScreen::Home).Op("ToDollCake", &PlaceholderScreen::ToDollCake);
    r.Op("NextCake", &PlaceholderScreen::NextCake);
});

} // namespace
