#include "world/darkness.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/game_object.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/json_io.h"
#include "render/renderer.h"
#include "world/cell_holders.h"
#include "world/current_tilemap.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tilemap.h"
#include "world/trigger.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

const SavedMembers<Darkness_C>& DarknessMembers() {
  static const SavedMembers<Darkness_C> members = {
      Reflected<&Darkness_C::_lightsOn>("_lightsOn", false),
      Reflected<&Darkness_C::_darknessOn>("_darknessOn", true),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t DARKNESS_TYPE_ID = RegisterComponentType<Darkness_C>("Darkness_C");
const bool DARKNESS_MEMBERS_REGISTERED = RegisterSavedMembers(DarknessMembers());

// The cells under the box are taken this far inside its edges, so that a box on cell borders
// covers no neighbour.
constexpr float COVER_MARGIN = 0.01f;
// Bit 3 of a cell's flags: the cell gives light.
constexpr std::uint32_t LIGHT_FLAG = 8;

// Constant-initialised: the installer may run before this file's dynamic initialisers.
BurningTest burningTest = nullptr;

}  // namespace

void SetBurningTest(BurningTest test) { burningTest = test; }

void Darkness_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(DarknessMembers(), *this, json, false);
}

void Darkness_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(DarknessMembers(), *this, json, true);
}

void Darkness_C::Save(Json::Value& json) { WriteSavedMembers(DarknessMembers(), *this, json); }

void Darkness_C::Init(GameObject*) {
  litTiles.clear();
  coveredTiles.clear();
  CollectInside();
}

void Darkness_C::Shutdown() {
  if (_darknessOn) Hide();
  litTiles.clear();
  coveredTiles.clear();
}

void Darkness_C::CollectInside() {
  coveredTiles.clear();
  litTiles.clear();
  const Transform_C* transform = owner == nullptr ? nullptr : owner->GetComponent<Transform_C>();
  Tilemap_C* map = CurrentTilemap();
  if (transform != nullptr && map != nullptr) {
    const float halfW = std::fabs(transform->_scale.x) * 0.5f;
    const float halfH = std::fabs(transform->_scale.y) * 0.5f;
    const L_Math::Vector2D centre = transform->_position;
    coveredTiles = map->TilesInWorldRect(centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH,
                                         COVER_MARGIN, COVER_MARGIN);
  }
  for (Tile* tile : coveredTiles) {
    if (IsLitTile(*tile)) litTiles.push_back(tile);
  }
}

bool Darkness_C::IsLitTile(Tile& tile) {
  if (tile.HasStatus(TILE_STATUS_FIRE)) return true;
  if ((tile.flags & LIGHT_FLAG) != 0) return true;
  if (burningTest == nullptr || tile.grid == nullptr) return false;
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  // Occupant lists keep the handles of objects that have gone.
  for (const ObjectHandle handle : tile.grid->OccupantsOf(tile)) {
    if (!system.IsValid(handle)) continue;
    if (burningTest(*system.GetObject(handle))) return true;
  }
  return false;
}

void Darkness_C::Hide() { SetShown(false); }

void Darkness_C::Show() { SetShown(true); }

void Darkness_C::SetShown(bool shown) {
  if (owner != nullptr) {
    if (Renderer_C* renderer = owner->GetComponent<Renderer_C>()) {
      if (shown) {
        renderer->ShowAllLayers();
      } else {
        renderer->HideAllLayers();
      }
    }
    if (EventHandler_C* events = owner->GetComponent<EventHandler_C>()) events->_receiveEvents = shown;
    if (Trigger_C* triggers = owner->GetComponent<Trigger_C>()) triggers->_triggersEnabled = shown;
  }
  _darknessOn = shown;
}

void Darkness_C::Step() {
  if (_lightsOn) return;
  if (_darknessOn) {
    for (Tile* tile : coveredTiles) {
      if (IsLitTile(*tile)) litTiles.push_back(tile);
    }
    if (!litTiles.empty()) Hide();
    return;
  }
  // Only the cells that lifted the overlay keep it lifted; a cell lit since then lifts it again
  // at the next pass.
  std::erase_if(litTiles, [](Tile* tile) { return !IsLitTile(*tile); });
  if (litTiles.empty()) Show();
}

DarknessManager::DarknessManager(std::string typeName)
    : ComponentManager_Base<Darkness_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {
  AddCellsReplacedListener(&DarknessManager::OnCellsReplaced);
}

DarknessManager& DarknessManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static DarknessManager& manager = *ComponentSystemManager::Instance().GetComponentManager<DarknessManager>();
  return manager;
}

void DarknessManager::OnUpdate() {
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive()) wrapper.Component()->Step();
  }
}

void DarknessManager::OnCellsReplaced(Tilemap_C&) {
  DarknessManager& manager = Get();
  for (int i = 0; i < manager.wrappers.Used(); ++i) {
    Wrapper& wrapper = manager.wrappers.At(i);
    // The cells they held are gone: collected again from whatever map is current now.
    if (wrapper.IsActive()) wrapper.Component()->CollectInside();
  }
}

}  // namespace ComponentManagers
