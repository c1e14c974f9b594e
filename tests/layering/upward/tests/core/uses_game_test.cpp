// A test of core reaching two folders up into the game folder: the layering check must refuse it.
#include "../../game/level.h"
