/*
 * Runs a unit's elemental status effects as behaviour tree nodes. One parallel branch holds three
 * children: a check that puts an off-grid unit back on a fixed cell, an electrocution priority
 * that speeds up a character between the effect's Enter and Exit, and a burn priority that takes
 * health from a non-character at one-second ticks. Two inverted priorities handle the rest: an
 * electrocuted non-player unit is held in a leaf that only returns Running, and a burning
 * STUPIDGUARD runs half-second panic legs left or right. Each leg keeps its own timer, which is
 * reset on Enter.
 */
#include "behavior/human_status.h"

#include "actors/status.h"
#include "actors/unit.h"
#include "behavior/human_conditions.h"
#include "behavior/human_support.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "presentation/animation.h"
#include "world/physics.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace L_BehaviorTree {

using ComponentManagers::Physics_C;
using ComponentManagers::Status_C;
using ComponentManagers::Tile;
using ComponentManagers::TileOccupant_C;
using ComponentManagers::Transform_C;
using ComponentManagers::Unit_C;
using EngineManagers::GameObject;

namespace {

// An electrocuted character runs this many times as fast.
constexpr float ELECTRIC_SPEED_FACTOR = 3.0f;
// Seconds between the effect ticks of burning and electrocution.
constexpr double STATUS_TICK_SECONDS = 1.0;
// Health a burning non-character loses per tick.
constexpr float BURN_DAMAGE = 1.0f;
// Seconds of one panic leg.
constexpr double PANIC_LEG_SECONDS = 0.5;
// Where a unit that left the grid is put back.
constexpr int RETURN_COLUMN = 1;
constexpr int RETURN_ROW = 1;

// These are the three player characters; every other type, guards included, gets no speed boost
// and does take burn damage.
bool IsCharacterUnit(const Unit_C& unit) {
  const EnumValue type = unit.GetType();
  return type == UNIT_TYPE_FIREY || type == UNIT_TYPE_WINDY || type == UNIT_TYPE_SPARKY;
}

// One panic leg toward side (-1 left, +1 right).
void StartPanicLeg(void* context, int side) {
  GameObject* owner = OwnerOf(context);
  if (owner == nullptr) return;
  auto* unit = owner->GetComponent<Unit_C>();
  if (auto* physics = owner->GetComponent<Physics_C>()) {
    physics->velocity = {static_cast<float>(side) * (unit == nullptr ? 0.0f : unit->_moveSpeed), 0.0f};
  }
  if (auto* animation = owner->GetComponent<ComponentManagers::Animation_C>()) animation->Play("Moving", "Default");
  if (auto* transform = owner->GetComponent<Transform_C>()) {
    // A positive scale x faces left.
    if ((side < 0 && transform->_scale.x < 0.0f) || (side > 0 && transform->_scale.x > 0.0f)) {
      // The scale flips only when the unit faces the wrong way: running left (-1) needs a positive
      // scale x and running right a negative one, and a scale x of 0 is left as it is.
      transform->_scale.x = -transform->_scale.x;
    }
  }
}

NodeStatus StepPanicLeg(void* context, double& timer, int side) {
  // The timer counts down by frame time and the leg ends once it drops below zero, so a 0.5 s leg
  // at 60 frames a second lasts about thirty ticks.
  timer -= FrameSeconds();
  if (timer < 0.0) return NodeStatus::Success;
  GameObject* owner = OwnerOf(context);
  if (owner == nullptr) return NodeStatus::Failure;
  const Tile* cell = CellOf(*owner);
  const Tile* next = cell == nullptr ? nullptr : (side < 0 ? cell->left : cell->right);
  // A missing neighbour (the grid's edge) is a wall.
  if (next == nullptr || IsSolidCell(next)) {
    // The test looks at the neighbour of the current cell, so the guard halts while standing
    // beside the wall; nothing in this leg starts it moving again, even if the way clears.
    if (auto* physics = owner->GetComponent<Physics_C>()) physics->velocity = {0.0f, 0.0f};
  }
  return NodeStatus::Running;
}

void StopPanicLeg(void* context) {
  // Exit zeroes the velocity whether the leg ran out or was cut off, so the guard never keeps
  // drifting after a leg.
  if (auto* physics = PartOf<Physics_C>(context)) physics->velocity = {0.0f, 0.0f};
}

}  // namespace

NodeStatus ElemStatus_OutOfBound_Base::Tick(void* context) {
  auto* occupant = PartOf<TileOccupant_C>(context);
  GameObject* owner = OwnerOf(context);
  if (occupant == nullptr || owner == nullptr) return NodeStatus::Failure;
  ComponentManagers::Tilemap_C* map = MapOf(*owner);
  if (map == nullptr || map->grid == nullptr) return NodeStatus::Failure;
  const auto column = static_cast<std::int64_t>(occupant->_curr.x);
  const auto row = static_cast<std::int64_t>(occupant->_curr.y);
  const bool inside = column >= 0 && column < map->grid->width && row >= 0 && row < map->grid->height;
  // An off-grid unit goes to column 1, row 1; the result is Failure whether or not it was moved.
  if (!inside) occupant->MoveToTile(RETURN_COLUMN, RETURN_ROW);
  return NodeStatus::Failure;
}

void ElectrocutedStatus_ElectrocutedStatusEffect_Base::Enter(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr || !IsCharacterUnit(*unit)) return;
  // Both speeds are kept so that Exit can tell whether anything changed the speed during the
  // electrocution.
  speedBefore = unit->_moveSpeed;
  unit->_moveSpeed *= ELECTRIC_SPEED_FACTOR;
  speedDuring = unit->_moveSpeed;
}

void ElectrocutedStatus_ElectrocutedStatusEffect_Base::Exit(NodeStatus, void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit == nullptr || !IsCharacterUnit(*unit)) return;
  // Example: a speed of 2.0 becomes 6.0 on Enter; if it is still 6.0, Exit restores exactly 2.0,
  // and if it was changed to 9.0 meanwhile, Exit divides it down to 3.0.
  unit->_moveSpeed = unit->_moveSpeed == speedDuring ? speedBefore : unit->_moveSpeed / ELECTRIC_SPEED_FACTOR;
}

// This node succeeds while the unit is not ELECTROCUTED, so under the priority below, the ticked
// effect runs only while the unit is electrocuted.
ElectrocutedStatus_IsNotElectrocuted_Inverter::ElectrocutedStatus_IsNotElectrocuted_Inverter()
    : TreeInverter(std::make_unique<IsElemStatus>("ELECTROCUTED")) {}

ElemStatus_ElectrocutedStatus_Priority::ElemStatus_ElectrocutedStatus_Priority() {
  Add<ElectrocutedStatus_IsNotElectrocuted_Inverter>();
  Add<TickedEffect>(std::make_unique<ElectrocutedStatus_ElectrocutedStatusEffect_Base>(), STATUS_TICK_SECONDS);
}

NodeStatus BurntStatus_BurntStatusEffect_Base::Tick(void* context) {
  auto* unit = PartOf<Unit_C>(context);
  if (unit != nullptr && !IsCharacterUnit(*unit)) unit->_health -= BURN_DAMAGE;
  return NodeStatus::Running;
}

BurntStatus_BurntTick_Ticker::BurntStatus_BurntTick_Ticker()
    : TickedEffect(std::make_unique<BurntStatus_BurntStatusEffect_Base>(), STATUS_TICK_SECONDS) {}

BurntStatus_IsNotBurnt_Inverter::BurntStatus_IsNotBurnt_Inverter()
    : TreeInverter(std::make_unique<IsElemStatus>("FIRE")) {}

ElemStatus_BurntStatus_Priority::ElemStatus_BurntStatus_Priority() {
  Add<BurntStatus_IsNotBurnt_Inverter>();
  Add<BurntStatus_BurntTick_Ticker>();
}

HumanBehavior_ElemStatus_ParallelEndless::HumanBehavior_ElemStatus_ParallelEndless() {
  Add<ElemStatus_OutOfBound_Base>();
  Add<ElemStatus_ElectrocutedStatus_Priority>();
  Add<ElemStatus_BurntStatus_Priority>();
}

NodeStatus ElecBranch_ElecConditionNot_Base::Tick(void* context) {
  auto* effects = PartOf<Status_C>(context);
  auto* unit = PartOf<Unit_C>(context);
  // A unit without a status part, or one that is not electrocuted, succeeds, and so does an
  // electrocuted player unit; any other electrocuted unit fails, including one without a unit
  // part, and falls through to the stun leaf.
  if (effects == nullptr || !effects->HasElementStatus("ELECTROCUTED")) return NodeStatus::Success;
  return unit != nullptr && unit->GetTeam() == TEAM_PLAYER ? NodeStatus::Success : NodeStatus::Failure;
}

Elec_ElecBranch_Priority::Elec_ElecBranch_Priority() {
  Add<ElecBranch_ElecConditionNot_Base>();
  Add<ElecBranch_ElecAction_Base>();
}

DisabledTree_Elec_Inverter::DisabledTree_Elec_Inverter() : TreeInverter(std::make_unique<Elec_ElecBranch_Priority>()) {}

NodeStatus BurntTree_IsNotGuardBurnt_Base::Tick(void* context) {
  auto* effects = PartOf<Status_C>(context);
  auto* unit = PartOf<Unit_C>(context);
  // Burning is read here from fireTimer rather than from the FIRE element status, and a timer of
  // zero or below counts as not burning.
  if (effects == nullptr || !(effects->fireTimer > 0.0)) return NodeStatus::Success;
  return unit != nullptr && unit->GetType() == UNIT_TYPE_STUPIDGUARD ? NodeStatus::Failure : NodeStatus::Success;
}

void BurntTree_MoveLeft_Base::Enter(void* context) {
  // Each Enter resets the timer, so every leg lasts the full 0.5 s even when the leg before it was
  // cut short.
  timer = PANIC_LEG_SECONDS;
  StartPanicLeg(context, -1);
}
NodeStatus BurntTree_MoveLeft_Base::Tick(void* context) { return StepPanicLeg(context, timer, -1); }
void BurntTree_MoveLeft_Base::Exit(NodeStatus, void* context) { StopPanicLeg(context); }

void BurntTree_MoveRight_Base::Enter(void* context) {
  timer = PANIC_LEG_SECONDS;
  StartPanicLeg(context, 1);
}
NodeStatus BurntTree_MoveRight_Base::Tick(void* context) { return StepPanicLeg(context, timer, 1); }
void BurntTree_MoveRight_Base::Exit(NodeStatus, void* context) { StopPanicLeg(context); }

BurntTree_GuardAction_RandomSelector::BurntTree_GuardAction_RandomSelector() {
  Add<BurntTree_MoveLeft_Base>();
  Add<BurntTree_MoveRight_Base>();
}

BurntTree_BurntTree_Priority::BurntTree_BurntTree_Priority() {
  Add<BurntTree_IsNotGuardBurnt_Base>();
  Add<BurntTree_GuardAction_RandomSelector>();
}

DisabledTree_BurntTree_Invertor::DisabledTree_BurntTree_Invertor()
    : TreeInverter(std::make_unique<BurntTree_BurntTree_Priority>()) {}

}  // namespace L_BehaviorTree
