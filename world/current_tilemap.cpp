/*
 * Keeps the installed source of the current map's object handle in a function-local static and
 * resolves handles to their Tilemap_C through the component system. CurrentTilemap is TilemapOf
 * applied to whatever the source returns, or to NONE_OBJECT when no source is set.
 */
#include "world/current_tilemap.h"

#include <utility>

#include "components/component_system_manager.h"
#include "world/tilemap.h"

namespace ComponentManagers {

namespace {

TilemapObjectSource& Source() {
  static TilemapObjectSource source;
  return source;
}

}  // namespace

void SetCurrentTilemapSource(TilemapObjectSource source) { Source() = std::move(source); }

EngineManagers::ObjectHandle CurrentTilemapObject() {
  const TilemapObjectSource& source = Source();
  // An empty std::function throws when called, so it is tested first.
  return source ? source() : EngineManagers::NONE_OBJECT;
}

Tilemap_C* CurrentTilemap() { return TilemapOf(CurrentTilemapObject()); }

Tilemap_C* TilemapOf(EngineManagers::ObjectHandle handle) {
  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  EngineManagers::GameObject* object = system.GetObject(handle);
  return object == nullptr ? nullptr : object->GetComponent<Tilemap_C>();
}

}  // namespace ComponentManagers
