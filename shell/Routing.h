#pragma once
#include <string>

/// Routed scene changes: every change but splash -> menu and menu -> kitchen goes through the loading screen.
namespace Routing {

/// Destination codes the loading screen reads.
inline constexpr const char* ToDollCake = "GP";
inline constexpr const char* ToMenu = "Home";
inline constexpr const char* ToKitchen = "CGP";

/// Sets `sceneSave` to the destination code, then loads "Loading".
void GoThroughLoading(const std::string& destinationCode);

} // namespace Routing
