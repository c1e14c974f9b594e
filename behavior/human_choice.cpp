/*
 * Picks what a unit does on a frame it is not disabled. ActionTree_ActionTreeChoice_Priority tries
 * its branches in order: take over a new order or drop one whose target left play, chase, carry
 * out the final action, walk, return to the patrol point, and finally idle. Carrying out the final
 * action either waits out a cooldown, runs the DoAction nodes when the target is in range, or
 * searches a walk and fails so the walk branch runs. All branches share the Unit_C's three action
 * slots (currentAction, finalAction, actionState), its path and its destination. For shafts,
 * lifts, doors and objects, an Is* test decides, and the matching *Action node applies the effect
 * on Enter or Exit.
 */
#include "behavior/human_choice.h"

#include <cstdlib>

#include "actors/guard.h"
#include "actors/interactable.h"
#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "behavior/human_casting.h"
#include "behavior/human_conditions.h"
#include "behavior/human_movement.h"
#include "behavior/human_orders.h"
#include "behavior/human_sight.h"
#include "behavior/human_support.h"
#include "core/enum_types.h"
#include "presentation/animation.h"
#include "world/physics.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace L_BehaviorTree {

using ComponentManagers::Guard_C;
using ComponentManagers::Interactable_C;
using ComponentManagers::InteractionMessage;
using ComponentManagers::Item_C;
using ComponentManagers::Status_C;
using ComponentManagers::Tile;
using ComponentManagers::TileOccupant_C;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;

namespace {

// A guard this close (rows, same column) to its patrol point is there.
constexpr int PATROL_ARRIVAL_ROWS = 2;

// REGULAR from the unit to its final target, then the order is dropped. The target of a door or
// object use is expected to take interactions; one that does not is left alone.
void UseFinalTarget(void* context, bool stopWalking) {
  // Owner and unit are read through the context each call, so a unit destroyed during the
  // interaction is noticed on the second lookup below.
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || unit == nullptr) return;
  const EngineManagers::ObjectHandle target = unit->finalAction.target;
  // Only a target that LiveObject still yields and that has an Interactable_C is sent REGULAR,
  // with the unit's handle as sender and 0 as the last argument.
  if (GameObject* used = LiveObject(target)) {
    if (auto* interactable = used->GetComponent<Interactable_C>()) {
      interactable->Interact(InteractionMessage(owner->handle, target, INTERACTION_TYPE_REGULAR, 0));
    }
  }
  // The interaction may have destroyed the unit.
  unit = PartOf<Unit_C>(context);
  if (unit == nullptr) return;
  // When actionState still points at the used target, the slots and destination are cleared and
  // the velocity is left untouched even if stopWalking is set. Otherwise actionState's target is
  // reset to NONE_OBJECT first, and a door use (stopWalking) also zeroes both velocity components.
  if (unit->actionState.target == target) {
    unit->ClearTargets();
    unit->ClearDestination();
    unit->SetAllActionsIdle();
    return;
  }
  unit->actionState.target = EngineManagers::NONE_OBJECT;
  unit->ClearDestination();
  unit->SetAllActionsIdle();
  unit->ClearTargets();
  if (stopWalking) {
    if (auto* physics = PartOf<ComponentManagers::Physics_C>(context)) physics->velocity = {0.0f, 0.0f};
  }
}

}  // namespace

// A differing current slot means a new order. It is copied into the final slot and the old path is
// cleared so that a fresh walk is searched. Success makes the priority stop on this branch for the
// frame. An unchanged order is dropped only when its target still exists and its Status_C reports
// it out of play. A target without Status_C keeps the order, and Failure lets the later branches
// run.
NodeStatus ActionTreeChoice_CancelAction_Base::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr) return NodeStatus::Failure;
  if (unit->currentAction != unit->finalAction) {
    unit->CopyCurrentToFinal();
    unit->path.clear();
    return NodeStatus::Success;
  }
  GameObject* target = LiveObject(unit->finalAction.target);
  auto* effects = target == nullptr ? nullptr : target->GetComponent<Status_C>();
  if (effects != nullptr && effects->IsNotInPlay()) {
    unit->SetIdle();
    return NodeStatus::Success;
  }
  return NodeStatus::Failure;
}

// Both conditions must hold for the priority to stop here. A guard that has not detected the
// player falls through to the order branches.
ActionTreeChoice_ChasePlayer_Sequence::ActionTreeChoice_ChasePlayer_Sequence() {
  Add<Condition_IsGuard_Base>();
  Add<Condition_DetectedPlayer_Base>();
}

// An IDLE final action, or no Unit_C, fails the PerformAction sequence, so the walk, patrol and
// idle branches are tried.
NodeStatus PerformAction_HaveFinalAction_Base::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  return unit == nullptr || unit->GetFinalAction() == ACTION_TYPE_IDLE ? NodeStatus::Failure : NodeStatus::Success;
}

// Fails while the action state is still "USED_SKILL", keeping the cast-over pose. Any other state
// is set to IDLE and Success is returned.
NodeStatus TempFixAnimation::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr || unit->GetActionState().NameEquals("USED_SKILL")) return NodeStatus::Failure;
  unit->SetActionState(ACTION_TYPE_IDLE);
  return NodeStatus::Success;
}

// Succeeds whenever IsInCooldown fails: the cooldown timer is at or below zero, or the final
// action is not USE_SKILL.
IsNotInCooldown::IsNotInCooldown() : TreeInverter(std::make_unique<IsInCooldown>()) {}

// A skill that is recharging with its target in range makes the unit wait in place. Out of range,
// this fails, the NotInCooldown sequence fails through its inverter, and SetDestination walks the
// unit closer.
PerformActionChoice_InCooldown_Sequence::PerformActionChoice_InCooldown_Sequence() {
  Add<IsInCooldown>();
  Add<IsInRange>();
  Add<TempFixAnimation>();
}

PerformActionChoiceInRange_DoAction_TreeSequence::PerformActionChoiceInRange_DoAction_TreeSequence() {
  Add<DoAction_DoAction_TreePriority>();
}

// Only an order that is not recharging and is carried out from the unit's current cell reaches the
// DoAction priority.
PerformActionChoice_NotInCooldown_Sequence::PerformActionChoice_NotInCooldown_Sequence() {
  Add<IsNotInCooldown>();
  Add<IsInRange>();
  Add<PerformActionChoiceInRange_DoAction_TreeSequence>();
}

// A missing owner, target or target TileOccupant_C fails without touching the slots.
NodeStatus PerformActionChoice_SetDestination_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  GameObject* target = unit == nullptr ? nullptr : LiveObject(unit->finalAction.target);
  auto* occupant = target == nullptr ? nullptr : target->GetComponent<TileOccupant_C>();
  if (owner == nullptr || occupant == nullptr) return NodeStatus::Failure;
  Tile* cell = occupant->GetTile();
  const auto setDestination = [unit](Tile* destination) {
    unit->actionState.targetTile = destination;
    unit->finalAction.targetTile = destination;
    unit->currentAction.targetTile = destination;
  };
  // While a path remains, no new search is made. The destination is refreshed every tick to
  // reachCell, or else to the target's current cell, so a moving target is followed.
  if (!unit->path.empty()) {
    setDestination(reachCell != nullptr ? reachCell : cell);
    return NodeStatus::Failure;
  }
  // Cleared before the search so that a walk ending on the target's own cell follows the target
  // again.
  reachCell = nullptr;
  const OrderWalk walk = FindOrderWalk(*owner, unit->GetFinalAction(), *target);
  if (!walk.found) {
    // The walk's own search fails on it and the order is dropped.
    setDestination(cell);
    return NodeStatus::Failure;
  }
  // Example: target on cell (7,4) but the walk ends on (6,4). reachCell becomes (6,4) and stays
  // the destination while the path lasts.
  if (walk.destination != cell) reachCell = walk.destination;
  setDestination(walk.destination);
  AdoptPath(*owner, walk.request);
  // Always Failure, so the PerformAction sequence fails and the priority goes on to
  // ActionTreeChoice_Walk_Sequence, which follows the adopted path.
  return NodeStatus::Failure;
}

// Order matters: cooldown waiting first, then acting, and SetDestination last as the fallback when
// neither applies.
PerformAction_PerformActionChoice_Priority::PerformAction_PerformActionChoice_Priority() {
  Add<PerformActionChoice_InCooldown_Sequence>();
  Add<PerformActionChoice_NotInCooldown_Sequence>();
  Add<PerformActionChoice_SetDestination_Base>();
}

ActionTreeChoice_PerformAction_Sequence::ActionTreeChoice_PerformAction_Sequence() {
  Add<PerformAction_HaveFinalAction_Base>();
  Add<PerformAction_PerformActionChoice_Priority>();
}

ActionTreeChoice_Walk_Sequence::ActionTreeChoice_Walk_Sequence() { Add<Action_Movement_Sequence>(); }

// Only a guard with patrolState 1 and at least one patrol point is handled, and only the first
// point is used.
NodeStatus HasToPatrol_SetMoveToPatrolPoint_Base::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* guard = PartOf<Guard_C>(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || guard == nullptr || unit == nullptr || guard->patrolState != 1) return NodeStatus::Failure;
  if (guard->_patrolPointVec.empty()) return NodeStatus::Failure;
  ComponentManagers::Tilemap_C* map = MapOf(*owner);
  const L_Math::IVector2D point = guard->_patrolPointVec.front();
  // A point off the grid cannot be walked to.
  Tile* cell = map == nullptr || map->grid == nullptr ? nullptr : map->grid->TileAt(point.x, point.y);
  if (cell == nullptr) return NodeStatus::Failure;
  const Tile* here = CellOf(*owner);
  // Arrival needs the same column and fewer than PATROL_ARRIVAL_ROWS rows apart. Example: guard at
  // (5,10), point (5,11): |10-11| = 1 < 2, so it has arrived and Failure lets the idle branch run.
  // Point at (5,12) gives 2, so the target tile is set and Success is returned. A guard one column
  // off is never counted as there.
  if (here != nullptr && here->x == cell->x && std::abs(here->y - cell->y) < PATROL_ARRIVAL_ROWS) {
    return NodeStatus::Failure;
  }
  // Only the current slot gets the patrol cell. The final action and its target are left as they
  // are.
  unit->currentAction.targetTile = cell;
  return NodeStatus::Success;
}

ActionTreeChoice_HasToPatrol_Sequence::ActionTreeChoice_HasToPatrol_Sequence() {
  Add<Condition_IsGuard_Base>();
  Add<HasToPatrol_SetMoveToPatrolPoint_Base>();
}

void ActionTreeChoice_Idle_Base::Enter(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr) return;
  // An order still standing here was neither carried out nor replaced: it is given up. A walk
  // (MOVING) ends here when it is done.
  const EnumValue order = unit->GetFinalAction();
  if (order != ACTION_TYPE_IDLE && order != ACTION_TYPE_MOVING) {
    if (GameObject* owner = OwnerOf(context)) ShowDroppedOrder(*owner);
  }
  // Only the horizontal speed is cleared below. The vertical speed is left as it is.
  unit->SetAllActionsIdle();
  unit->ClearDestination();
  unit->ClearTargets();
  // Without an order nothing keeps the unit walking: a dropped walk leaves it where it is.
  if (auto* physics = PartOf<ComponentManagers::Physics_C>(context)) physics->velocity.x = 0.0f;
}

// CancelAction goes first so that a new order replaces the old one before anything acts on it.
// Idle goes last and returns Running, so this priority never fails.
ActionTree_ActionTreeChoice_Priority::ActionTree_ActionTreeChoice_Priority() {
  Add<ActionTreeChoice_CancelAction_Base>();
  Add<ActionTreeChoice_ChasePlayer_Sequence>();
  Add<ActionTreeChoice_PerformAction_Sequence>();
  Add<ActionTreeChoice_Walk_Sequence>();
  Add<ActionTreeChoice_HasToPatrol_Sequence>();
  Add<ActionTreeChoice_Idle_Base>();
}

ActionTree_Action_ParallelEndless::ActionTree_Action_ParallelEndless() { Add<ActionTree_ActionTreeChoice_Priority>(); }

// ---- object use

NodeStatus IsUseShaft::Tick(void* context) {
  // A unit other than Sparky with a USE_SHAFT order has its orders forgotten, yet still gets
  // Success, so UseShaftAction runs. That node's own type check then makes it do nothing.
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr || unit->GetFinalAction() != ACTION_TYPE_USE_SHAFT) return NodeStatus::Failure;
  if (unit->GetType() != UNIT_TYPE_SPARKY) {
    ForgetOrders(*unit);
    return NodeStatus::Success;
  }
  unit->SetActionState(ACTION_TYPE_USE_SHAFT);
  unit->actionState.target = unit->finalAction.target;
  return NodeStatus::Success;
}

// For a Sparky with a shaft order, the unit is put out of play. The not-in-play branch of the
// disabled tree later sends REGULAR to finalAction.target, then resets the status to normal.
void UseShaftAction::Enter(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr || unit->GetFinalAction() != ACTION_TYPE_USE_SHAFT || unit->GetType() != UNIT_TYPE_SPARKY) {
    return;
  }
  if (auto* effects = PartOf<Status_C>(context)) effects->SetNotInPlay();
  unit->SetActionState(ACTION_TYPE_IDLE);
}

NodeStatus IsUseLift::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  return unit != nullptr && unit->GetFinalAction() == ACTION_TYPE_USE_LIFT ? NodeStatus::Success
                                                                           : NodeStatus::Failure;
}

// Any unit type may use a lift. It goes out of play at once, and the elevator animation plays only
// when the target is an Item_C of ITEM_TYPE_ELEVATOR.
void UseLiftAction::Enter(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr) return;
  unit->SetActionState(ACTION_TYPE_IDLE);
  if (auto* effects = PartOf<Status_C>(context)) effects->SetNotInPlay();
  GameObject* lift = LiveObject(unit->finalAction.target);
  auto* item = lift == nullptr ? nullptr : lift->GetComponent<Item_C>();
  if (item != nullptr && item->GetItemType() == ITEM_TYPE_ELEVATOR) {
    if (auto* animation = lift->GetComponent<ComponentManagers::Animation_C>()) {
      animation->Play("Elevator_Using", "Default");
    }
  }
}

// Success only for a non-Sparky unit with OPEN_DOOR in its final or action slot; CLOSE_DOOR is not
// tested here. Failure also sets the action state to IDLE, so the later IsUseObject test sees a
// USE_OBJECT order only through the final slot.
NodeStatus IsUseDoor::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr) return NodeStatus::Failure;
  const bool opening = unit->GetFinalAction() == ACTION_TYPE_OPEN_DOOR || unit->GetActionState() == ACTION_TYPE_OPEN_DOOR;
  if (opening && unit->GetType() != UNIT_TYPE_SPARKY) return NodeStatus::Success;
  unit->SetActionState(ACTION_TYPE_IDLE);
  return NodeStatus::Failure;
}

// A door use sends REGULAR and also stops the unit's walk.
void UseDoorAction::Exit(NodeStatus, void* context) { UseFinalTarget(context, true); }

// Either slot holding USE_OBJECT is enough.
NodeStatus IsUseObject::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr) return NodeStatus::Failure;
  return unit->GetFinalAction() == ACTION_TYPE_USE_OBJECT || unit->GetActionState() == ACTION_TYPE_USE_OBJECT
             ? NodeStatus::Success
             : NodeStatus::Failure;
}

// An object use sends REGULAR but leaves the unit's velocity as it is.
void UseObjectAction::Exit(NodeStatus, void* context) { UseFinalTarget(context, false); }

UseShaft::UseShaft() {
  Add<IsUseShaft>();
  Add<UseShaftAction>();
}
UseLift::UseLift() {
  Add<IsUseLift>();
  Add<UseLiftAction>();
}
UseDoor::UseDoor() {
  Add<IsUseDoor>();
  Add<UseDoorAction>();
}
UseObject::UseObject() {
  Add<IsUseObject>();
  Add<UseObjectAction>();
}

// Each child is a test-then-act sequence. The first sequence whose test succeeds acts, so a skill
// cast is reached only when no object-use test holds.
DoAction_DoActionIf_Priority::DoAction_DoActionIf_Priority() {
  Add<UseShaft>();
  Add<UseLift>();
  Add<UseDoor>();
  Add<UseObject>();
  Add<CastSpell>();
}

}  // namespace L_BehaviorTree
