#pragma once

// "./" finds nothing beside this file, so the root's game folder answers: the layering check must refuse it.
#include "./game/level.h"
