/*
 * Gives an object fire and electric effects that run out with time: each effect is a timer in
 * seconds, above 0 while it lasts. Init loads the status sprite sheet and adds two hidden render
 * layers with their animations; StatusManager steps every active status each frame, counting the
 * timers down by the scaled frame time. While a timer runs the effect's layer is shown and, for
 * objects on tiles, passed to objects sharing their tiles: enemies and prisoners catch the
 * remaining time, and fire interacts once per burn with each item, tracked in itemsSetAlight until
 * the fire ends.
 */
#include "actors/status.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "actors/actor_limits.h"
#include "actors/interactable.h"
#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/limits.h"
#include "core/diagnostics.h"
#include "core/resource_manager.h"
#include "core/time_manager.h"
#include "presentation/animation.h"
#include "presentation/audio.h"
#include "render/animation_desc.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "world/darkness.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// The type is registered during static initialisation, before any status is made.
const std::int32_t STATUS_TYPE_ID = RegisterComponentType<Status_C>(std::string("Status") + "_C");

const std::string FIRE_LAYER = "StatusFire";
const std::string ELECTRIC_LAYER = "StatusElectric";
const char* const STATUS_SHEET = "SS_Effect_Statuses";
const char* const STATUS_IMAGE = "Effect_Statuses";
const char* const STATUS_ANIMATIONS = "Anim_Effect_Statuses";
const char* const CATCH_FIRE_SOUND = "Firey-Ability1";
// In front of the figure's own layer.
constexpr std::int32_t STATUS_LAYER_Z_ORDER = -10;

const std::string& LayerOf(bool fire) { return fire ? FIRE_LAYER : ELECTRIC_LAYER; }

// Stopped on its first frame, or started from it.
void SetPlaying(Animation_C& animation, const std::string& set, bool playing) {
  AnimData* current = animation.GetCurrentAnimation(set);
  if (current == nullptr) return;
  current->playing = playing;
  current->frame = 0;
  current->time = 0.0f;
}

void PlayCatchFireSound(GameObject& object) {
  Audio_C* audio = object.GetComponent<Audio_C>();
  if (audio == nullptr) return;
  const ResourceFile file = ResourceManager::Instance().FindFile(CATCH_FIRE_SOUND, "ogg", "Sounds");
  // An id of 0 is taken as no such file, and nothing plays.
  if (file.id == 0) return;
  audio->Play(ResourceFileFullPath(file), false);
}

bool Burns(GameObject& object) {
  const Status_C* status = object.GetComponent<Status_C>();
  return status != nullptr && status->fireTimer > 0.0;
}

bool CatchesFromNeighbours(GameObject& object) {
  const Unit_C* unit = object.GetComponent<Unit_C>();
  // Only enemies and prisoners catch an effect from neighbours; the spreader's own team is not
  // checked.
  return unit != nullptr && (unit->_team == TEAM_ENEMY || unit->_team == TEAM_PRISONER);
}

}  // namespace

void Status_C::Init(GameObject* object) {
  // Called without an object, Init works on the owner.
  if (object == nullptr) object = owner;
  ReadResult<SpriteSheet> sheet = LoadSpriteSheet(STATUS_SHEET, STATUS_IMAGE);
  Diagnostics::Report(sheet.problems);
  spriteSheet = std::move(sheet.value);
  // The sheet is kept even when problems were reported; an empty name stops before any layer is
  // added.
  if (object == nullptr || spriteSheet.name.empty()) return;
  Renderer_C* renderer = object->GetComponent<Renderer_C>();
  Animation_C* animation = object->GetComponent<Animation_C>();
  if (renderer == nullptr || animation == nullptr) return;
  for (const std::string* layer : {&FIRE_LAYER, &ELECTRIC_LAYER}) {
    // Old layers are removed first so a repeated Init does not add them twice.
    if (renderer->HasLayer(*layer)) renderer->RemoveLayer(*layer);
  }
  const SpriteInfo image = RendererManager::Get().GetImageInfo(true, STATUS_IMAGE, "png");
  renderer->AddLayer(FIRE_LAYER, image, STATUS_LAYER_Z_ORDER);
  renderer->AddLayer(ELECTRIC_LAYER, image, STATUS_LAYER_Z_ORDER);
  std::vector<AnimationSetDesc> sets;
  const ResourceFile file = ResourceManager::Instance().FindFile(STATUS_ANIMATIONS, "xml", "Animations");
  // Without the animation file the list stays empty, yet the sheet is still handed to the
  // animation.
  if (file.id != 0) {
    ReadResult<std::optional<std::vector<AnimationSetDesc>>> read =
        ReadAnimationDescription(ResourceFileFullPath(file));
    Diagnostics::Report(read.problems);
    if (read.value) sets = std::move(*read.value);
  }
  AddAnimationSetsFromDesc(*animation, spriteSheet, sets);
  // Both effects start hidden and stopped on their first frame, whatever the timers say.
  for (const std::string* layer : {&FIRE_LAYER, &ELECTRIC_LAYER}) {
    SetPlaying(*animation, *layer, false);
    renderer->HideLayer(*layer);
  }
}

void Status_C::Shutdown() {
  // Cleared before the owner check, so the burn record always ends with the component.
  itemsSetAlight.clear();
  if (owner == nullptr) return;
  if (Animation_C* animation = owner->GetComponent<Animation_C>()) {
    animation->RemoveAnimationSet(FIRE_LAYER);
    animation->RemoveAnimationSet(ELECTRIC_LAYER);
  }
  if (Renderer_C* renderer = owner->GetComponent<Renderer_C>()) {
    renderer->RemoveLayer(FIRE_LAYER);
    renderer->RemoveLayer(ELECTRIC_LAYER);
  }
}

bool Status_C::HasElementStatus(const std::string& element) const {
  // Element names other than these three give false.
  if (element == "FIRE") return fireTimer > 0.0;
  if (element == "ELECTROCUTED") return electricTimer > 0.0;
  if (element == "WIND") return IsBlown();
  return false;
}

void Status_C::Step() {
  const double dt = TimeManager::Instance().scaledFrameTime;
  // Timers count down even without an owner and are clamped at 0 here.
  electricTimer -= dt;
  fireTimer -= dt;
  if (owner == nullptr) {
    // Nothing to show or spread: the effects only run out.
    if (!(fireTimer > 0.0)) fireTimer = 0.0;
    if (!(electricTimer > 0.0)) electricTimer = 0.0;
    return;
  }
  // Spreading may destroy objects, this one included; the release waits until the step is over.
  GameObject::CallScope scope(*owner);
  // Fire is stepped before electricity, so fire spreads first in each frame.
  StepEffect(Element::FIRE);
  StepEffect(Element::ELECTRIC);
}

void Status_C::StepEffect(Element element) {
  const bool fire = element == Element::FIRE;
  double& timer = fire ? fireTimer : electricTimer;
  const std::string& layer = LayerOf(fire);
  Renderer_C* renderer = owner->GetComponent<Renderer_C>();
  Animation_C* animation = owner->GetComponent<Animation_C>();
  // Not above 0 also catches a timer that is not a number, which would otherwise never end.
  if (!(timer > 0.0)) {
    timer = 0.0;
    (fire ? fireSize : electricSize) = EFFECT_SIZE_NONE;
    // Ending the fire forgets the items it lit, so a later burn can light them again.
    if (fire) itemsSetAlight.clear();
    ShowEffect(layer, false);
    if (animation != nullptr) SetPlaying(*animation, layer, false);
    return;
  }
  // An object out of play has its effect hidden but the timer keeps running.
  if (IsNotInPlay()) {
    ShowEffect(layer, false);
    if (animation != nullptr) SetPlaying(*animation, layer, false);
    return;
  }
  // Without a renderer or animation the effect is neither shown nor spread.
  if (renderer == nullptr || animation == nullptr) return;
  ShowEffect(layer, true);
  const AnimData* current = animation->GetCurrentAnimation(layer);
  // Restarted only when stopped, so a running animation is not sent back to its first frame each
  // frame.
  if (current != nullptr && !current->playing) SetPlaying(*animation, layer, true);
  // Only objects on the grid pass effects on.
  if (owner->HasComponent<TileOccupant_C>()) SpreadEffect(element);
}

void Status_C::ShowEffect(const std::string& layer, bool shown) {
  Renderer_C* renderer = owner->GetComponent<Renderer_C>();
  // A renderer without the layer would show or hide its first one, the figure itself.
  if (renderer == nullptr || !renderer->HasLayer(layer)) return;
  if (shown) {
    renderer->ShowLayer(layer);
  } else {
    renderer->HideLayer(layer);
  }
}

std::vector<ObjectHandle> Status_C::Neighbours() const {
  std::vector<ObjectHandle> neighbours;
  neighbours.reserve(NEIGHBOUR_LIST_RESERVE);
  // Reached only from StepEffect after it checked for a TileOccupant_C.
  const std::vector<Tile*> cells = owner->GetComponent<TileOccupant_C>()->GetOccupiedTiles();
  for (Tile* cell : cells) {
    if (cell == nullptr || cell->grid == nullptr) continue;
    const std::vector<ObjectHandle>& occupants = cell->grid->OccupantsOf(*cell);
    neighbours.insert(neighbours.end(), occupants.begin(), occupants.end());
  }
  std::stable_sort(neighbours.begin(), neighbours.end(),
                   [](ObjectHandle a, ObjectHandle b) { return a.slot < b.slot; });
  // unique only drops adjacent repeats, which the sort by slot brings together; then the object
  // itself is taken out.
  neighbours.erase(std::unique(neighbours.begin(), neighbours.end()), neighbours.end());
  std::erase(neighbours, owner->handle);
  return neighbours;
}

void Status_C::SpreadEffect(Element element) {
  const bool fire = element == Element::FIRE;
  const ObjectHandle self = owner->handle;
  for (const ObjectHandle handle : Neighbours()) {
    // An earlier neighbour's reaction may have destroyed this one, or this figure's fire.
    GameObject* other = ComponentSystemManager::Instance().GetLiveObject(handle);
    if (other == nullptr) continue;
    // Read again for each neighbour, since an earlier reaction may have put this fire out; the
    // loop stops once it has.
    const double timer = fire ? fireTimer : electricTimer;
    if (!(timer > 0.0)) return;
    Status_C* status = other->GetComponent<Status_C>();
    if (status != nullptr && CatchesFromNeighbours(*other)) {
      double& theirs = fire ? status->fireTimer : status->electricTimer;
      if (!(theirs > 0.0)) {
        // A neighbour that is not already affected takes the remaining time: 3.2 seconds left here
        // gives it 3.2.
        theirs = timer;
        if (fire) PlayCatchFireSound(*other);
      }
    }
    // Electricity reaches only units; fire also goes on to items.
    if (!fire) continue;
    Interactable_C* interactable = other->GetComponent<Interactable_C>();
    if (interactable == nullptr || !other->HasComponent<Item_C>()) continue;
    // An item catches this burn's fire once: passed on in every frame, it would take the
    // interaction, its effects and its sound sixty times a second.
    if (std::find(itemsSetAlight.begin(), itemsSetAlight.end(), handle) != itemsSetAlight.end()) continue;
    if (!interactable->AllowsInteraction(INTERACTION_TYPE_FIRE)) continue;
    // Recorded before the interaction, so a reaction that reaches this status again does not light
    // the same item twice.
    itemsSetAlight.push_back(handle);
    interactable->Interact(InteractionMessage(self, handle, INTERACTION_TYPE_FIRE, 0));
    // The sound plays only if the item is still live after its interaction.
    if (GameObject* lit = ComponentSystemManager::Instance().GetLiveObject(handle)) PlayCatchFireSound(*lit);
  }
}

StatusManager::StatusManager(std::string typeName)
    : ComponentManager_Base<Status_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {
  // Burns reports whether an object's fire timer is above 0.
  SetBurningTest(&Burns);
}

StatusManager& StatusManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static StatusManager& manager = *ComponentSystemManager::Instance().GetComponentManager<StatusManager>();
  return manager;
}

void StatusManager::OnUpdate() {
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    // Every status steps in every frame: the timers rest at 0 and a step never leaves them below,
    // and a timer written as negative or not a number is ended by the step, not left alone.
    if (wrapper.IsActive()) wrapper.Component()->Step();
  }
}

}  // namespace ComponentManagers
