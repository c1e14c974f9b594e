/*
 * Builds the disabled branch, a priority that runs before a unit may choose anything. It stops at
 * a won level, runs the out-of-play fade and use, flies a blown object, handles falling, and holds
 * a dead unit, with electrified and burnt states further down. The out-of-play node fades the unit
 * out, sends REGULAR to its final target and fades it back in over three seconds. The flight node
 * sweeps the object's box through the grid's solid cells and damages units it passes. Fall and
 * death are wrapped in inverters, so an object that stands or lives makes them fail and the
 * priority moves on. Flight Exit sets Physics_C falling, and HasGravity turns fallen rows into
 * damage.
 */
#include "behavior/human_disabled.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "actors/guard.h"
#include "actors/interactable.h"
#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "behavior/human_status.h"
#include "behavior/human_support.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "core/number_setting.h"
#include "core/grid_sweep.h"
#include "core/rect.h"
#include "render/renderer.h"
#include "world/collision.h"
#include "world/physics.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"
#include "world/trigger.h"

namespace L_BehaviorTree {

using ComponentManagers::Collision_C;
using ComponentManagers::Guard_C;
using ComponentManagers::Interactable_C;
using ComponentManagers::InteractionMessage;
using ComponentManagers::Physics_C;
using ComponentManagers::Renderer_C;
using ComponentManagers::Status_C;
using ComponentManagers::Tile;
using ComponentManagers::TileOccupant_C;
using ComponentManagers::Tilemap_C;
using ComponentManagers::Transform_C;
using ComponentManagers::Trigger_C;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

// Seconds a unit stays out of play, and the marks within them (counted down).
constexpr double OUT_OF_PLAY_SECONDS = 3.0;
// Countdown example: from 3.0 to 2.0 the alpha follows timer - 2 (1 to 0). Below 2.0 the use is
// sent once. Below 1.2 the layer is shown again at alpha 0. Below 1.0 the alpha is 1 - timer, and
// below 0 the node succeeds.
constexpr double OUT_OF_PLAY_USE_AT = 2.0;
constexpr double OUT_OF_PLAY_SHOW_AT = 1.2;
constexpr double OUT_OF_PLAY_FADE_IN_AT = 1.0;
// World units a flight stops short of a wall, and the landing lifts the object above the floor.
constexpr float CONTACT_GAP = 1.0f;
// Rows the bottom of a flying box is raised, so the floor under it does not stop it.
constexpr float FLIGHT_FLOOR_CLEARANCE = 0.3f;
// World units per row in the landing test.
constexpr float LANDING_UNITS_PER_ROW = 30.0f;
// Rows a unit falls for free.
constexpr double FREE_FALL_ROWS = 2.0;
// Health a flight takes from what it hits, from a guard at its end, from a non-player flyer.
constexpr float FLIGHT_DAMAGE = 1.0f;
// Degrees a flying object spins in one second.
constexpr float SPIN_DEGREES_PER_SECOND = 360.0f;
const char* const DEAD_SOUND = "Character-Dead";
const char* const SHOWN_LAYER = "Default";

// Cells of the grid that block: inside it and solid.
bool GridCellBlocks(ComponentManagers::TileGrid& grid, int column, int row) {
  return IsSolidCell(grid.TileAt(column, row));
}

// The other objects on the object's occupied cells, each once, from copies of the lists (a hit
// may move or destroy what stands there).
std::vector<ObjectHandle> FlightNeighbours(GameObject& object, TileOccupant_C& occupant, Tilemap_C& map) {
  // Cells of another grid and null cells are skipped, and the owner's own handle is never listed.
  std::vector<ObjectHandle> found;
  for (Tile* cell : occupant.GetOccupiedTiles()) {
    if (cell == nullptr || cell->grid != map.grid.get()) continue;
    const std::vector<ObjectHandle> list = map.grid->OccupantsOf(*cell);
    for (const ObjectHandle handle : list) {
      if (handle == object.handle) continue;
      if (std::find(found.begin(), found.end(), handle) == found.end()) found.push_back(handle);
    }
  }
  return found;
}

}  // namespace

// ---- game over

NodeStatus DisabledTree_Game_Won_Condition_Base::Tick(void*) {
  const auto& over = GetHumanTreeHooks().isLevelOver;
  return over && over() ? NodeStatus::Success : NodeStatus::Failure;
}

// ---- not in play

NodeStatus DisabledTree_Not_In_Play_Condition_Base::Tick(void* context) {
  auto* effects = PartOf<Status_C>(context);
  return effects != nullptr && effects->GetStatusType().NameEquals("IS_NOT_IN_PLAY") ? NodeStatus::Success
                                                                                    : NodeStatus::Failure;
}

// Every entry restarts the full three seconds and re-arms the one-time use and reappearance steps.
void DisabledTree_Not_In_Play_Action_Base::Enter(void*) {
  timer = OUT_OF_PLAY_SECONDS;
  interactionSent = false;
  reappearancePending = false;
}

NodeStatus DisabledTree_Not_In_Play_Action_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  if (owner == nullptr) return NodeStatus::Failure;
  // An object with an Item_C stays out of play indefinitely: its timer never counts down, so Exit
  // never resets its status.
  if (owner->GetComponent<ComponentManagers::Item_C>() != nullptr) return NodeStatus::Running;
  timer -= FrameSeconds();
  // Success on the first tick below zero makes the sequence succeed, and Exit then restores the
  // normal status.
  if (timer < 0.0) return NodeStatus::Success;
  auto* renderer = owner->GetComponent<Renderer_C>();
  std::array<float, 4>* colour = nullptr;
  if (renderer != nullptr) {
    renderer->ShowLayer(SHOWN_LAYER);
    colour = renderer->GetLayerColor(SHOWN_LAYER);
  }
  float alpha = colour == nullptr ? 1.0f : (*colour)[3];
  // Between 1.2 and 2.0 after the use, no branch matches and the alpha keeps the layer's current
  // value, which is the 0 written on the use tick.
  if (timer > OUT_OF_PLAY_USE_AT) {
    alpha = static_cast<float>(timer - OUT_OF_PLAY_USE_AT);
  } else if (timer < OUT_OF_PLAY_USE_AT && !interactionSent) {
    alpha = 0.0f;
    interactionSent = true;
    reappearancePending = true;
    // Only an object that takes interactions can carry the unit; anything else is left alone.
    auto* unit = owner->GetComponent<Unit_C>();
    GameObject* used = unit == nullptr ? nullptr : LiveObject(unit->finalAction.target);
    if (auto* interactable = used == nullptr ? nullptr : used->GetComponent<Interactable_C>()) {
      interactable->Interact(InteractionMessage(owner->handle, used->handle, INTERACTION_TYPE_REGULAR, 0));
    }
  } else if (timer < OUT_OF_PLAY_SHOW_AT && reappearancePending) {
    alpha = 0.0f;
    if (renderer != nullptr) renderer->ShowLayer(SHOWN_LAYER);
    reappearancePending = false;
  } else if (timer < OUT_OF_PLAY_FADE_IN_AT) {
    alpha = static_cast<float>(1.0 - timer);
  }
  // The interaction may have replaced the renderer's layers: look the colour up again.
  if (renderer != nullptr && (colour = renderer->GetLayerColor(SHOWN_LAYER)) != nullptr) (*colour)[3] = alpha;
  return NodeStatus::Running;
}

// Runs whatever the exit status, so leaving early also drops the orders and ends out of play
// through SetNormal.
void DisabledTree_Not_In_Play_Action_Base::Exit(NodeStatus, void* context) {
  if (auto* unit = PartOf<Unit_C>(context)) {
    unit->SetAllActionsIdle();
    unit->ClearTargets();
    unit->ClearDestination();
  }
  if (auto* effects = PartOf<Status_C>(context)) effects->SetNormal();
}

DisabledTree_Not_In_Play_Sequence::DisabledTree_Not_In_Play_Sequence() {
  Add<DisabledTree_Not_In_Play_Condition_Base>();
  Add<DisabledTree_Not_In_Play_Action_Base>();
}

// ---- flight

NodeStatus Fly_IsFlying_Base::Tick(void* context) {
  auto* effects = PartOf<Status_C>(context);
  return effects != nullptr && effects->IsBlown() ? NodeStatus::Success : NodeStatus::Failure;
}

// Without an owner, Status_C or Transform_C, or with no left or right blow direction, the flight
// ends at once, and Exit clears the blow direction.
NodeStatus Fly_FlyingAction_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* effects = PartOf<Status_C>(context);
  auto* transform = PartOf<Transform_C>(context);
  if (owner == nullptr || effects == nullptr || transform == nullptr) return NodeStatus::Success;
  const EnumValue direction = effects->GetBlowDirection();
  float s = 0.0f;
  if (direction == WIND_DIRECTION_RIGHT) s = 1.0f;
  if (direction == WIND_DIRECTION_LEFT) s = -1.0f;
  if (s == 0.0f) return NodeStatus::Success;

  Tilemap_C* map = MapOf(*owner);
  const auto dt = static_cast<float>(FrameSeconds());
  // windStep is in columns for this frame, from the WIND_SPEED setting, defaulting to 0. worldStep
  // scales it by the tile width and the direction sign.
  const float windStep = EngineManagers::ReadNumberSetting<float>("WIND_SPEED", 0.0f) * dt;
  const float worldStep = map == nullptr ? 0.0f : s * windStep * map->TileWidth();

  // Spins against the flight direction and wraps back into 0 to 360. Example: s = 1, dt = 0.1
  // gives 0 - 36, which becomes 324.
  transform->_rotation -= s * SPIN_DEGREES_PER_SECOND * dt;
  if (transform->_rotation > 360.0f) {
    transform->_rotation -= 360.0f;
  } else if (transform->_rotation < 0.0f) {
    transform->_rotation += 360.0f;
  }

  auto* physics = owner->GetComponent<Physics_C>();
  auto* collision = owner->GetComponent<Collision_C>();
  auto* trigger = owner->GetComponent<Trigger_C>();
  // The sweep needs Physics_C, the map grid and either a Collision_C or a trigger with an active
  // area. Without these, the object is not moved by this node.
  const bool hasShape = collision != nullptr || (trigger != nullptr && trigger->FirstActiveArea() != -1);
  if (hasShape && physics != nullptr && map != nullptr && map->grid != nullptr) {
    const L_Math::Rect r = collision != nullptr ? collision->GetRect() : L_Math::Rect{};
    const L_Math::Vector2D a = map->WorldToTileFrac(r.right, r.bottom);
    const L_Math::Vector2D b = map->WorldToTileFrac(r.left, r.top);
    // Rows grow downwards: the box's lower coordinate is its top row.
    L_Math::Rect box;
    box.left = b.x;
    box.right = a.x;
    box.bottom = b.y;
    box.top = a.y - FLIGHT_FLOOR_CLEARANCE;
    const L_Math::Vector2D motion{s * windStep, -(physics->velocity.y * dt)};
    ComponentManagers::TileGrid& grid = *map->grid;
    const float t = SweepGridCells(box, motion, [&grid](int x, int y) { return GridCellBlocks(grid, x, y); });
    // A sweep fraction of 1 or more means no solid cell was met, so the whole step is taken.
    // Otherwise the object moves to the contact point and is set back CONTACT_GAP against the
    // flight. Example: worldStep 10, t = 0.5, s = 1 gives +5 - 1 = +4. The flight then ends with
    // falling cleared.
    if (t >= 1.0f) {
      transform->_position.x += worldStep;
    } else {
      transform->_position.x += t * worldStep - s * CONTACT_GAP;
      const float edge = s > 0.0f ? a.x : b.x;
      Diagnostics::Info("Behavior") << "top before:" << edge;
      Diagnostics::Info("Behavior") << "top after:" << edge + t * s * windStep;
      physics->falling = false;
      return NodeStatus::Success;
    }
  }

  // Without an occupant, no units can be met and the flight goes on.
  auto* occupant = owner->GetComponent<TileOccupant_C>();
  if (occupant == nullptr || map == nullptr || map->grid == nullptr) return NodeStatus::Running;
  bool hit = false;
  const float ownX = transform->_position.x;
  // Only units outside TEAM_PLAYER are hit. One blown the opposite way is stopped and loses
  // FLIGHT_DAMAGE whatever its health. Any other unit loses it only while alive and lying ahead in
  // the flight direction.
  for (const ObjectHandle handle : FlightNeighbours(*owner, *occupant, *map)) {
    GameObject* other = LiveObject(handle);
    auto* unit = other == nullptr ? nullptr : other->GetComponent<Unit_C>();
    if (unit == nullptr || unit->GetTeam() == TEAM_PLAYER) continue;
    auto* otherStatus = other->GetComponent<Status_C>();
    const EnumValue opposite = s > 0.0f ? WIND_DIRECTION_LEFT : WIND_DIRECTION_RIGHT;
    if (otherStatus != nullptr && otherStatus->GetBlowDirection() == opposite) {
      otherStatus->SetBlowDirection(WIND_DIRECTION_NONE);
      unit->_health -= FLIGHT_DAMAGE;
      hit = true;
      continue;
    }
    auto* otherPlace = other->GetComponent<Transform_C>();
    const bool ahead = otherPlace != nullptr && (s > 0.0f ? otherPlace->_position.x > ownX : otherPlace->_position.x < ownX);
    if (unit->_health > 0.0f && ahead) {
      unit->_health -= FLIGHT_DAMAGE;
      hit = true;
    }
  }
  // A hit ends the flight, and a flyer outside TEAM_PLAYER takes FLIGHT_DAMAGE itself.
  if (!hit) return NodeStatus::Running;
  auto* self = owner->GetComponent<Unit_C>();
  if (self != nullptr && self->GetTeam() != TEAM_PLAYER) self->_health -= FLIGHT_DAMAGE;
  return NodeStatus::Success;
}

// Sets falling so the fall branch takes over after landing. A guard pays FLIGHT_DAMAGE at the end
// of its flight, while other units lose their orders, destination and path.
void Fly_FlyingAction_Base::Exit(NodeStatus, void* context) {
  GameObject* owner = OwnerOf(context);
  if (owner == nullptr) return;
  if (auto* transform = owner->GetComponent<Transform_C>()) transform->_rotation = 0.0f;
  if (auto* effects = owner->GetComponent<Status_C>()) effects->SetBlowDirection(WIND_DIRECTION_NONE);
  if (auto* physics = owner->GetComponent<Physics_C>()) physics->falling = true;
  auto* unit = owner->GetComponent<Unit_C>();
  if (owner->GetComponent<Guard_C>() != nullptr) {
    if (unit != nullptr) unit->_health -= FLIGHT_DAMAGE;
  } else if (unit != nullptr) {
    unit->ClearTargets();
    unit->SetAllActionsIdle();
    unit->ClearDestination();
    unit->path.clear();
  }
}

DisabledTree_Fly_Sequence::DisabledTree_Fly_Sequence() {
  Add<Fly_IsFlying_Base>();
  Add<Fly_FlyingAction_Base>();
}

// ---- fall

NodeStatus NoGravity::Tick(void* context) {
  // Success means the object stands, which GravityCheck passes up and the fall inverter turns into
  // Failure. A missing owner, component or grid counts as standing.
  GameObject* owner = OwnerOf(context);
  if (owner == nullptr) return NodeStatus::Success;
  auto* collision = owner->GetComponent<Collision_C>();
  auto* physics = owner->GetComponent<Physics_C>();
  Tilemap_C* map = MapOf(*owner);
  if (collision == nullptr || physics == nullptr || map == nullptr || map->grid == nullptr) return NodeStatus::Success;
  ComponentManagers::TileGrid& grid = *map->grid;
  const L_Math::Rect r = collision->GetRect();
  // A resting object is tested along its bottom edge. It stands if any cell there has a cell below
  // and either of them is solid. A cell with no cell below never holds the object up.
  if (!physics->falling) {
    const L_Math::Vector2D a = map->WorldToTileFrac(r.right, r.bottom);
    const L_Math::Vector2D b = map->WorldToTileFrac(r.left, r.bottom);
    const auto cells = grid.TilesOnLine(static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(a.x),
                                        static_cast<int>(a.y));
    for (const Tile* cell : cells) {
      if (cell->down != nullptr && (IsSolidCell(cell) || IsSolidCell(cell->down))) return NodeStatus::Success;
    }
    return NodeStatus::Failure;
  }
  // The box is placed where it was before this frame's displacement, then swept along the
  // displacement converted to rows at LANDING_UNITS_PER_ROW.
  const float dx = physics->displacement.x;
  const float dy = physics->displacement.y;
  const L_Math::Vector2D a = map->WorldToTileFrac(r.right - dx, r.bottom - dy);
  const L_Math::Vector2D b = map->WorldToTileFrac(r.left - dx, r.top - dy);
  L_Math::Rect box;
  box.left = b.x;
  box.right = a.x;
  box.bottom = b.y;
  box.top = a.y;
  const L_Math::Vector2D motion{dx / LANDING_UNITS_PER_ROW, -dy / LANDING_UNITS_PER_ROW};
  const float t = SweepGridCells(box, motion, [&grid](int x, int y) { return GridCellBlocks(grid, x, y); });
  // No contact within the move means the fall goes on: Failure sends GravityCheck to HasGravity.
  if (t >= 1.0f) return NodeStatus::Failure;
  Diagnostics::Info("Behavior") << "top before:" << a.y;
  Diagnostics::Info("Behavior") << "top after:" << a.y - (t - 1.0f) * dy / LANDING_UNITS_PER_ROW;
  if (auto* transform = owner->GetComponent<Transform_C>()) {
    // Steps back to the contact point and lifts by CONTACT_GAP. Example: dy = 30, t = 0.5 gives y
    // += -15 + 1 = -14. The object then rests with zero velocity.
    transform->_position.x += (t - 1.0f) * dx;
    transform->_position.y += (t - 1.0f) * dy + CONTACT_GAP;
  }
  physics->falling = false;
  physics->velocity = {0.0f, 0.0f};
  return NodeStatus::Success;
}

namespace {

// Fractional row of the object's anchor point; 0 without a map or an occupant.
float AnchorRow(GameObject& object) {
  auto* occupant = object.GetComponent<TileOccupant_C>();
  Tilemap_C* map = MapOf(object);
  if (occupant == nullptr || map == nullptr) return 0.0f;
  const L_Math::Vector2D anchor = occupant->GetAnchorPoint();
  return map->WorldToTileFrac(anchor.x, anchor.y).y;
}

}  // namespace

// The start row is recorded for the fall damage computed on Exit.
void HasGravity::Enter(void* context) {
  GameObject* owner = OwnerOf(context);
  if (owner == nullptr) return;
  if (auto* physics = owner->GetComponent<Physics_C>()) physics->falling = true;
  startRow = AnchorRow(*owner);
}

// Damage is the whole rows fallen minus FREE_FALL_ROWS. Example: start 3.4, end 8.9 gives
// floor(5.5) - 2 = 3. A fall of 2.9 rows or any upward move costs nothing. A dead, Windy or blown
// unit, or one without a Status_C, takes no fall damage.
void HasGravity::Exit(NodeStatus, void* context) {
  GameObject* owner = OwnerOf(context);
  if (owner == nullptr) return;
  if (auto* physics = owner->GetComponent<Physics_C>()) physics->falling = false;
  auto* unit = owner->GetComponent<Unit_C>();
  if (unit == nullptr) return;
  unit->path.clear();
  auto* effects = owner->GetComponent<Status_C>();
  if (unit->_health <= 0.0f || effects == nullptr || unit->GetType() == UNIT_TYPE_WINDY || effects->IsBlown()) return;
  const double fallen = static_cast<double>(AnchorRow(*owner)) - startRow;
  const double damage = std::floor(fallen) - FREE_FALL_ROWS;
  if (damage > 0.0) unit->_health -= static_cast<float>(damage);
}

// NoGravity first: only when the object neither stands nor lands this frame does HasGravity run.
GravityCheck::GravityCheck() {
  Add<NoGravity>();
  Add<HasGravity>();
}

DisabledTree_Fall_Inverter::DisabledTree_Fall_Inverter() : TreeInverter(std::make_unique<GravityCheck>()) {}

// ---- dead

NodeStatus Dead_IsNotDead_Base::Tick(void* context) {
  // Success for a living unit, which Dead_Dead_Priority passes up and the inverter turns into
  // Failure, so the disabled priority goes on.
  auto* unit = PartOf<Unit_C>(context);
  return unit != nullptr && unit->_health > 0.0f ? NodeStatus::Success : NodeStatus::Failure;
}

// Guards die without the sound. The electric timer is zeroed so that only a new electrification
// after death counts in Tick.
void Dead_DeadAction_Base::Enter(void* context) {
  GameObject* owner = OwnerOf(context);
  if (owner == nullptr) return;
  if (owner->GetComponent<Guard_C>() == nullptr) PlayTreeSound(*owner, DEAD_SOUND);
  if (auto* effects = owner->GetComponent<Status_C>()) effects->electricTimer = 0.0;
  if (auto* unit = owner->GetComponent<Unit_C>()) {
    unit->SetAllActionsIdle();
    unit->ClearDestination();
    unit->ClearTargets();
  }
}

// A dead player unit that is electrified again gets back its _maxHealth. The node returns Running
// either way.
NodeStatus Dead_DeadAction_Base::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  auto* effects = PartOf<Status_C>(context);
  if (unit != nullptr && effects != nullptr && unit->GetTeam() == TEAM_PLAYER && effects->electricTimer > 0.0) {
    unit->_health = unit->_maxHealth;
    effects->electricTimer = 0.0;
  }
  return NodeStatus::Running;
}

Dead_Dead_Priority::Dead_Dead_Priority() {
  Add<Dead_IsNotDead_Base>();
  Add<Dead_DeadAction_Base>();
}

DisabledTree_Dead_Inverter::DisabledTree_Dead_Inverter() : TreeInverter(std::make_unique<Dead_Dead_Priority>()) {}

// The order sets precedence: a won level stops every later check, and an out-of-play unit is
// neither flown, dropped nor judged dead until its countdown ends.
ActionTree_DisabledTree_Priority::ActionTree_DisabledTree_Priority() {
  Add<DisabledTree_Game_Won_Condition_Base>();
  Add<DisabledTree_Not_In_Play_Sequence>();
  Add<DisabledTree_Fly_Sequence>();
  Add<DisabledTree_Fall_Inverter>();
  Add<DisabledTree_Dead_Inverter>();
  Add<DisabledTree_Elec_Inverter>();
  Add<DisabledTree_BurntTree_Invertor>();
}

}  // namespace L_BehaviorTree
