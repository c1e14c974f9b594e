#pragma once

// A path from the including file's folder up and into the game folder: the layering check must refuse it.
#include "../game/level.h"
