#pragma once

// Includes in every form that stay at or below core: the layering check must let them pass.
#include <SDL2/SDL.h>
#include <platform/window.h>
#include "../platform/messages.h"
#include "./diagnostics.h"
#include "../core/math.h"
#include"core/json_io.h"
