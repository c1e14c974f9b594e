/*
 * Runs the target item: generator on and off messages switch the item's state, its own look and a
 * separate objective marker, and a regular interaction from a player character while the target is
 * activated wins the level. The marker's handle lives in objective, made once by SetupObjective
 * through the level and placed above the target. ShowObjectiveActive and ShowObjectiveInactive
 * only touch that marker, so before SetupObjective has run they do nothing. ShowState redraws both
 * from the owner's stored state.
 */
#include <string>
#include <utility>

#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/item_support.h"
#include "actors/level_hooks.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "presentation/animation.h"
#include "render/renderer.h"

namespace ComponentManagers {

using EngineManagers::GameObject;

namespace {

// The marker floats this share of the target's height above the target's centre.
constexpr float OBJECTIVE_RAISE = 2.0f / 3.0f;

// Only these three type names win; any other source, such as a guard, reaches the target without
// effect.
bool IsPlayerCharacterType(const std::string& type) { return type == "Firey" || type == "Sparky" || type == "Windy"; }

// The target's own look; the lift's animations stand in for a target drawn with the lift's set.
void ShowTargetLook(GameObject& object, bool on) {
  if (on) {
    // A target without its own animations falls back to the lift's, so a target drawn with the
    // lift's set still shows on and off.
    if (!PlayItemAnimation(object, "Target_Activated")) PlayItemAnimation(object, "Elevator_Active");
  } else {
    if (!PlayItemAnimation(object, "Target_Deactivated")) PlayItemAnimation(object, "Elevator_Off");
  }
}

}  // namespace

Item_Target::Item_Target(Item_C* ownerItem, std::string info) : I_Item(ownerItem, ITEM_TYPE_TARGET, std::move(info)) {}

void Item_Target::OnInteraction(const InteractionMessage* message) {
  if (message == nullptr) return;
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  // A regular message and a generator message are different types, so at most one of the two
  // blocks below acts on any message.
  if (IsActivated() && message->type == INTERACTION_TYPE_REGULAR) {
    // A source that is gone or is not a player character wins nothing; on a win extraInfo is
    // passed as the level that follows.
    const GameObject* source = LiveObject(message->source);
    // Without a current level there is nothing to win.
    if (source != nullptr && IsPlayerCharacterType(source->type) && IsLevelCurrent()) SaveLevelResults(extraInfo);
  }
  // Any other message type leaves the state, the look and the marker as they were.
  if (message->type == INTERACTION_TYPE_GENERATOR_ON) {
    owner->SetObjectState(ITEM_STATE_ACTIVATED);
    ShowObjectiveActive();
    ShowTargetLook(*object, true);
  } else if (message->type == INTERACTION_TYPE_GENERATOR_OFF) {
    owner->SetObjectState(ITEM_STATE_DEACTIVATED);
    ShowObjectiveInactive();
    ShowTargetLook(*object, false);
  }
}

// With flag set only the target's own look is redrawn and the marker is left alone; a state other
// than the three named changes nothing.
void Item_Target::ShowState(bool flag) {
  GameObject* object = ItemObject(*this);
  if (object == nullptr) return;
  const EnumValue state = owner->GetObjectState();
  if (state == ITEM_STATE_ACTIVATED) {
    ShowTargetLook(*object, true);
    if (!flag) ShowObjectiveActive();
  } else if (state == ITEM_STATE_DEACTIVATED || state == ITEM_STATE_BROKEN) {
    ShowTargetLook(*object, false);
    if (!flag) ShowObjectiveInactive();
  }
}

void Item_Target::SetupObjective() {
  GameObject* object = ItemObject(*this);
  // The marker belongs to a level; without one there is none to make.
  if (object == nullptr || !IsLevelCurrent()) return;
  // The handle is kept for later calls, which look it up again each time and do nothing once it is
  // stale.
  objective = CreateLevelObject("Objective", "TargetImage", "");
  GameObject* marker = LiveObject(objective);
  const auto* target = object->GetComponent<Transform_C>();
  auto* placed = marker == nullptr ? nullptr : marker->GetComponent<Transform_C>();
  if (target != nullptr && placed != nullptr) {
    // Example: a target at (4, 2) with a scale of 3 in y puts the marker at (4, 2 + 3 × 2/3) = (4,
    // 4).
    placed->_position = {target->_position.x, target->_position.y + target->_scale.y * OBJECTIVE_RAISE};
  }
  // Makes the new marker match the state the target already has.
  ShowState(false);
}

void Item_Target::ShowObjectiveActive() {
  GameObject* marker = LiveObject(objective);
  if (marker == nullptr) return;
  if (auto* animation = marker->GetComponent<Animation_C>()) animation->Play("Objective_Idle", "Default");
  // Full colour and opacity, undoing the grey of the inactive marker.
  if (auto* renderer = marker->GetComponent<Renderer_C>()) renderer->SetLayerColour(1.0f, 1.0f, 1.0f, 1.0f, "Default");
}

void Item_Target::ShowObjectiveInactive() {
  GameObject* marker = LiveObject(objective);
  if (marker == nullptr) return;
  if (auto* animation = marker->GetComponent<Animation_C>()) {
    if (AnimData* current = animation->GetCurrentAnimation("Default")) {
      // The marker is frozen on its first frame rather than just paused mid-animation.
      current->playing = false;
      current->frame = 0;
      current->time = 0.0f;
    }
  }
  // Half grey at half opacity marks a target that cannot be reached yet.
  if (auto* renderer = marker->GetComponent<Renderer_C>()) renderer->SetLayerColour(0.5f, 0.5f, 0.5f, 0.5f, "Default");
}

}  // namespace ComponentManagers
