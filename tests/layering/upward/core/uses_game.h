#pragma once

// A core header that reaches up into the game folder: the layering check must refuse it.
#include "game/level.h"
