#pragma once

#include <functional>

#include "components/object_handle.h"

namespace ComponentManagers {

class Tilemap_C;

// The object that carries the current level's Tilemap_C. Levels live above this layer, so the
// level system installs the answer here (the handle of the level's "MainTilemap" object, none
// while no level is current); until it does, whoever sets up a map installs one, as tests do.
// Without a source the answer is none.
using TilemapObjectSource = std::function<EngineManagers::ObjectHandle()>;
void SetCurrentTilemapSource(TilemapObjectSource source);
EngineManagers::ObjectHandle CurrentTilemapObject();
// The Tilemap_C of that object; null when there is none, the handle is stale or the object has
// no Tilemap_C.
Tilemap_C* CurrentTilemap();
// The Tilemap_C of any object handle, with the same tests.
Tilemap_C* TilemapOf(EngineManagers::ObjectHandle handle);

}  // namespace ComponentManagers
