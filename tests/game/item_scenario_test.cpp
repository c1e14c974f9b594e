// The item test level run by the level system as the game runs it, with a script of interactions
// on set frames of fixed 1/60 s steps: what the level's tiles, items, objects and units look like
// afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "actors/guard.h"
#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/item_behaviours.h"
#include "actors/status.h"
#include "components/game_object.h"
#include "core/enum_types.h"
#include "game/level.h"
#include "render/renderer.h"
#include "tests/game/level_fixture.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace game_test {
namespace {

using namespace ComponentManagers;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

constexpr double STEP = 1.0 / 60.0;

class ItemScenario : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The level, its map and the guards and prisoner the spawners make are the tests' own.
    UseActorContent("tests/actors/data");
    SetConfig("STARTING_LEVEL", "Test_Items");
    SetConfig("GRAVITY", "-20");
  }

  // One frame of the main loop: the components, then the level system, the clock and the game.
  void Step() {
    system.CallManagersUpdate();
    Frame(STEP);
  }

  GameObject& Named(const std::string& name) {
    GameObject* object = system.GetObject(Current().FindObjectByName(name));
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  Interactable_C& Target(const std::string& name) { return *Named(name).GetComponent<Interactable_C>(); }
  std::string State(const std::string& name) { return Named(name).GetComponent<Item_C>()->GetObjectState().GetName(); }
  ObjectHandle Handle(const std::string& name) { return Named(name).handle; }
  Tile& Cell(int x, int y) { return *Current().GetTilemap()->grid->TileAt(x, y); }
  L_Math::IVector2D TileOf(const std::string& name) { return Named(name).GetComponent<TileOccupant_C>()->_curr; }
  std::vector<GameObject*> Tagged(const std::string& tag) {
    std::vector<GameObject*> found;
    for (const ObjectHandle handle : system.FindObjectsOfType(tag == "SpawnedEnemy" ? "Enemy" : "Prisoner")) {
      GameObject* object = system.GetObject(handle);
      if (object->tag == tag) found.push_back(object);
    }
    return found;
  }
};

TEST_F(ItemScenario, TenSecondsOfInteractionsLeaveTheLevelAsTheItemsMadeIt) {
  Start();
  ASSERT_EQ(levels.GetCurrentLevelName(), "Test_Items");
  for (int i = 0; i < 400 && Current().GetState() != GameManagers::LEVEL_PLAYING; ++i) Step();
  ASSERT_EQ(Current().GetState(), GameManagers::LEVEL_PLAYING);

  // Set up from the level file: the fallen barrel has spilt its oil up to the locked door, the
  // raised bridges stand as walls, the stairs are paired and the cell is locked.
  EXPECT_FALSE(Current().FindObjectByName("Puddle") == EngineManagers::NONE_OBJECT);
  EXPECT_EQ(TileOf("Puddle").x, 5);
  EXPECT_EQ(Named("Puddle").GetComponent<TileOccupant_C>()->_size.x, 6.0f);
  for (int x = 5; x <= 10; ++x) EXPECT_TRUE(Cell(x, 4).HasStatus(TILE_STATUS_OIL)) << x;
  EXPECT_FALSE(Cell(11, 4).HasStatus(TILE_STATUS_OIL));
  EXPECT_EQ(State("Cell"), "DEACTIVATED") << "a cell placed ACTIVATED starts locked";
  EXPECT_EQ(State("Bridge"), "DEACTIVATED");

  std::map<int, std::function<void()>> script = {
      {30, [&] { Target("Generator").InteractFrom(INTERACTION_TYPE_ELECTRIC, 0, Handle("Sparky")); }},
      {60, [&] { Target("LiftBottom").InteractFrom(INTERACTION_TYPE_REGULAR, 0, Handle("Windy")); }},
      {90, [&] { Target("Bridge").InteractFrom(INTERACTION_TYPE_WIND, 0, Handle("Windy")); }},
      // Windy crosses the lowered bridge into the laser's beam.
      {120, [&] { Named("Windy").GetComponent<TileOccupant_C>()->MoveToTile(18, 7); }},
      {180, [&] { Target("Puddle").InteractFrom(INTERACTION_TYPE_FIRE, 0, Handle("Firey")); }},
      {240, [&] { Target("Mains").InteractFrom(INTERACTION_TYPE_ELECTRIC, 0, Handle("Sparky")); }},
      {300, [&] { Target("Vent2").InteractFrom(INTERACTION_TYPE_REGULAR, 0, Handle("Sparky")); }},
  };
  int firesSeen = 0;
  bool sparkyCrawling = false;
  for (int frame = 0; frame < 600; ++frame) {
    if (auto action = script.find(frame); action != script.end()) action->second();
    Step();
    if (frame == 181) firesSeen = static_cast<int>(system.FindObjectsOfType("Fire").size());
    if (frame == 310) sparkyCrawling = Named("Sparky").GetComponent<Status_C>()->IsNotInPlay();
  }

  // Power: the generator is on, its keypad door stands open and its lift runs.
  EXPECT_EQ(State("Generator"), "ACTIVATED");
  EXPECT_EQ(State("KeypadDoor"), "DEACTIVATED");
  EXPECT_EQ(Cell(7, 11).CollisionID & 1, 0);
  EXPECT_EQ(Cell(7, 10).CollisionID & 1, 0);
  EXPECT_EQ(State("LiftBottom"), "ACTIVATED");
  EXPECT_EQ(State("Door"), "DEACTIVATED");
  EXPECT_EQ(Cell(13, 11).CollisionID & 1, 1) << "the unpowered door stays shut";

  // The bridge is down: deck solid, the column above the pivot open.
  EXPECT_EQ(State("Bridge"), "ACTIVATED");
  for (const auto& [x, y, solid] :
       std::vector<std::tuple<int, int, int>>{{12, 8, 1}, {13, 8, 1}, {14, 8, 1}, {12, 7, 0}, {12, 6, 0}}) {
    EXPECT_EQ(Cell(x, y).CollisionID & 1, solid) << x << "," << y;
  }
  EXPECT_EQ(State("BridgeLeft"), "DEACTIVATED");
  EXPECT_EQ(Cell(19, 12).CollisionID & 1, 0);
  EXPECT_EQ(Cell(20, 11).CollisionID & 1, 1);

  // The laser tripped once and opened the guard door, which sent out its three guards.
  auto* laser = dynamic_cast<Item_LaserTrap*>(Named("Laser").GetComponent<Item_C>()->behaviour.get());
  ASSERT_NE(laser, nullptr);
  EXPECT_TRUE(laser->tripped);
  EXPECT_EQ(State("GuardDoor"), "ACTIVATED");
  const std::vector<GameObject*> guards = Tagged("SpawnedEnemy");
  ASSERT_EQ(guards.size(), 3u);
  for (GameObject* guard : guards) {
    EXPECT_EQ(guard->name, "Enemy");
    EXPECT_EQ(guard->GetComponent<TileOccupant_C>()->_curr, (L_Math::IVector2D{21, 7}));
    EXPECT_EQ(guard->GetComponent<Guard_C>()->_patrolPointVec, (std::vector<L_Math::IVector2D>{{19, 7}}));
    EXPECT_EQ(guard->GetComponent<Guard_C>()->patrolState, 1);
  }

  // The burning oil set the TNT off: the floor under it is blasted, both are gone, the fires
  // burnt out, and the locked door beyond the oil is untouched.
  EXPECT_EQ(firesSeen, 6);
  for (int x = 7; x <= 9; ++x) {
    EXPECT_EQ(Cell(x, 4).CollisionID & 1, 0) << x;
    EXPECT_EQ(Cell(x, 4).ImageID, 37) << x;
  }
  for (int x : {5, 6, 10}) {
    EXPECT_EQ(Cell(x, 4).CollisionID & 1, 1) << x;
    EXPECT_FALSE(Cell(x, 4).HasStatus(TILE_STATUS_NONE)) << "the fire is out at " << x;
  }
  EXPECT_EQ(Current().FindObjectByName("TNT"), EngineManagers::NONE_OBJECT);
  EXPECT_EQ(Current().FindObjectByName("Puddle"), EngineManagers::NONE_OBJECT);
  EXPECT_TRUE(system.FindObjectsOfType("Fire").empty());
  EXPECT_TRUE(system.FindObjectsOfType("Explosion").empty());
  EXPECT_EQ(State("LockedDoor"), "DEACTIVATED");
  EXPECT_EQ(Cell(11, 3).CollisionID & 1, 1);

  // The mains went off and the cell let its one prisoner out.
  EXPECT_EQ(State("Mains"), "DEACTIVATED");
  EXPECT_EQ(State("Cell"), "ACTIVATED");
  const std::vector<GameObject*> prisoners = Tagged("SpawnedPrisoner");
  ASSERT_EQ(prisoners.size(), 1u);
  EXPECT_EQ(prisoners[0]->GetComponent<TileOccupant_C>()->_curr, (L_Math::IVector2D{21, 3}));

  // Where the units are: Windy rode the lift and walked into the beam, Sparky crawled through the
  // vents, Firey stayed.
  EXPECT_EQ(TileOf("Windy"), (L_Math::IVector2D{18, 7}));
  EXPECT_EQ(TileOf("Sparky"), (L_Math::IVector2D{2, 7}));
  // Out of play while crawling; its behaviour tree brings it back after three seconds.
  EXPECT_TRUE(sparkyCrawling);
  EXPECT_TRUE(Named("Sparky").GetComponent<Status_C>()->IsInPlay());
  EXPECT_EQ(TileOf("Firey"), (L_Math::IVector2D{2, 3}));

  // The stairs marked their ends.
  EXPECT_EQ(Cell(16, 7).CollisionID & 2, 2);
  EXPECT_EQ(Cell(16, 8).CollisionID & 2, 0);
  EXPECT_EQ(Cell(16, 4).CollisionID & 2, 2);
  EXPECT_EQ(Cell(16, 3).CollisionID & 2, 0);
  EXPECT_EQ(Cell(16, 8).EventID, 21);
  EXPECT_EQ(Cell(16, 4).EventID, 21);
}

}  // namespace
}  // namespace game_test
