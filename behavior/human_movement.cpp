/*
 * Drives a unit along its planned path one column at a time inside the behaviour tree.
 * Action_Movement_Sequence first needs a target tile. Movement_HasPath_Base then plans a path with
 * FindPath if none is stored. The move subtree handles a door on the next step before it chooses
 * between stairs, a walk left and a walk right. The path keeps its next step at the back, so steps
 * are used up with pop_back, and path[0] is the last cell. Arrival means the object's column
 * crossed the centre of the next step's cell during the last physics step, and the displacement is
 * used to rebuild where the object was before it.
 */
#include "behavior/human_movement.h"

#include <cmath>
#include <vector>

#include "actors/interactable.h"
#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "behavior/human_orders.h"
#include "behavior/human_support.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "render/renderer.h"
#include "world/collision.h"
#include "world/physics.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace L_BehaviorTree {

using ComponentManagers::Collision_C;
using ComponentManagers::Interactable_C;
using ComponentManagers::InteractionMessage;
using ComponentManagers::Item_C;
using ComponentManagers::Item_Door;
using ComponentManagers::Physics_C;
using ComponentManagers::Renderer_C;
using ComponentManagers::Status_C;
using ComponentManagers::TileOccupant_C;
using ComponentManagers::Transform_C;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

// A last step shorter than this (in columns) counts as standing still.
constexpr float STILL_STEP = 1e-7f;
// Renderer layer shown again when a unit comes out of the stairs.
const char* const SHOWN_AFTER_STAIRS = "Default";

// Null unless the object has an item flagged as a door whose behaviour is an Item_Door.
// IsDoorObject below checks only the flag.
Item_Door* DoorOf(GameObject& object) {
  auto* item = object.GetComponent<Item_C>();
  if (item == nullptr || !item->IsDoor()) return nullptr;
  return dynamic_cast<Item_Door*>(item->behaviour.get());
}

bool IsDoorObject(GameObject& object) {
  auto* item = object.GetComponent<Item_C>();
  return item != nullptr && item->IsDoor();
}

// Fractional columns: where the object was before the last physics step, and where it is.
struct ColumnTrack {
  float previous = 0.0f;
  float current = 0.0f;
};

// Both columns stay 0 when the object has no transform or no map. Without physics the displacement
// is zero, so previous equals current.
ColumnTrack TrackOf(GameObject& object) {
  ColumnTrack track;
  auto* transform = object.GetComponent<Transform_C>();
  ComponentManagers::Tilemap_C* map = MapOf(object);
  if (transform == nullptr || map == nullptr) return track;
  auto* physics = object.GetComponent<Physics_C>();
  const L_Math::Vector2D moved = physics == nullptr ? L_Math::Vector2D{} : physics->displacement;
  const L_Math::Vector2D at = transform->_position;
  track.current = map->WorldToTileFrac(at.x, at.y).x;
  track.previous = map->WorldToTileFrac(at.x - moved.x, at.y - moved.y).x;
  return track;
}

// Column of a cell's centre in fractional tile units: cell 4 gives 4.5.
float CentreOf(const Tile& cell) { return static_cast<float>(cell.x) + 0.5f; }

void Halt(GameObject& object) {
  if (auto* physics = object.GetComponent<Physics_C>()) physics->velocity = {0.0f, 0.0f};
}

// side -1 walks left, +1 right.
NodeStatus MoveTowards(void* context, int side) {
  // Fails when there is no path to follow. It returns Success when the path ends or the next step
  // holds a door (Movement_InteractDoor_Base deals with the door on a later pass), and Running
  // otherwise.
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  auto* physics = PartOf<Physics_C>(context);
  if (owner == nullptr || unit == nullptr || physics == nullptr || unit->path.empty()) return NodeStatus::Failure;
  PathStep& next = unit->path.back();
  const ColumnArrival arrival = ArrivalAt(*owner, *next.cell);
  // On a Drop step the unit keeps walking outward while the next cell and the cell beneath it are
  // both open, retargeting the step each time. Once it is blocked, the whole path is cleared.
  if (arrival.arrived && next.kind == PathStepKind::Drop) {
    Tile* outward = side < 0 ? next.cell->left : next.cell->right;
    if (outward != nullptr && !IsSolidCell(outward) && outward->down != nullptr && !IsSolidCell(outward->down)) {
      next.cell = outward;
      return NodeStatus::Running;
    }
    unit->path.clear();
    return NodeStatus::Success;
  }
  if (arrival.arrived) {
    physics->velocity = {0.0f, 0.0f};
    if (auto* transform = owner->GetComponent<Transform_C>()) {
      // Pulls the object back by the overshoot fraction of its last displacement. An overshoot of
      // 0.5 undoes half the last step and leaves the object on the centre.
      transform->_position.x -= arrival.overshoot * physics->displacement.x;
      transform->_position.y -= arrival.overshoot * physics->displacement.y;
    }
    // Only Stop and Goal steps are popped here. Door and stairs steps stay on the path for their
    // own nodes.
    if (next.kind == PathStepKind::Stop || next.kind == PathStepKind::Goal) unit->path.pop_back();
    if (unit->path.empty()) {
      physics->velocity = {0.0f, 0.0f};
      unit->ClearDestination();
      return NodeStatus::Success;
    }
  }
  // Also runs after an arrival that leaves steps, so the velocity zeroed above is set again and
  // the unit walks on without stopping for a frame.
  physics->velocity = {static_cast<float>(side) * unit->_moveSpeed, 0.0f};
  if (StepHasDoor(unit->path.back())) return NodeStatus::Success;
  unit->SetActionState(ACTION_TYPE_MOVING);
  return NodeStatus::Running;
}

}  // namespace

// Example: previous 2.3, current 2.7, cell 2 with centre 2.5. The step crossed right, d = 0.4,
// overshoot = (2.7 - 2.5) / 0.4 = 0.5, so arrived. A step that passes no centre leaves arrived
// false.
ColumnArrival ArrivalAt(GameObject& object, const Tile& stepCell) {
  const ColumnTrack track = TrackOf(object);
  const float centre = CentreOf(stepCell);
  ColumnArrival arrival;
  if (track.current == centre) {
    arrival.arrived = true;
    return arrival;
  }
  const bool crossedRight = track.previous <= centre && centre <= track.current;
  const bool crossedLeft = track.current <= centre && centre <= track.previous;
  if (!crossedRight && !crossedLeft) return arrival;
  const float d = track.current - track.previous;
  // A near-zero step would make the division below blow up, so it counts as an arrival with the
  // default overshoot.
  if (std::fabs(d) <= STILL_STEP) {
    arrival.arrived = true;
    return arrival;
  }
  arrival.overshoot = (track.current - centre) / d;
  // On the centre already one step ago: that arrival was counted then.
  arrival.arrived = arrival.overshoot != 1.0f;
  return arrival;
}

// Only Door-kind steps count, and only when a live object on that cell resolves to an Item_Door.
bool StepHasDoor(const PathStep& step) {
  if (step.kind != PathStepKind::Door || step.cell == nullptr || step.cell->grid == nullptr) return false;
  const std::vector<ObjectHandle> list = step.cell->grid->OccupantsOf(*step.cell);
  for (const ObjectHandle handle : list) {
    GameObject* object = LiveObject(handle);
    if (object != nullptr && DoorOf(*object) != nullptr) return true;
  }
  return false;
}

// The whole movement sequence runs only while the final action names a target tile.
NodeStatus Movement_HasDst_Base::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  return unit != nullptr && unit->finalAction.targetTile != nullptr ? NodeStatus::Success : NodeStatus::Failure;
}

// A door lets the unit through when its CheckState holds, or when it is a "Regular" door and the
// unit is a "Sparky".
bool DoorLetsThrough(GameObject& unitObject, GameObject& doorObject) {
  const Item_Door* door = DoorOf(doorObject);
  if (door == nullptr) return false;
  return door->CheckState() || (door->doorKind == "Regular" && unitObject.type == "Sparky");
}

// An occupant list can name objects whose own cell is another one. Only doors standing on this
// very cell are tested, and any one of them that refuses the unit makes the cell shut.
bool ShutDoorOn(GameObject& unitObject, const Tile& cell) {
  if (cell.grid == nullptr) return false;
  const std::vector<ObjectHandle> list = cell.grid->OccupantsOf(cell);
  for (const ObjectHandle handle : list) {
    GameObject* object = LiveObject(handle);
    if (object == nullptr || !IsDoorObject(*object) || CellOf(*object) != &cell) continue;
    if (!DoorLetsThrough(unitObject, *object)) return true;
  }
  return false;
}

// Only these two unit types refuse stairs that lead up.
bool RefusesStairsUp(const GameObject& unitObject) {
  return unitObject.type == "Firey" || unitObject.type == "SegwayGuard";
}

// Returns a request with no start and no goal when the unit has no tile occupant.
PathRequest WalkRequest(GameObject& unitObject, Tile* goal) {
  PathRequest request;
  auto* occupant = unitObject.GetComponent<TileOccupant_C>();
  if (occupant == nullptr) return request;
  Tile* start = occupant->GetTile();
  ComponentManagers::Tilemap_C* map = MapOf(unitObject);
  auto* collision = unitObject.GetComponent<Collision_C>();
  // Half over an edge (or in the bottom row): search from the first supported cell under the box.
  if (start != nullptr && !StandsOnSupport(start) && collision != nullptr && map != nullptr && map->grid != nullptr) {
    const L_Math::Rect r = collision->GetRect();
    const L_Math::Vector2D left = map->WorldToTileFrac(r.left, r.bottom);
    const L_Math::Vector2D right = map->WorldToTileFrac(r.right, r.bottom);
    // Scans the cells along the bottom edge of the collision box, from its left corner to its
    // right, and takes the first supported one. If none is supported, the occupant's own tile
    // stays the start.
    for (Tile* cell : map->grid->TilesOnLine(static_cast<int>(left.x), static_cast<int>(left.y),
                                             static_cast<int>(right.x), static_cast<int>(right.y))) {
      if (StandsOnSupport(cell)) {
        start = cell;
        break;
      }
    }
  }
  request.start = start;
  request.goal = goal;
  request.isDoor = IsDoorObject;
  // Clearance from the goal, in cells. Width 3 gives (3+1)/2 = 2, width 1 gives 1, and a width
  // under 1 gives 0. Sparky always gets 0.
  request.standOff =
      unitObject.type == "Sparky" ? 0 : (static_cast<int>(std::trunc(std::fabs(occupant->_size.x))) + 1) / 2;
  return request;
}

// With path[0] as the last step, this is true when the walk enters stairs and then ends with two
// steps on one cell. It is also true for a single-step path whose stairs' first linked object
// stands on the start cell.
bool IsStairsRide(const EnumValue& action, GameObject& target, const std::vector<PathStep>& path, const Tile* start) {
  auto* item = target.GetComponent<Item_C>();
  if (action != ACTION_TYPE_USE_OBJECT || item == nullptr || item->GetItemType() != ITEM_TYPE_STAIRS) return false;
  if (path.size() >= 3 && path[1].cell == path[0].cell && path[2].kind == PathStepKind::StairsEntry) return true;
  if (path.size() != 1 || item->linkedObjects.empty()) return false;
  GameObject* partner = LiveObject(item->linkedObjects.front());
  return partner != nullptr && CellOf(*partner) == start;
}

NodeStatus Movement_HasPath_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || unit == nullptr || PartOf<TileOccupant_C>(context) == nullptr) return NodeStatus::Failure;
  // A stored path is reused as it is; planning happens only once it has run out.
  if (!unit->path.empty()) return NodeStatus::Success;
  PathRequest request = WalkRequest(*owner, unit->finalAction.targetTile);
  // A walk the player sends to a free cell ends on that cell, a wall or a shut door beside it or
  // not: the figure fits in it. The clearance is for the walks of orders, onto a target's cell.
  if (unit->GetTeam() == TEAM_PLAYER && unit->finalAction.target == EngineManagers::NONE_OBJECT) request.standOff = 0;
  // A failed search drops the destination as well as failing.
  if (FindPath(request) != PATH_FOUND) {
    unit->ClearDestination();
    return NodeStatus::Failure;
  }
  AdoptPath(*owner, request);
  return NodeStatus::Success;
}

// The stored path is replaced by the request's path as a whole.
void AdoptPath(GameObject& unitObject, const PathRequest& request) {
  auto* unit = unitObject.GetComponent<Unit_C>();
  if (unit == nullptr) return;
  unit->path = request.path;
  GameObject* target = LiveObject(unit->finalAction.target);
  if (target != nullptr && IsStairsRide(unit->GetFinalAction(), *target, unit->path, request.start)) {
    // The stairs are only the way up now: a walk, with no object left to use at its end.
    unit->SetAction(ACTION_TYPE_MOVING);
    unit->ClearTargets();
    unit->finalAction.targetTile = unit->path[0].cell;
  }
}

// Succeeds whenever there is nothing to handle, so the walk goes on; only a door that refuses the
// unit gives Failure. The first door found among the occupants decides the outcome.
NodeStatus Movement_InteractDoor_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || unit == nullptr || unit->path.empty()) return NodeStatus::Success;
  const PathStep next = unit->path.back();
  if (next.kind != PathStepKind::Door || next.cell == nullptr || next.cell->grid == nullptr) return NodeStatus::Success;
  const std::vector<ObjectHandle> list = next.cell->grid->OccupantsOf(*next.cell);
  for (const ObjectHandle handle : list) {
    GameObject* doorObject = LiveObject(handle);
    auto* item = doorObject == nullptr ? nullptr : doorObject->GetComponent<Item_C>();
    if (item == nullptr || !item->IsDoor()) continue;
    Item_Door* door = DoorOf(*doorObject);
    // A door whose CheckState holds needs no interaction; its step is simply used up.
    if (door != nullptr && door->CheckState()) {
      unit->path.pop_back();
      return NodeStatus::Success;
    }
    if (door != nullptr && DoorLetsThrough(*owner, *doorObject)) {
      if (auto* interactable = doorObject->GetComponent<Interactable_C>()) {
        interactable->Interact(InteractionMessage(owner->handle, handle, INTERACTION_TYPE_REGULAR, 0));
      }
      // The unit is looked up again after Interact, and a step is popped only if the path still
      // has one.
      if ((unit = PartOf<Unit_C>(context)) != nullptr && !unit->path.empty()) unit->path.pop_back();
      return NodeStatus::Success;
    }
    // Blocked: the unit stops on the cell beside the door, on the side it came from.
    auto* physics = owner->GetComponent<Physics_C>();
    // The unit takes the side opposite its last horizontal motion: moving left (negative x) puts
    // it on the door's right (+1). When it is still, the side of its current cell decides.
    const float moved = physics == nullptr ? 0.0f : physics->displacement.x;
    int side = 0;
    if (moved < 0.0f) {
      side = 1;
    } else if (moved > 0.0f) {
      side = -1;
    } else {
      const Tile* here = CellOf(*owner);
      side = here != nullptr && here->x < next.cell->x ? -1 : 1;
    }
    if (auto* occupant = owner->GetComponent<TileOccupant_C>()) occupant->MoveToTile(next.cell->x + side, next.cell->y);
    Halt(*owner);
    ForgetOrders(*unit);
    unit->path.clear();
    ShowDroppedOrder(*owner);
    return NodeStatus::Failure;
  }
  return NodeStatus::Success;
}

Movement_Interact_Sequence::Movement_Interact_Sequence() { Add<Movement_InteractDoor_Base>(); }

// Succeeds only on the tick the unit arrives at a StairsEntry step that has an exit step after it,
// at path[size-2].
NodeStatus Movement_CanTele_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || unit == nullptr || unit->path.empty()) return NodeStatus::Failure;
  const PathStep next = unit->path.back();
  const ColumnArrival arrival = ArrivalAt(*owner, *next.cell);
  if (arrival.arrived) Diagnostics::Info("Behavior") << "time: " << arrival.overshoot;
  if (next.kind != PathStepKind::StairsEntry || !arrival.arrived || unit->path.size() < 2) return NodeStatus::Failure;
  Tile* exit = unit->path[unit->path.size() - 2].cell;
  // A unit that refuses stairs up drops all its orders at an exit on a smaller row number, and the
  // node gives Aborted.
  if (RefusesStairsUp(*owner) && exit->y < next.cell->y) {
    Halt(*owner);
    ForgetOrders(*unit);
    unit->path.clear();
    ShowDroppedOrder(*owner);
    return NodeStatus::Aborted;
  }
  // Takes the unit out of play and hides it before moving it onto the exit cell.
  if (auto* effects = owner->GetComponent<Status_C>()) effects->SetNotInPlay();
  if (auto* renderer = owner->GetComponent<Renderer_C>()) renderer->HideAllLayers();
  if (auto* occupant = owner->GetComponent<TileOccupant_C>()) occupant->MoveToTile(exit->x, exit->y);
  return NodeStatus::Success;
}

// Runs straight after Movement_CanTele_Base inside Teleport_Sequence. It pops the entry and exit
// steps (fewer if the path is shorter) and restores normal status and the "Default" layer.
NodeStatus Action_Teleport_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || unit == nullptr) return NodeStatus::Failure;
  for (int i = 0; i < 2 && !unit->path.empty(); ++i) unit->path.pop_back();
  if (auto* effects = owner->GetComponent<Status_C>()) effects->SetNormal();
  if (auto* renderer = owner->GetComponent<Renderer_C>()) renderer->ShowLayer(SHOWN_AFTER_STAIRS);
  return NodeStatus::Success;
}

Teleport_Sequence::Teleport_Sequence(NodePtr first) {
  AddChild(std::move(first));
  Add<Action_Teleport_Base>();
}

// Only an aborted walk stops the body; Success and Failure leave the velocity to the next node.
void Movement_WalkLeaf::Exit(NodeStatus exitStatus, void* context) {
  if (exitStatus != NodeStatus::Aborted) return;
  if (GameObject* owner = OwnerOf(context)) Halt(*owner);
}

// Uses the column from before the last step, so a unit standing exactly on the centre fails both
// this test and the right-hand one.
NodeStatus Movement_IsMovingLeft_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || unit == nullptr || unit->path.empty()) return NodeStatus::Failure;
  return TrackOf(*owner).previous > CentreOf(*unit->path.back().cell) ? NodeStatus::Success : NodeStatus::Failure;
}

NodeStatus Movement_IsMovingRight_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || unit == nullptr || unit->path.empty()) return NodeStatus::Failure;
  return TrackOf(*owner).previous < CentreOf(*unit->path.back().cell) ? NodeStatus::Success : NodeStatus::Failure;
}

NodeStatus Movement_MoveLeft_Base::Tick(void* context) { return MoveTowards(context, -1); }
NodeStatus Movement_MoveRight_Base::Tick(void* context) { return MoveTowards(context, 1); }

Movement_IsLeft_Sequence::Movement_IsLeft_Sequence() {
  Add<Movement_IsMovingLeft_Base>();
  Add<Movement_MoveLeft_Base>();
}

Movement_IsRight_Sequence::Movement_IsRight_Sequence() {
  Add<Movement_IsMovingRight_Base>();
  Add<Movement_MoveRight_Base>();
}

// Stairs come first, so an arrived StairsEntry step is taken before any walk; the direction tests
// follow.
Movement_Move_Priority::Movement_Move_Priority() {
  Add<Teleport_Sequence>(std::make_unique<Movement_CanTele_Base>());
  Add<Movement_IsLeft_Sequence>();
  Add<Movement_IsRight_Sequence>();
}

// The door check runs first, and its Failure ends the sequence before any move.
Movement_MoveSubTree_Sequence::Movement_MoveSubTree_Sequence() {
  Add<Movement_Interact_Sequence>();
  Add<Movement_Move_Priority>();
}

Movement_AttemptToMove_Sequence::Movement_AttemptToMove_Sequence() {
  Add<Movement_HasPath_Base>();
  Add<Movement_MoveSubTree_Sequence>();
}

Action_Movement_Sequence::Action_Movement_Sequence() {
  Add<Movement_HasDst_Base>();
  Add<Movement_AttemptToMove_Sequence>();
}

}  // namespace L_BehaviorTree
