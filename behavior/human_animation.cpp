/*
 * Builds the human animation tree: a sequence that first turns the unit toward where it is
 * heading, by the sign of its Transform_C scale x, and then picks one animation of the set
 * "Default". The animation is chosen through nested priorities in which status effects come before
 * action states. Each test reads a component through the tick context and fails when that
 * component is absent. Each play node starts its animation only when a different one is current,
 * and may then play a sound chosen by the object's type. Both facing tests share ColumnsOf.
 */
#include "behavior/human_animation.h"

#include <optional>

#include "actors/guard.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "behavior/human_support.h"
#include "components/transform.h"
#include "presentation/anim_data.h"
#include "presentation/animation.h"
#include "world/physics.h"
#include "world/tile.h"

namespace L_BehaviorTree {

using ComponentManagers::Status_C;
using ComponentManagers::Transform_C;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;

namespace {

const char* const ANIMATION_SET = "Default";
const char* const DEATH_SOUND = "ouch";

// Columns of the unit and of where it is heading (the next step, else the target); none when
// either is unknown.
struct FacingColumns {
  // Stays 0 when the unit or its cell is unknown; callers read it only once there is set, so this
  // 0 is never taken for a column.
  int here = 0;
  std::optional<int> there;
};

// Prefers the path's last entry when that entry has a cell, else the cell of a live action-state
// target; a last entry without a cell falls through to the target. Example: unit in column 5, path
// ending in column 3 gives here 5, there 3.
FacingColumns ColumnsOf(void* context) {
  FacingColumns columns;
  GameObject* owner = OwnerOf(context);
  auto* unit = PartOf<Unit_C>(context);
  const ComponentManagers::Tile* cell = owner == nullptr ? nullptr : CellOf(*owner);
  if (unit == nullptr || cell == nullptr) return columns;
  columns.here = cell->x;
  if (!unit->path.empty() && unit->path.back().cell != nullptr) {
    columns.there = unit->path.back().cell->x;
  } else if (GameObject* target = LiveObject(unit->actionState.target)) {
    if (const ComponentManagers::Tile* targetCell = CellOf(*target)) columns.there = targetCell->x;
  }
  return columns;
}

}  // namespace

NodeStatus Animation_isFacingLeft_Base::Tick(void* context) {
  const FacingColumns columns = ColumnsOf(context);
  auto* transform = PartOf<Transform_C>(context);
  // Fails with no transform, no heading, or a heading that is not strictly left. A heading in the
  // same column (there == here) also changes nothing in the right test, so the unit keeps its
  // facing.
  if (transform == nullptr || !columns.there || *columns.there >= columns.here) return NodeStatus::Failure;
  // A positive scale x faces left, so the sign is forced positive: here 5, there 3, scale x -1
  // becomes 1.
  if (transform->_scale.x < 0.0f) transform->_scale.x = -transform->_scale.x;
  return NodeStatus::Success;
}

NodeStatus Animation_isFacingRight_Base::Tick(void* context) {
  const FacingColumns columns = ColumnsOf(context);
  auto* transform = PartOf<Transform_C>(context);
  // Only a positive scale is flipped, so a unit already facing right stays as it is: here 5, there
  // 7, scale x 1 becomes -1.
  if (transform != nullptr && columns.there && *columns.there > columns.here && transform->_scale.x > 0.0f) {
    transform->_scale.x = -transform->_scale.x;
  }
  // Success even when nothing is known, so a missing transform or heading never makes this node
  // fail.
  return NodeStatus::Success;
}

Animation_CheckDirection_Priority::Animation_CheckDirection_Priority() {
  // The left test runs first; the right one returns Success in every case.
  Add<Animation_isFacingLeft_Base>();
  Add<Animation_isFacingRight_Base>();
}

NodeStatus Animation_IsBlown_Base::Tick(void* context) {
  auto* effects = PartOf<Status_C>(context);
  return effects != nullptr && effects->IsBlown() ? NodeStatus::Success : NodeStatus::Failure;
}

NodeStatus Animation_IsFalling_Base::Tick(void* context) {
  auto* physics = PartOf<ComponentManagers::Physics_C>(context);
  return physics != nullptr && physics->falling ? NodeStatus::Success : NodeStatus::Failure;
}

NodeStatus Animation_IsDead_Base::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  return unit != nullptr && unit->_health <= 0.0f ? NodeStatus::Success : NodeStatus::Failure;
}

NodeStatus Animation_IsElectrocuted_Base::Tick(void* context) {
  auto* effects = PartOf<Status_C>(context);
  // Only an object with a Guard_C shows this state, marked by an electricTimer above 0.
  return PartOf<ComponentManagers::Guard_C>(context) != nullptr && effects != nullptr && effects->electricTimer > 0.0
             ? NodeStatus::Success
             : NodeStatus::Failure;
}

NodeStatus Animation_ActionStateIs::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  return unit != nullptr && unit->GetActionState().NameEquals(action_name) ? NodeStatus::Success
                                                                          : NodeStatus::Failure;
}

NodeStatus Animation_Play::Tick(void* context) {
  GameObject* owner = OwnerOf(context);
  auto* animation = PartOf<ComponentManagers::Animation_C>(context);
  // Missing parts still give Success, so a unit without an Animation_C still ends its
  // test-and-play pair in Success.
  if (owner == nullptr || animation == nullptr) return NodeStatus::Success;
  const ComponentManagers::AnimData* current = animation->GetCurrentAnimation(ANIMATION_SET);
  // No replay and no sound while this animation is current, so the restart and the sound happen
  // only on a change, not every tick.
  if (current != nullptr && current->name == animation_name) return NodeStatus::Success;
  animation->Play(animation_name, ANIMATION_SET);
  const std::string sound = SoundFor(owner->type);
  if (!sound.empty()) PlayTreeSound(*owner, sound);
  return NodeStatus::Success;
}

std::string Animation_PlayDead_Base::SoundFor(const std::string& objectType) const {
  // Character object types get no sound here.
  return IsCharacterObjectType(objectType) ? std::string() : std::string(DEATH_SOUND);
}

std::string Animation_PlayCasted_Base::SoundFor(const std::string& objectType) const {
  if (objectType == "Firey") return "Firey-Ability1";
  if (objectType == "Sparky") return "Sparky-Ability1";
  if (objectType == "Prisoner") return "PrisonerMelee";
  if (objectType == "MeleeGuard" || objectType == "SegwayGuard") return "GuardMelee";
  if (objectType == "Enemy") return "Enemy-Shoot";
  // Types not listed get an empty name, which Animation_Play takes as no sound.
  return {};
}

Animation_Effect_Priority::Animation_Effect_Priority() {
  // Order is precedence among effects: blown first (it also plays "Falling"), then falling, dead
  // and electrocuted.
  Add<Animation_Blown_Sequence>();
  Add<Animation_Falling_Sequence>();
  Add<Animation_Dead_Sequence>();
  Add<Animation_Electrocuted_Sequence>();
}

Animation_Action_Priority::Animation_Action_Priority() {
  Add<Animation_Casting_Sequence>();
  Add<Animation_Casted_Sequence>();
  Add<Animation_Move_Sequence>();
  Add<Animation_Idle_Sequence>();
}

Animation_CheckAction_Priority::Animation_CheckAction_Priority() {
  // Effects are placed before action states, so an effect's animation is tried before any
  // action's.
  Add<Animation_Effect_Priority>();
  Add<Animation_Action_Priority>();
}

Animation_Sequence::Animation_Sequence() {
  // Facing is settled before the animation is chosen on each tick.
  Add<Animation_CheckDirection_Priority>();
  Add<Animation_CheckAction_Priority>();
}

HumanRoot_Animation_ParallelEndless::HumanRoot_Animation_ParallelEndless() { Add<Animation_Sequence>(); }

}  // namespace L_BehaviorTree
