#include "engine/ui/Text.h"
