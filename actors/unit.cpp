/*
 * Unit_C reads and writes its members through one table whose readers reject unusable numbers and
 * unknown enum names. It turns "Interactable_C:Interaction" events into changes on the object's
 * Status_C: fire and electric timers, or a blow direction. Each frame, UnitManager::OnUpdate gives
 * every active unit the scaled frame time to count its cooldown down and, when hovered, to draw
 * its health bar. When the map replaces its cells, UnitManager drops every unit's path and
 * destinations. SetUnitTargetTile maps a world point to a cell and gives it to a named unit.
 */
#include "actors/unit.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "actors/interactable.h"
#include "actors/interaction_message.h"
#include "actors/status.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/number_setting.h"
#include "core/json_io.h"
#include "core/time_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "world/cell_holders.h"
#include "world/current_tilemap.h"
#include "world/tile_grid.h"
#include "world/tile_limits.h"
#include "world/tilemap.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// The type first: member registrations record the name it is registered under.
const std::int32_t UNIT_TYPE_ID = RegisterComponentType<Unit_C>(std::string("Unit") + "_C");

// OnEvent acts only on an event text that is exactly the sender, a colon, then this name.
const char* const INTERACTION_EVENT = "Interaction";
const char* const INTERACTABLE_SENDER = "Interactable_C";

// Whether a number read for the member can be used: finite, and not negative for a speed, a time
// or a reach. Prints the line and gives the fallback when not.
template <typename N>
N Usable(const std::string& name, N value, N fallback, bool mayBeNegative) {
  // NaN and infinities fail isfinite. For example, a _moveSpeed of -2 is not negative-capable, so
  // it prints and gives 5.
  if (std::isfinite(value) && (mayBeNegative || value >= 0)) return value;
  Diagnostics::Error("Unit_C") << "Unit_C: " << name << " " << value << " is not "
                               << (mayBeNegative ? "a finite number" : "a finite number of 0 or more") << "; using "
                               << fallback;
  return fallback;
}

template <typename N>
N AnyFinite(const std::string& name, N read, N fallback) {
  return Usable(name, read, fallback, true);
}

template <typename N>
N FiniteNotNegative(const std::string& name, N read, N fallback) {
  return Usable(name, read, fallback, false);
}

// A reach of more cells than any map has would make every look walk that many cells.
float ReachOnAnyMap(const std::string& name, float read, float fallback) {
  // A negative or non-finite reach first becomes the fallback, and that result is then bounded
  // too. For example, 1e6 prints and becomes MAX_TILEMAP_SIDE.
  const float value = FiniteNotNegative(name, read, fallback);
  const auto bound = static_cast<float>(MAX_TILEMAP_SIDE);
  if (value <= bound) return value;
  Diagnostics::Error("Unit_C") << "Unit_C: " << name << " " << value << " reaches beyond any map; using " << bound;
  return bound;
}

// An enum member naming a value its type does not have is printed and takes the fallback.
EnumValue KnownUnitEnum(const std::string& name, EnumValue read, EnumValue fallback) {
  // An index of -1 means the name matched no value of the fallback's type.
  if (read.GetIndex() != -1) return read;
  Diagnostics::Error("Unit_C") << "Unit_C: " << name << " names no " << fallback.GetTypeName() << " value; using "
                               << fallback.GetName();
  return fallback;
}

// A type its enum does not have is the empty value, which casts no element: taken as the default
// Firey, a misspelt guard would set characters alight.
EnumValue ReadUnitType(Json::Value& source, const std::string& name, const EnumValue& fallback) {
  // The empty value carries no type name to look a text up in.
  const bool empty = fallback.GetIndex() == -1;
  // An empty fallback with no such key is returned unread, so it is never looked up.
  if (empty && !(source.isObject() && source.isMember(name))) return fallback;
  const EnumValue value = ReadJsonEnumValue(source, name, empty ? UNIT_TYPE_FIREY : fallback);
  // The unknown name is printed, but the empty value is kept rather than replaced.
  if (value.GetIndex() == -1) {
    Diagnostics::Error("Unit_C") << "Unit_C: " << name << " names no " << UNIT_TYPE_FIREY.GetTypeName()
                                 << " value; using the empty type";
  }
  return value;
}

// Read in this order: the maximum health defaults to the health. Setting an enum member by name
// goes through the unit's setter.
const SavedMembers<Unit_C>& UnitMembers() {
  static const SavedMembers<Unit_C> members = {
      Reflected<&Unit_C::_health>("_health", 1.0f, AnyFinite<float>),
      SavedDefaultingTo<&Unit_C::_maxHealth, &Unit_C::_health>("_maxHealth", AnyFinite<float>),
      Reflected<&Unit_C::_moveSpeed>("_moveSpeed", 5.0f, FiniteNotNegative<float>),
      Reflected<&Unit_C::_type, &Unit_C::SetType>("_type", UNIT_TYPE_FIREY, nullptr, ReadUnitType),
      Reflected<&Unit_C::_cooldown>("_cooldown", 5.0f, FiniteNotNegative<float>),
      Reflected<&Unit_C::_range>("_range", 5.0f, ReachOnAnyMap),
      Reflected<&Unit_C::_damageRange>("_damageRange", 99.0f, ReachOnAnyMap),
      Saved<&Unit_C::_beforeCast>("_beforeCast", 3.0, FiniteNotNegative<double>),
      Saved<&Unit_C::_afterCast>("_afterCast", 2.0, FiniteNotNegative<double>),
      Reflected<&Unit_C::_damage>("_damage", 1.0f, AnyFinite<float>),
      Reflected<&Unit_C::_team, &Unit_C::SetTeam>("_team", TEAM_PRISONER, KnownUnitEnum),
      Reflected<&Unit_C::_hostility, &Unit_C::SetHostility>("_hostility", HOSTILITY_NON_HOSTILE, KnownUnitEnum),
  };
  return members;
}

// This is defined after UNIT_TYPE_ID in the same file, so static initialisation registers the type
// first.
const bool UNIT_MEMBERS_REGISTERED = RegisterSavedMembers(UnitMembers());

// The configured seconds of an element.
float ConfiguredSeconds(const char* key) { return ReadNumberSetting<float>(key, 0.0f); }

// Does nothing for a handle that names no live object, such as NONE_OBJECT or a destroyed object.
void ClearHighlightOf(ObjectHandle handle) {
  GameObject* object = ComponentSystemManager::Instance().GetLiveObject(handle);
  if (object == nullptr) return;
  if (Interactable_C* interactable = object->GetComponent<Interactable_C>()) interactable->ClearHighlight();
}

}  // namespace

// Keeps the whole JSON as the description, then reads every table member from it.
void Unit_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(UnitMembers(), *this, json, false);
}

// Stores the JSON as the overrides and reads the same table with the flag set.
void Unit_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(UnitMembers(), *this, json, true);
}

void Unit_C::Save(Json::Value& json) { WriteSavedMembers(UnitMembers(), *this, json); }

void Unit_C::OnEvent(const std::string& event, std::intptr_t value) {
  // Splits at the first colon. "Interactable_C:Interaction" passes, but
  // "Interactable_C:InteractionEnd" fails the second compare.
  const std::size_t colon = event.find(':');
  if (colon == std::string::npos) return;
  if (event.compare(0, colon, INTERACTABLE_SENDER) != 0 || event.compare(colon + 1, std::string::npos, INTERACTION_EVENT) != 0) {
    return;
  }
  // For this event, the integer carries a pointer to an InteractionMessage.
  const auto* message = reinterpret_cast<const InteractionMessage*>(value);
  if (message == nullptr || owner == nullptr) return;
  Status_C* status = owner->GetComponent<Status_C>();
  if (status == nullptr) return;
  // A new fire restarts the timer at the full time and the size at SMALL, rather than adding to
  // what is left. Electric works the same way.
  if (message->type.NameEquals("FIRE")) {
    status->fireTimer = static_cast<double>(GetFireTime());
    status->fireSize = EFFECT_SIZE_SMALL;
  } else if (message->type.NameEquals("ELECTRIC")) {
    status->electricTimer = static_cast<double>(GetElectricTime());
    status->electricSize = EFFECT_SIZE_SMALL;
  } else if (message->type.NameEquals("WIND")) {
    GameObject* source = ComponentSystemManager::Instance().GetLiveObject(message->source);
    const Transform_C* from = source == nullptr ? nullptr : source->GetComponent<Transform_C>();
    const Transform_C* self = owner->GetComponent<Transform_C>();
    if (from == nullptr || self == nullptr) return;
    // The source's position relative to the unit chooses the direction. For example, a source at x
    // 3 and a unit at x 1 give d 2, so the unit is blown LEFT, away from the source.
    const float d = from->_position.x - self->_position.x;
    EnumValue direction;
    if (d > 0.0f) {
      direction = WIND_DIRECTION_LEFT;
    } else if (d < 0.0f) {
      direction = WIND_DIRECTION_RIGHT;
    } else if (_type == UNIT_TYPE_WINDY) {
      // Windy blows itself the way it faces: a positive scale faces left.
      direction = self->_scale.x > 0.0f ? WIND_DIRECTION_LEFT : WIND_DIRECTION_RIGHT;
    } else {
      // When d is 0, the unit is beside or at its own source. A non-Windy unit with scale -1 is
      // blown LEFT, the opposite of the Windy rule.
      direction = self->_scale.x < 0.0f ? WIND_DIRECTION_LEFT : WIND_DIRECTION_RIGHT;
    }
    // Without a live source or either transform, the return above leaves the blow direction
    // unchanged.
    status->SetBlowDirection(direction);
  }
}

float Unit_C::GetFireTime() const {
  // Only the PLAYER team reads the _CHAR keys; every other team shares the plain ones.
  return ConfiguredSeconds(_team == TEAM_PLAYER ? "FIRE_TIME_CHAR" : "FIRE_TIME");
}

float Unit_C::GetElectricTime() const {
  return ConfiguredSeconds(_team == TEAM_PLAYER ? "ELECTRIC_TIME_CHAR" : "ELECTRIC_TIME");
}

void Unit_C::Update(float dt) {
  // Counts down for every unit, whether or not it has a UI. For example, 0.3 left with dt 0.5
  // gives -0.2, which is clamped to 0.
  if (cooldownTimer > 0.0f) {
    cooldownTimer -= dt;
    if (cooldownTimer < 0.0f) cooldownTimer = 0.0f;
  }
  // Only objects with a UI_C and a hovered Interactable_C draw the bar.
  if (owner == nullptr || !owner->HasComponent<UI_C>()) return;
  const Interactable_C* interactable = owner->GetComponent<Interactable_C>();
  if (interactable == nullptr || !interactable->hovered) return;
  ShowHealthBar();
}

void Unit_C::ShowHealthBar() {
  UI_C& ui = *owner->GetComponent<UI_C>();
  UI_Elem* back = ui.ElementFromHandle(ui.GetElement("HealthbarBack"));
  if (back == nullptr) return;
  // A _maxHealth of 0 with positive health gives infinity, which hides the bar below. Negative
  // health is clamped to an empty bar that is still shown.
  float ratio = _health / _maxHealth;
  if (ratio < 0.0f) ratio = 0.0f;
  // Above full, or 0 / 0: no bar.
  if (ratio > 1.0f || std::isnan(ratio)) {
    back->Hide(true);
    return;
  }
  back->Show(true);
  UI_Elem* bar = ui.ElementFromHandle(back->FindChild("Healthbar"));
  if (bar == nullptr) return;
  // The bar shrinks toward its left end.
  bar->SetScale(true, ratio, bar->GetScale(true).y);
  // With a ratio of 0.5, the scale becomes 0.5 and x becomes -0.25. A ratio of 1 gives x 0.
  bar->SetPosition(true, (1.0f - ratio) * -0.5f, bar->GetPosition(true).y);
}

void Unit_C::SetTarget(ObjectHandle handle) {
  ClearHighlightOf(currentAction.target);
  currentAction.target = handle;
}

void Unit_C::ClearDestination() {
  finalAction.targetTile = nullptr;
  actionState.targetTile = nullptr;
  currentAction.targetTile = nullptr;
}

void Unit_C::SetAllActionsIdle() {
  actionState.action = ACTION_TYPE_IDLE;
  finalAction.action = ACTION_TYPE_IDLE;
  currentAction.action = ACTION_TYPE_IDLE;
}

void Unit_C::ClearTargets() {
  ClearHighlightOf(currentAction.target);
  currentAction.target = NONE_OBJECT;
  finalAction.target = NONE_OBJECT;
  actionState.target = NONE_OBJECT;
}

void Unit_C::SetIdle() {
  // This goes through SetTarget, so the old target loses its highlight. The final action and
  // action state are left as they were.
  SetTarget(NONE_OBJECT);
  currentAction.targetTile = nullptr;
  SetAction(ACTION_TYPE_IDLE);
}

void Unit_C::DropCells() {
  // Both the path and the three destinations point into the map's cells, so both go.
  path.clear();
  ClearDestination();
}

UnitManager::UnitManager(std::string typeName)
    : ComponentManager_Base<Unit_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {
  // Registered at construction, so every map replacement reaches OnCellsReplaced from then on.
  AddCellsReplacedListener(&UnitManager::OnCellsReplaced);
}

UnitManager& UnitManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static UnitManager& manager = *ComponentSystemManager::Instance().GetComponentManager<UnitManager>();
  return manager;
}

void UnitManager::OnUpdate() {
  const float dt = static_cast<float>(TimeManager::Instance().scaledFrameTime);
  // Runs up to the used count of the wrapper pool and skips the inactive slots.
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive()) wrapper.Component()->Update(dt);
  }
}

bool AreFoes(const EnumValue& team, const EnumValue& other) {
  // The same team is never foes. PLAYER against PRISONER gives false. Any other pair of distinct
  // teams where at least one side is neither PLAYER nor PRISONER gives true.
  const auto playersSide = [](const EnumValue& side) { return side == TEAM_PLAYER || side == TEAM_PRISONER; };
  return team != other && !(playersSide(team) && playersSide(other));
}

std::vector<ObjectHandle> UnitManager::GetUnitsOfTeam(const EnumValue& team) {
  std::vector<ObjectHandle> units;
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (!wrapper.IsActive() || wrapper.owner == nullptr) continue;
    // Live units without an owner are skipped, since there is no handle to return.
    if (wrapper.Component()->_team == team) units.push_back(wrapper.owner->handle);
  }
  return units;
}

void UnitManager::OnCellsReplaced(Tilemap_C&) {
  UnitManager& manager = Get();
  // The function is static, so it reaches the pool through Get(). It walks the component pool and
  // skips entries that are not live.
  for (int i = 0; i < manager.components.Used(); ++i) {
    Unit_C& unit = manager.components.At(i);
    if (unit.IsLive()) unit.DropCells();
  }
}

void SetUnitTargetTile(const std::string& objectName, float x, float y) {
  Tilemap_C* map = CurrentTilemap();
  if (map == nullptr || !map->grid) return;
  const int column = map->WorldToTileX(x);
  const int row = map->WorldToTileY(y);
  // WorldToTileX and WorldToTileY give -1 off the map, and the bounds check below also rejects
  // cells outside the grid.
  if (column == -1 || row == -1) return;
  if (static_cast<std::uint32_t>(column) >= map->grid->width || static_cast<std::uint32_t>(row) >= map->grid->height) {
    return;
  }
  // A name that no live object bears gives null, and the function then returns without change.
  GameObject* object = ComponentSystemManager::Instance().GetLiveObject(ComponentSystemManager::Instance().FindObject(objectName));
  Unit_C* unit = object == nullptr ? nullptr : object->GetComponent<Unit_C>();
  if (unit == nullptr) return;
  // Only the current slot's destination and action change. Its target and the other two slots stay
  // as they were.
  unit->currentAction.targetTile = map->grid->TileAt(column, row);
  unit->SetAction(ACTION_TYPE_IDLE);
}

}  // namespace ComponentManagers
