// The armed command's cursor over the object under the pointer: "can" when a click there would be
// taken, "cannot" otherwise, kept true while the world changes under a still pointer.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/status.h"
#include "core/enum_types.h"
#include "core/input_manager.h"
#include "game/cutscene_manager.h"
#include "game/level_state.h"
#include "game/play_stage.h"
#include "game/play_support.h"
#include "presentation/ui_elem.h"
#include "render/camera.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace GameManagers {

namespace play = PlaySupport;
using EngineManagers::ObjectHandle;

namespace {

// What the order predicate reads of the world: when none of it changed, neither did the answer.
struct AnswerInputs {
  // The defaulted equality compares every field, so each field below is part of the cache key.
  CommandMode mode = CommandMode::None;
  ObjectHandle source;
  ObjectHandle target;
  // Tiles are compared by address, so moving to another tile counts as a change. An object with no
  // live tile occupant gives nullptr.
  const ComponentManagers::Tile* sourceCell = nullptr;
  const ComponentManagers::Tile* targetCell = nullptr;
  // True when the source has no live status component, so such an object counts as in play.
  bool sourceInPlay = false;
  // The grid's change counter, or 0 with no level, tilemap or grid. Equal counts are taken as an
  // unchanged map.
  std::uint64_t mapChanges = 0;
  std::size_t itemStates = 0;

  bool operator==(const AnswerInputs&) const = default;
};

struct CachedAnswer {
  bool valid = false;
  AnswerInputs inputs;
  bool can = false;
};

// One answer shared by all callers. Any query with different inputs replaces it.
CachedAnswer cached;

const ComponentManagers::Tile* CellOf(ObjectHandle handle) {
  const auto* occupant = play::LiveComponent<ComponentManagers::TileOccupant_C>(handle);
  return occupant == nullptr ? nullptr : occupant->GetTile();
}

// Every item's state, folded into one number: doors, bridges, lifts and exits say by their state
// whether they let a walk through or take an order.
std::size_t ItemStates() {
  // With no item manager the result is 0, the same as for a world with no live items.
  auto* items = play::Objects().GetComponentManager<ComponentManagers::ItemManager>();
  if (items == nullptr) return 0;
  std::size_t folded = 0;
  for (const ObjectHandle owner : items->GetOwners()) {
    const auto* item = play::LiveComponent<ComponentManagers::Item_C>(owner);
    if (item == nullptr) continue;
    // Mixes the owner's slot, generation and state index. A state change on any item, or a new
    // item in a reused slot, changes the result.
    const std::size_t one = std::hash<std::int64_t>{}((static_cast<std::int64_t>(owner.slot) << 16) ^
                                                      (static_cast<std::int64_t>(owner.generation) << 8) ^
                                                      item->GetObjectState().GetIndex());
    // Multiplying by 31 before adding makes the result depend on the order GetOwners gives, so a
    // reordering also misses the cache.
    folded = folded * 31 + one;
  }
  return folded;
}

// Runs on every query, including a walk over all items, even when the cache then answers.
AnswerInputs InputsOf(CommandMode kind, ObjectHandle source, ObjectHandle target) {
  AnswerInputs inputs;
  inputs.mode = kind;
  inputs.source = source;
  inputs.target = target;
  inputs.sourceCell = CellOf(source);
  inputs.targetCell = CellOf(target);
  const auto* status = play::LiveComponent<ComponentManagers::Status_C>(source);
  inputs.sourceInPlay = status == nullptr || status->IsInPlay();
  Level* level = play::PlayLevel();
  const ComponentManagers::Tilemap_C* map = level == nullptr ? nullptr : level->GetTilemap();
  inputs.mapChanges = map == nullptr || map->grid == nullptr ? 0 : map->grid->changes;
  inputs.itemStates = ItemStates();
  return inputs;
}

}  // namespace

// Answers from the cache when every input matches the last query; otherwise it asks WouldTakeOrder
// and stores the result. For example, hovering the same door with the same selected character and
// mode keeps the cached answer until the door's state or the grid's change counter moves.
bool CursorWouldTake(CommandMode kind, ObjectHandle source, ObjectHandle target) {
  const AnswerInputs inputs = InputsOf(kind, source, target);
  if (cached.valid && cached.inputs == inputs) return cached.can;
  cached = {true, inputs, WouldTakeOrder(kind, source, target)};
  return cached.can;
}

// Meant to run each frame. It leaves the cursor alone unless a command is armed with its cursor
// shown, the level is playing without a cutscene, the camera cursor is not showing, and the
// pointer is over a live object whose order target is interactable.
void KeepCursorAnswer() {
  Level* level = play::PlayLevel();
  const CommandMode mode = Commands().mode;
  if (level == nullptr || mode == CommandMode::None || !Commands().cursor) return;
  if (level->GetState() != LEVEL_PLAYING || CutsceneManager::Instance().IsAnyCutscenePlaying()) return;
  // A drag shows the camera's cursor.
  if (level->GetCursorKind() == CURSOR_CAMERA) return;
  ComponentManagers::Camera_C* camera = level->GetCamera();
  const ObjectHandle hovered = level->HoveredObject();
  if (camera == nullptr || !play::IsLive(hovered)) return;
  const auto& input = EngineManagers::InputManager::Instance();
  // The order target can differ from the hovered object; OrderTargetAt chooses it using the
  // pointer's world position.
  const ObjectHandle target = OrderTargetAt(hovered, camera->ScreenToWorld(input.mouseX, input.mouseY));
  if (play::LiveComponent<ComponentManagers::Interactable_C>(target) == nullptr) return;
  // The selected character is the source of the order.
  const bool can = CursorWouldTake(mode, level->selectedCharacter, target);
  const EnumValue& status = can ? CURSOR_STATUS_ACTIVE : CURSOR_STATUS_INACTIVE;
  // The status is set only when it differs, so a still pointer does not set it again each frame.
  if (level->GetCursorStatus() != status) level->SetCursorStatus(status);
  ComponentManagers::UI_Elem* noInteract = play::NamedElement(level->GetCursorObject(), "NoInteract");
  // NoInteract is shown exactly when the order would not be taken. visible == can means it is in
  // the wrong state, so it gets flipped.
  if (noInteract != nullptr && noInteract->visible == can) play::ShowElement(noInteract, !can);
}

}  // namespace GameManagers
