#include "shell/PlaceholderScreen.h"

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
