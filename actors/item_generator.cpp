// Generators and mains boxes: electricity switches the power of their linked objects, fire
// destroys them with their wires.

#include <algorithm>
#include <functional>
#include <utility>

#include "actors/interactable.h"
#include "actors/interaction_message.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/item_support.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/random.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tilemap.h"

namespace ComponentManagers {

using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

namespace {

// Mains boxes run this same generator behaviour; the object type only changes which sounds
// OnInteraction plays.
bool IsMains(const GameObject& object) { return object.type == "Mains"; }

// A null cause, as when ShowState replays the stored state, sends 0 as the value to linked
// objects.
std::int32_t CarriedValue(const InteractionMessage* cause) { return cause == nullptr ? 0 : cause->value; }

}  // namespace

Item_Generator::Item_Generator(Item_C* ownerItem, std::string info)
    : I_Item(ownerItem, ITEM_TYPE_GENERATOR, std::move(info)) {}

void Item_Generator::OnInteraction(const InteractionMessage* message) {
  GameObject* object = ItemObject(*this);
  // Broken generators ignore everything, and so do messages whose source is the generator itself.
  // A message of any other type still falls through and replays the current state's animation and
  // sound.
  if (message == nullptr || object == nullptr || IsBroken() || message->source == object->handle) return;
  if (message->type == INTERACTION_TYPE_ELECTRIC) {
    Switch(message);
  } else if (message->type == INTERACTION_TYPE_FIRE) {
    Destroy(message);
  }
  // Whatever got this far shows and sounds the state it reached.
  if (IsActivated()) {
    PlayItemAnimation(*object, "Generator_Active");
    PlayItemSound(*object, IsMains(*object) ? "MainsZap" : "GeneratorStart");
  } else if (IsBroken()) {
    PlayItemAnimation(*object, "Generator_Destroyed");
    PlayItemSound(*object, "Explosion1");
    // Destroy has already played its own explosion sound; this adds a second one and shakes the
    // camera, and only here, not on a ShowState replay.
    ShakeLevelCamera(EXPLOSION_SHAKE_SECONDS);
  } else if (owner->_objectState.NameEquals("DEACTIVATED")) {
    PlayItemAnimation(*object, "Generator_Off");
    PlayItemSound(*object, IsMains(*object) ? "MainsZapOff" : "GeneratorEnd");
  }
}

// Only an activated generator turns off. Any other state tries to turn on, and TurnOn refuses
// unless the state is DEACTIVATED.
void Item_Generator::Switch(const InteractionMessage* message) {
  if (IsActivated()) {
    TurnOff(message);
  } else {
    TurnOn(message);
  }
}

void Item_Generator::PowerLinked(const EnumValue& type, const InteractionMessage* cause) {
  // A copy: the reactions may link or unlink objects.
  const std::vector<ObjectHandle> linked = owner->linkedObjects;
  // Every linked object receives the message with this generator's handle as its source.
  SendToEach(linked, ItemHandle(*this), type, CarriedValue(cause));
}

void Item_Generator::TurnOn(const InteractionMessage* message) {
  if (owner == nullptr) return;
  // With a message the switch needs DEACTIVATED; with null (ShowState) it always runs and sends
  // power-on again.
  if (message != nullptr && !owner->_objectState.NameEquals("DEACTIVATED")) return;
  // Linked objects are told before the state changes, so any of them that reads this generator
  // during its reaction still sees the old state.
  PowerLinked(INTERACTION_TYPE_GENERATOR_ON, message);
  if (GameObject* object = ItemObject(*this)) PlayItemAnimation(*object, "Generator_Active");
  // Sparks only for a real switch, not for a replay at load.
  if (message != nullptr) SparkWires();
  owner->SetObjectState(ITEM_STATE_ACTIVATED);
}

void Item_Generator::TurnOff(const InteractionMessage* message) {
  if (owner == nullptr) return;
  // With a message the switch needs ACTIVATED; with null it always runs.
  if (message != nullptr && !IsActivated()) return;
  PowerLinked(INTERACTION_TYPE_GENERATOR_OFF, message);
  if (GameObject* object = ItemObject(*this)) PlayItemAnimation(*object, "Generator_Off");
  if (message != nullptr) SparkWires();
  owner->SetObjectState(ITEM_STATE_DEACTIVATED);
}

void Item_Generator::Destroy(const InteractionMessage* message) {
  GameObject* object = ItemObject(*this);
  // A null object also means a null owner, since ItemObject returns null without one, so owner is
  // safe to use below.
  if (object == nullptr) return;
  PowerLinked(INTERACTION_TYPE_GENERATOR_OFF, message);
  owner->SetObjectState(ITEM_STATE_BROKEN);
  // Mounted on nothing solid (or off the grid), it blows up in the air.
  const Tile* tile = CurrentTile(*object);
  // Grounded only when the tile directly below is solid.
  const bool grounded = tile != nullptr && IsSolid(tile->down);
  CreateExplosion(grounded ? "Explosion" : "ExplosionAir", PositionOf(*object), 0.0f);
  PlayItemSound(*object, "OilBarrel-Explodes");
  PlayItemAnimation(*object, "Generator_Destroyed");
  RemoveWires();
}

void Item_Generator::RemoveWires() {
  Tilemap_C* map = LevelTilemap();
  if (map == nullptr) return;
  // Indices of the wire networks under this generator.
  std::vector<int> wires = map->WireNetworksUnder(ItemHandle(*this));
  // Highest first: removing a wire moves the later ones down, which would make the rest of an
  // ascending list name other wires.
  std::sort(wires.begin(), wires.end(), std::greater<>());
  for (const int n : wires) {
    map->HideWireNetwork(n);
    // A failed removal shifts nothing. After a success, shown indices above n move down by one:
    // with shown {2, 7}, removing wire 5 leaves {2, 6}.
    if (!map->grid->RemoveWire(n)) continue;
    for (int& shown : map->shownWires) {
      if (shown > n) --shown;
    }
  }
}

void Item_Generator::SparkWires() {
  Tilemap_C* map = LevelTilemap();
  if (map == nullptr) return;
  // A template object cloned once per wire tile and destroyed after the loops.
  GameObject* base = CreateItemObject("MiniElectric", "BaseMiniElectric", "MiniElectric");
  if (base == nullptr) return;
  for (const int n : map->WireNetworksUnder(ItemHandle(*this))) {
    if (n < 0) continue;
    for (const Tile* tile : map->grid->WireTiles(n)) {
      GameObject* spark = LiveObject(EngineManagers::CloneObject(*base));
      // A failed clone stops this network's tiles only; the next network still tries.
      if (spark == nullptr) break;
      // Kept with the interaction effects, so that they go with the level when it unloads.
      InteractableManager::Get().AddEffectObject(spark->handle);
      Transform_C* transform = spark->GetComponent<Transform_C>();
      if (transform == nullptr) continue;
      transform->_position = map->TileToWorld(tile->x, tile->y);
      // Adds a random share of a full turn, Rand15() over RAND15_MAX. One wrap step is enough for
      // any sum up to 720: base 90 plus 300 gives 390, which becomes 30.
      float rotation = transform->_rotation + static_cast<float>(Rand15()) / static_cast<float>(RAND15_MAX) * 360.0f;
      if (rotation > 360.0f) rotation -= 360.0f;
      if (rotation < 0.0f) rotation += 360.0f;
      transform->_rotation = rotation;
    }
  }
  EngineManagers::DestroyObject(*base);
}

// Replays the stored state with null messages, so linked objects get the power message again but
// no sparks are made. A broken generator runs Destroy again, which also removes its wires.
void Item_Generator::ShowState(bool) {
  if (owner == nullptr) return;
  if (IsActivated()) {
    TurnOn(nullptr);
  } else if (IsBroken()) {
    Destroy(nullptr);
  } else if (owner->_objectState.NameEquals("DEACTIVATED")) {
    TurnOff(nullptr);
  }
}

}  // namespace ComponentManagers
