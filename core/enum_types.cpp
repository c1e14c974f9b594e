// Nothing references this file: the core archive is linked whole, so its static initialisers
// register every enum type before main even in a program that never includes the header.
#include "core/enum_types.h"
