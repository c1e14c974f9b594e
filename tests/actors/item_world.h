#pragma once

// Items from the shipped object descriptions on a small tile map drawn as text, without a level
// system: objects the items create come straight from the component system. Every sound the
// items ask for is present as an empty file, so the requests can be read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/level_hooks.h"
#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "presentation/animation.h"
#include "presentation/audio.h"
#include "presentation/timed_destruction.h"
#include "render/camera.h"
#include "tests/actors/actor_fixture.h"
#include "tests/actors/recording_item.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"
#include "world/trigger.h"

namespace ActorTest {

namespace fs = std::filesystem;

// World units per tile, as levels make their maps.
inline constexpr float TILE = 30.0f;
// Image of a solid cell of the text maps.
inline constexpr int FLOOR_IMAGE = 2;

inline const char* const ITEM_SOUNDS[] = {
    "Door-Opened",
    "Door-Closed",
    "OilBarrel-Explodes",
    "OilBarrel-CollidesFloor",
    "OilBarrel-ExplodesWithFloorCollapse",
    "MainsZap",
    "MainsZapOff",
    "GeneratorStart",
    "GeneratorEnd",
    "Explosion1",
    "FireSprinkler",
    "Vents",
    "ElevatorActivate",
    "BridgeFall",
    "BridgeUp",
};

class ItemWorld : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    const fs::path shipped = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    for (const char* part : {"Objects", "Prefabs", "Animations", "SpriteSheets", "DescriptionText"}) {
      fs::copy(shipped / part, folder.path / part, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The tests' own guards and prisoner.
    fs::copy(fs::path(QUORVANE_SOURCE_DIR) / "tests/actors/data/Objects", folder.path / "Objects",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* sound : ITEM_SOUNDS) folder.Write(std::string("Sounds/") + sound + ".ogg", "");
    // The floating menu is not under test: a layout without elements.
    folder.Write("UI/InteractionMenu.xml", "<Menu/>");
    folder.Write("UI/UnitMenu.xml", "<Menu/>");
  }

  // A map from rows of text, row 0 first: '#' solid floor, '!' solid with the guard spawn mark,
  // anything else open. A tile is TILE world units; the map is centred on the origin.
  ComponentManagers::Tilemap_C& Map(const std::vector<std::string>& rows) {
    if (!started) {
      UseResources();
      started = true;
    }
    // One map at a time: the cell registry holds the current one's cells.
    if (map != nullptr) EngineManagers::DestroyObject(*map->owner);
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    map = MakeMap(R"({"TileNumX": )" + std::to_string(width) + R"(, "TileNumY": )" + std::to_string(height) + "}", 0, 0,
                  TILE * static_cast<float>(width), TILE * static_cast<float>(height))
              .GetComponent<ComponentManagers::Tilemap_C>();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        ComponentManagers::Tile& tile = *map->grid->TileAt(x, y);
        const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        tile.CollisionID = (c == '#' || c == '!') ? 1 : 0;
        tile.EventID = c == '!' ? 60 : 0;
        tile.ImageID = tile.baseImageID = (c == '#' || c == '!') ? FLOOR_IMAGE : 0;
      }
    }
    return *map;
  }

  // An object from the stored description of the type, standing on the cell, with the stored
  // state and extra info given (empty: the description's own), initialised unless asked not to.
  EngineManagers::GameObject& Place(const std::string& type, int x, int y, const std::string& state = "",
                                    const std::string& extra = "", const std::string& name = "",
                                    bool initialise = true) {
    Json::Value overrides;
    Json::Value& start = overrides["Components"]["TileOccupant_C"]["_start"];
    start["Type"] = "IVector2D";
    start["X"] = x;
    start["Y"] = y;
    if (!state.empty()) {
      overrides["Components"]["Item_C"]["_objectState"]["Enum"] = "ITEM_STATE";
      overrides["Components"]["Item_C"]["_objectState"]["Value"] = state;
    }
    if (!extra.empty()) overrides["Components"]["Item_C"]["_extraInfo"] = extra;
    const EngineManagers::ObjectHandle handle =
        system.CreateFromDescription(false, type, name.empty() ? type : name, "", overrides);
    EngineManagers::GameObject* object = system.GetObject(handle);
    EXPECT_NE(object, nullptr) << type;
    if (initialise) object->Initialise();
    return *object;
  }

  // An object that records what it receives, covering width cells from (x, y) rightwards.
  RecordingItem& Bystander(int x, int y, int width = 1) {
    const std::string occupant = R"({"_start": {"Type": "IVector2D", "X": )" + std::to_string(x) + R"(, "Y": )" +
                                 std::to_string(y) + R"(}, "_size": {"Type": "Vector2D", "X": )" +
                                 std::to_string(width) +
                                 R"(, "Y": 1}, "_xAlign": {"Enum": "TILEX_ALIGN", "Value": "LEFT"}})";
    EngineManagers::GameObject& object =
        MakeObject({{"Transform_C", "{}"}, {"TileOccupant_C", occupant}, {"Interactable_C", "{}"}, {"Item_C", "{}"}},
                   true, "Bystander");
    return RecordingItem::Install(ItemOf(object));
  }

  // A camera for the shakes.
  ComponentManagers::Camera_C& Camera() {
    EngineManagers::GameObject& eye = MakeObject({{"Transform_C", "{}"}, {"Camera_C", "{}"}}, true, "MainCamera");
    return *eye.GetComponent<ComponentManagers::Camera_C>();
  }

  // The level's own object, which plays the sounds of things that are gone.
  EngineManagers::GameObject& LevelObject() {
    EngineManagers::GameObject& level = MakeObject({{"Transform_C", "{}"}, {"Audio_C", "{}"}}, true, "Level");
    const EngineManagers::ObjectHandle handle = level.handle;
    ComponentManagers::LevelHooks().levelObject = [handle] { return handle; };
    return level;
  }

  ComponentManagers::Tile& Cell(int x, int y) { return *map->grid->TileAt(x, y); }
  bool Solid(int x, int y) { return (Cell(x, y).CollisionID & 1) != 0; }

  static ComponentManagers::I_Item& Behaviour(EngineManagers::GameObject& object) { return *ItemOf(object).behaviour; }
  template <typename T>
  static T& As(EngineManagers::GameObject& object) {
    T* typed = dynamic_cast<T*>(ItemOf(object).behaviour.get());
    EXPECT_NE(typed, nullptr);
    return *typed;
  }
  static std::string State(EngineManagers::GameObject& object) { return ItemOf(object).GetObjectState().GetName(); }
  // The animation the set "Default" shows; empty without one.
  static std::string Anim(EngineManagers::GameObject& object) {
    auto* animation = object.GetComponent<ComponentManagers::Animation_C>();
    const ComponentManagers::AnimData* current =
        animation == nullptr ? nullptr : animation->GetCurrentAnimation("Default");
    return current == nullptr ? std::string() : current->name;
  }
  // The sounds asked of the object since the last call, by name; the requests are then dropped.
  static std::vector<std::string> TakeSounds(EngineManagers::GameObject& object) {
    std::vector<std::string> names;
    auto* audio = object.GetComponent<ComponentManagers::Audio_C>();
    if (audio == nullptr) return names;
    for (const ComponentManagers::SoundRecord& record : audio->sounds) {
      if (record.play) names.push_back(fs::path(record.path).stem().string());
    }
    audio->sounds.clear();
    return names;
  }
  // Interacts with the object as the source would.
  static bool Hit(EngineManagers::GameObject& object, const EnumValue& type,
                  EngineManagers::ObjectHandle source = EngineManagers::NONE_OBJECT) {
    return InteractableOf(object).InteractFrom(type, 0, source);
  }
  // The initialised objects of the object type.
  std::vector<EngineManagers::GameObject*> OfType(const std::string& type) {
    std::vector<EngineManagers::GameObject*> found;
    for (const EngineManagers::ObjectHandle handle : system.FindObjectsOfType(type)) {
      found.push_back(system.GetObject(handle));
    }
    return found;
  }
  static L_Math::IVector2D TileOf(EngineManagers::GameObject& object) {
    return object.GetComponent<ComponentManagers::TileOccupant_C>()->_curr;
  }
  // One frame of the items' own steps.
  void ItemFrame(double seconds = 1.0 / 60.0) {
    PassFrame(seconds);
    ComponentManagers::InteractableManager::Get().OnUpdate();
  }

  ComponentManagers::Tilemap_C* map = nullptr;
  bool started = false;
};

}  // namespace ActorTest
