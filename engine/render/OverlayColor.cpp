#include "engine/render/OverlayColor.h"
