#pragma once

// The human and TNT trees on shipped objects standing on a text map, stepped frame by frame in the
// game's manager order with fixed 1/60 s frames, without a level system.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actors/guard.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "behavior/behavior.h"
#include "behavior/human_support.h"
#include "core/global_attrib_manager.h"
#include "tests/actors/item_world.h"
#include "tests/behavior/tile_picture.h"
#include "tests/core/collected_lines.h"
#include "world/collision.h"
#include "world/physics.h"

namespace HumanTest {

namespace fs = std::filesystem;

inline constexpr double FRAME = 1.0 / 60.0;

// Sounds the trees ask for, present as empty files so the requests can be read back.
inline const char* const TREE_SOUNDS[] = {"Character-Dead", "ouch",        "Firey-Ability1", "Sparky-Ability1",
                                          "Windy-Ability1", "GuardMelee", "Enemy-Shoot",    "PrisonerMelee"};

class HumanWorld : public ActorTest::ItemWorld {
 protected:
  void SetUp() override {
    ItemWorld::SetUp();
    // The shipped guards and prisoner, in place of the item tests' own.
    const fs::path shipped = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    fs::copy(shipped / "Objects", folder.path / "Objects",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* sound : TREE_SOUNDS) folder.Write(std::string("Sounds/") + sound + ".ogg", "");
    auto& config = EngineManagers::GlobalAttribManager::Instance();
    hadGravity = config.HasAttribute("GRAVITY");
    hadWind = config.HasAttribute("WIND_SPEED");
    if (hadGravity) savedGravity = config.GetAttribute<float>("GRAVITY");
    if (hadWind) savedWind = config.GetAttribute<float>("WIND_SPEED");
    config.SetAttribute<float>("GRAVITY", -20.0f);
    config.SetAttribute<float>("WIND_SPEED", 4.0f);
    L_BehaviorTree::GetHumanTreeHooks() = {};
  }
  void TearDown() override {
    auto& config = EngineManagers::GlobalAttribManager::Instance();
    if (hadGravity) config.SetAttribute<float>("GRAVITY", savedGravity);
    if (hadWind) config.SetAttribute<float>("WIND_SPEED", savedWind);
    L_BehaviorTree::GetHumanTreeHooks() = {};
    ItemWorld::TearDown();
  }

  // A map drawn with the legend of tile_picture.h ('!' is solid with the guard spawn mark).
  ComponentManagers::Tilemap_C& World(const std::vector<std::string>& rows) {
    ComponentManagers::Tilemap_C& drawn = Map(rows);
    for (std::size_t y = 0; y < rows.size(); ++y) {
      for (std::size_t x = 0; x < rows[y].size(); ++x) {
        const char c = rows[y][x];
        if (c == '!') continue;
        ComponentManagers::Tile& tile = Cell(static_cast<int>(x), static_cast<int>(y));
        const BehaviorTest::TileCode code = BehaviorTest::CodeOf(c);
        tile.CollisionID = code.collision;
        tile.EventID = code.event;
      }
    }
    return drawn;
  }

  // One frame of the managers the trees work with, in the game's order.
  void Frame(double seconds = FRAME) {
    ++frames;
    PassFrame(seconds);
    system.GetComponentManager<ComponentManagers::PhysicsManager>()->StepAll();
    system.GetComponentManager<ComponentManagers::CollisionManager>()->OnUpdate();
    system.GetComponentManager<ComponentManagers::TileOccupantManager>()->OnUpdate();
    ComponentManagers::BehaviorManager::Get().TickBehaviorTrees();
    ComponentManagers::InteractableManager::Get().OnUpdate();
    ComponentManagers::StatusManager::Get().OnUpdate();
    ComponentManagers::UnitManager::Get().OnUpdate();
  }
  // Frames until the test holds or the limit runs out; whether it held. What the frames print is
  // kept in printed.
  template <typename Test>
  bool RunUntil(Test done, int limit) {
    CollectLines();
    bool held = done();
    for (int i = 0; i < limit && !held; ++i) {
      Frame();
      held = done();
    }
    printed += CollectedLines();
    return held;
  }
  void Run(int count) {
    RunUntil([] { return false; }, count);
  }

  static ComponentManagers::Unit_C& UnitOf(EngineManagers::GameObject& object) {
    return *object.GetComponent<ComponentManagers::Unit_C>();
  }
  static ComponentManagers::Status_C& StatusOf(EngineManagers::GameObject& object) {
    return *object.GetComponent<ComponentManagers::Status_C>();
  }
  static ComponentManagers::Physics_C& PhysicsOf(EngineManagers::GameObject& object) {
    return *object.GetComponent<ComponentManagers::Physics_C>();
  }
  static ComponentManagers::Transform_C& PlaceOf(EngineManagers::GameObject& object) {
    return *object.GetComponent<ComponentManagers::Transform_C>();
  }
  // Orders the unit as the play stage does: a destination cell, a target and an action in its
  // current-action slot; the tree takes them over on its next tick.
  void Order(EngineManagers::GameObject& unit, int x, int y, const EnumValue& action,
             EngineManagers::ObjectHandle target = EngineManagers::NONE_OBJECT) {
    ComponentManagers::Unit_C& slots = UnitOf(unit);
    slots.currentAction.targetTile = map->grid->TileAt(x, y);
    slots.SetTarget(target);
    slots.SetAction(action);
  }
  // Faces the figure right (a positive scale x faces left).
  static void FaceRight(EngineManagers::GameObject& object) {
    float& sx = PlaceOf(object)._scale.x;
    if (sx > 0.0f) sx = -sx;
  }

  int Frames() const { return frames; }

  int frames = 0;
  std::string printed;
  bool hadGravity = false;
  bool hadWind = false;
  float savedGravity = 0.0f;
  float savedWind = 0.0f;
};

}  // namespace HumanTest
