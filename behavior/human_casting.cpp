/*
 * Carries out a unit's skill order. A cast sequence counts down the unit's _beforeCast while
 * facing the target, then applies the effect once and counts down _afterCast; on exit it drops the
 * order for player units or once the victim has no health left. Fire, electric or wind units send
 * an interaction of their element to the target's Interactable_C. Row-hitting types instead damage
 * the first suitable unit along the caster's row. A non-player unit that is hit may be turned on
 * its caster by StrikeBack.
 */
#include "behavior/human_casting.h"

#include <cmath>
#include <vector>

#include "actors/interactable.h"
#include "actors/interaction_message.h"
#include "actors/level_hooks.h"
#include "actors/unit.h"
#include "behavior/human_choice.h"
#include "behavior/human_conditions.h"
#include "behavior/human_support.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/enum_types.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tilemap.h"

namespace L_BehaviorTree {

using ComponentManagers::Interactable_C;
using ComponentManagers::InteractionMessage;
using ComponentManagers::Tile;
using ComponentManagers::Transform_C;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

// Above this _range a hit is ranged and reaches _damageRange.
constexpr float MELEE_RANGE_LIMIT = 2.0f;
const char* const DAMAGE_EFFECT_TYPE = "DamagedPS";
const char* const WIND_CAST_SOUND = "Windy-Ability1";

// Turns the caster toward the target (a positive scale x faces left); false without a transform
// on the target.
bool FaceTarget(GameObject& caster, GameObject& target) {
  auto* own = caster.GetComponent<Transform_C>();
  auto* other = target.GetComponent<Transform_C>();
  // Only a target without a Transform_C gives false; a caster without one is left unturned and
  // still counts as turned. An equal x changes nothing.
  if (other == nullptr) return false;
  if (own == nullptr) return true;
  // A negative scale x faces right, toward a target at higher x.
  if (other->_position.x > own->_position.x) own->_scale.x = -std::fabs(own->_scale.x);
  if (other->_position.x < own->_position.x) own->_scale.x = std::fabs(own->_scale.x);
  return true;
}

// A unit of another team than the player's turns on whoever hit it, if that is a foe.
void StrikeBack(GameObject& target, ObjectHandle caster) {
  auto* unit = target.GetComponent<Unit_C>();
  // Player-team units never strike back.
  if (unit == nullptr || unit->GetTeam() == TEAM_PLAYER) return;
  GameObject* striker = LiveObject(caster);
  auto* strikerUnit = striker == nullptr ? nullptr : striker->GetComponent<Unit_C>();
  // Only the team check can stop the strike-back: a caster that is gone or has no Unit_C still
  // becomes the target.
  if (strikerUnit != nullptr && !ComponentManagers::AreFoes(unit->GetTeam(), strikerUnit->GetTeam())) return;
  unit->SetAction(ACTION_TYPE_USE_SKILL);
  unit->SetTarget(caster);
}

bool HitsAlongRow(const EnumValue& type) {
  // "PRISONER" names no unit kind: the lookup gives the shared empty value, as any unknown name.
  return type == UNIT_TYPE_STUPIDGUARD || type == FindEnumValue(UNIT_TYPE, "PRISONER");
}

void CastEffect(GameObject& caster, Unit_C& unit, GameObject& target) {
  // The error is logged and the cast still goes on.
  if (!FaceTarget(caster, target)) Diagnostics::Error("Behavior") << "Something does not have transform!";
  auto* interactable = target.GetComponent<Interactable_C>();
  // Without an Interactable_C neither the element nor a row hit happens.
  if (interactable == nullptr) return;
  const EnumValue type = unit.GetType();
  const ObjectHandle casterHandle = caster.handle;
  const ObjectHandle targetHandle = target.handle;
  const EnumValue element = SkillElementOf(type);
  // An empty element name marks a caster without an element: it hits along its row if its type
  // allows, and otherwise the cast does nothing.
  if (element.GetName().empty()) {
    if (HitsAlongRow(type)) HitAlongRow(caster);
    return;
  }
  if (type == UNIT_TYPE_WINDY) PlayTreeSound(caster, WIND_CAST_SOUND);
  interactable->Interact(InteractionMessage(casterHandle, targetHandle, element, 0));
  // The element may have destroyed the target.
  if (GameObject* still = LiveObject(targetHandle)) StrikeBack(*still, casterHandle);
}

}  // namespace

// Three types each map to one interaction type; every other type gets the default value, whose
// empty name CastEffect tests.
EnumValue SkillElementOf(const EnumValue& unitType) {
  if (unitType == UNIT_TYPE_FIREY) return INTERACTION_TYPE_FIRE;
  if (unitType == UNIT_TYPE_SPARKY) return INTERACTION_TYPE_ELECTRIC;
  if (unitType == UNIT_TYPE_WINDY) return INTERACTION_TYPE_WIND;
  return {};
}

NodeStatus Condition_ActionHasNoCastTime_Base::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  // Inverted: Failure for a skill order, Success for any other order or with no unit, so a skill
  // order never passes the without-cast-time sequence.
  return unit != nullptr && unit->GetFinalAction() == ACTION_TYPE_USE_SKILL ? NodeStatus::Failure
                                                                            : NodeStatus::Success;
}

void IsCastingSpell::Enter(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  // Only a skill order stops the walk: any other order in reach of its target goes on.
  if (unit == nullptr || unit->GetFinalAction() != ACTION_TYPE_USE_SKILL) return;
  // The walk is cut so the caster stays where it is for the wind-up.
  unit->path.clear();
  unit->ClearDestination();
  // Reset on each entry for a skill order; for other orders timer keeps its old value, which Tick
  // never reads because it fails first.
  timer = unit->_beforeCast;
}

NodeStatus IsCastingSpell::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || unit == nullptr || unit->GetFinalAction() != ACTION_TYPE_USE_SKILL) {
    return NodeStatus::Failure;
  }
  timer -= FrameSeconds();
  // The countdown comes first: _beforeCast 0.5 with 0.2 s frames gives 0.3 and 0.1 (Running), then
  // -0.1 and Success on the third tick.
  if (timer <= 0.0) return NodeStatus::Success;
  unit->SetActionState(ACTION_TYPE_USE_SKILL);
  GameObject* target = LiveObject(unit->finalAction.target);
  // A target that is gone during the wind-up ends the cast with Failure.
  if (target == nullptr) return NodeStatus::Failure;
  FaceTarget(*owner, *target);
  return NodeStatus::Running;
}

void CastSpellAction::Enter(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  if (owner == nullptr || unit == nullptr) return;
  // Set before the target check, so even a cast with no live target still waits _afterCast in
  // Tick.
  timer = unit->_afterCast;
  GameObject* target = LiveObject(unit->finalAction.target);
  if (target == nullptr) return;
  // Cooldown, state and effect come only with a live target, once per entry.
  unit->cooldownTimer = unit->_cooldown;
  unit->SetActionState(ACTION_TYPE_USED_SKILL);
  CastEffect(*owner, *unit, *target);
}

NodeStatus CastSpellAction::Tick(void* context) {
  timer -= FrameSeconds();
  if (timer > 0.0) {
    // Set again on each tick, so the state stays USED_SKILL while the wait lasts.
    if (auto* unit = PartOf<Unit_C>(context)) unit->SetActionState(ACTION_TYPE_USED_SKILL);
    return NodeStatus::Running;
  }
  return NodeStatus::Success;
}

void CastSpellAction::Exit(NodeStatus, void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr) return;
  GameObject* target = LiveObject(unit->finalAction.target);
  auto* victim = target == nullptr ? nullptr : target->GetComponent<Unit_C>();
  // Runs whatever the end status. Other casters keep their target and order, so they may cast
  // again at a target that still has health.
  if ((victim != nullptr && victim->_health <= 0.0f) || unit->GetTeam() == TEAM_PLAYER) {
    unit->ClearTargets();
    unit->ClearDestination();
    unit->SetAllActionsIdle();
    unit->path.clear();
  }
}

CastSpell::CastSpell() {
  // The wind-up node is added before the effect node.
  Add<IsCastingSpell>();
  Add<CastSpellAction>();
}

DoAction_DoActionWithoutCastTime_TreeSequence::DoAction_DoActionWithoutCastTime_TreeSequence() {
  // With a skill order this test fails, leaving the order to the with-cast-time sequence below.
  Add<Condition_ActionHasNoCastTime_Base>();
  Add<DoAction_DoActionIf_Priority>();
}

DoAction_DoActionWithCastTime_TreeSequence::DoAction_DoActionWithCastTime_TreeSequence() {
  Add<DoAction_DoActionIf_Priority>();
  Add<AfterCastTimer>();
}

DoAction_DoAction_TreePriority::DoAction_DoAction_TreePriority() {
  Add<DoAction_DoActionWithoutCastTime_TreeSequence>();
  Add<DoAction_DoActionWithCastTime_TreeSequence>();
}

void HitAlongRow(GameObject& caster) {
  auto* unit = caster.GetComponent<Unit_C>();
  auto* transform = caster.GetComponent<Transform_C>();
  const Tile* from = CellOf(caster);
  ComponentManagers::Tilemap_C* map = MapOf(caster);
  // With any of these missing, nothing is hit.
  if (unit == nullptr || transform == nullptr || from == nullptr || map == nullptr || map->grid == nullptr) return;
  // Example: _range 1.5 is melee and reaches 1.5; _range 6 with _damageRange 4.7 is ranged and
  // reaches 4.7.
  const bool melee = unit->_range <= MELEE_RANGE_LIMIT;
  float reach = melee ? unit->_range : unit->_damageRange;
  // A positive scale x faces left, so the reach becomes negative.
  if (transform->_scale.x > 0.0f) reach = -reach;
  // trunc cuts toward zero: from column 10 facing left with reach -1.5 gives end 9; facing right
  // with 4.7 gives 14.
  const int end = from->x + static_cast<int>(std::trunc(reach));
  const ObjectHandle casterHandle = caster.handle;
  const ObjectHandle finalTarget = unit->finalAction.target;
  const EnumValue team = unit->GetTeam();
  ObjectHandle victimHandle = EngineManagers::NONE_OBJECT;
  for (const Tile* cell : map->grid->TilesOnLine(from->x, from->y, end, from->y)) {
    // A solid cell stops the search before its occupants are checked.
    if (IsSolidCell(cell)) break;
    const std::vector<ObjectHandle> list = map->grid->OccupantsOf(*cell);
    for (const ObjectHandle handle : list) {
      GameObject* other = LiveObject(handle);
      auto* otherUnit = other == nullptr ? nullptr : other->GetComponent<Unit_C>();
      if (otherUnit == nullptr) continue;
      // Melee hits only the ordered target; ranged hits the first living foe that is not a Sparky,
      // in line order and then in list order.
      const bool chosen = melee ? handle == finalTarget
                                : ComponentManagers::AreFoes(otherUnit->GetTeam(), team) &&
                                      otherUnit->GetType() != UNIT_TYPE_SPARKY &&
                                      otherUnit->_health > 0.0f;
      if (chosen) {
        victimHandle = handle;
        break;
      }
    }
    if (victimHandle != EngineManagers::NONE_OBJECT) break;
  }
  GameObject* victim = LiveObject(victimHandle);
  if (victim == nullptr) return;
  // Health is reduced with no floor, so it can go below 0.
  victim->GetComponent<Unit_C>()->_health -= unit->_damage;
  const ObjectHandle effect = ComponentManagers::CreateLevelObject(DAMAGE_EFFECT_TYPE, DAMAGE_EFFECT_TYPE, DAMAGE_EFFECT_TYPE);
  GameObject* shown = LiveObject(effect);
  auto* place = shown == nullptr ? nullptr : shown->GetComponent<Transform_C>();
  auto* victimPlace = victim->GetComponent<Transform_C>();
  // The damage effect is placed where the victim stands.
  if (place != nullptr && victimPlace != nullptr) place->_position = victimPlace->_position;
  GameObject* target = LiveObject(finalTarget);
  // The strike-back goes to the ordered target, not the unit found; in the ranged case these can
  // be different units.
  if (target != nullptr) StrikeBack(*target, casterHandle);
}

}  // namespace L_BehaviorTree
