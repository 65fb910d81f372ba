#pragma once
#include "engine/platform/PageArguments.h"

namespace engine {

/// The options this page's address asks for (its query string, read by ReadPageArguments).
PageArguments ReadThisPageArguments();

} // namespace engine
