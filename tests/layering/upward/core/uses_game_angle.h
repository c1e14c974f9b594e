#pragma once

// The angle form searches the source root too: the layering check must refuse it.
#include <game/level.h>
