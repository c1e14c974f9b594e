// The target item: a player character's use wins the current level with the next level's name;
// power switches it and its objective marker. The level system is stood in for by the level
// hooks, which record the wins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/level_hooks.h"
#include "render/renderer.h"
#include "tests/actors/item_world.h"

namespace ActorTest {
namespace {

using EngineManagers::GameObject;

const std::vector<std::string> TARGET_ROOM = {
    "############",
    "#..........#",
    "#..........#",
    "#..........#",
    "#..........#",
    "############",
};

class TargetTest : public ItemWorld {
 protected:
  // The level hooks are replaced for every test. isLevelCurrent reports a current level, and
  // saveResults records each next-level name in `wins`, so a win shows up as a string there.
  void SetUp() override {
    ItemWorld::SetUp();
    Map(TARGET_ROOM);
    auto& hooks = ComponentManagers::LevelHooks();
    hooks.isLevelCurrent = [] { return true; };
    hooks.saveResults = [this](const std::string& next) { wins.push_back(next); };
  }
  // The hooks are reset to empty so no later test calls the lambda that captured this fixture's
  // `this`.
  void TearDown() override {
    ComponentManagers::LevelHooks() = {};
    ItemWorld::TearDown();
  }
  // This reads element 3 of the "Default" layer colour, which the tests compare as the marker's
  // alpha.
  float MarkerAlpha(GameObject& marker) {
    return (*marker.GetComponent<ComponentManagers::Renderer_C>()->GetLayerColor("Default"))[3];
  }

  std::vector<std::string> wins;
};

// A REGULAR use by a guard is still accepted but records no win. A player character's use records
// the extra text as the next level's name. The target stays ACTIVATED afterwards, and a target
// with empty extra text wins with "".
TEST_F(TargetTest, APlayerCharacterUsingItWinsWithTheNextLevelsName) {
  GameObject& exit = Place("Target", 6, 4, "ACTIVATED", "Prison_02");
  GameObject& sparky = Place("Sparky", 3, 4);
  GameObject& guard = Place("Enemy", 8, 4);
  EXPECT_TRUE(Hit(exit, INTERACTION_TYPE_REGULAR, guard.handle));
  EXPECT_TRUE(wins.empty()) << "a guard wins nothing";
  EXPECT_TRUE(Hit(exit, INTERACTION_TYPE_REGULAR, sparky.handle));
  EXPECT_EQ(wins, std::vector<std::string>{"Prison_02"});
  EXPECT_EQ(State(exit), "ACTIVATED");

  // The sixth argument names the second target "PlainExit" so it stands apart from the first.
  GameObject& plain = Place("Target", 4, 4, "ACTIVATED", "", "PlainExit");
  Hit(plain, INTERACTION_TYPE_REGULAR, sparky.handle);
  ASSERT_EQ(wins.size(), 2u);
  EXPECT_EQ(wins.back(), "");
}

// SetupObjective creates a "TargetImage" marker above the target. Its y is the target's y plus two
// thirds of the target's y scale; for example, a scale of 3 puts it 2 units higher. Power then
// moves the marker's alpha between 1.0 when on and 0.5 when off, together with the target's state
// and look.
TEST_F(TargetTest, PowerSwitchesItAndItsMarker) {
  GameObject& exit = Place("Target", 6, 4, "ACTIVATED", "Next");
  GameObject& firey = Place("Firey", 3, 4);
  auto& target = As<ComponentManagers::Item_Target>(exit);
  target.SetupObjective();
  GameObject* marker = system.GetLiveObject(target.objective);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->name, "TargetImage");
  EXPECT_EQ(MarkerAlpha(*marker), 1.0f);
  const auto* at = exit.GetComponent<ComponentManagers::Transform_C>();
  EXPECT_FLOAT_EQ(marker->GetComponent<ComponentManagers::Transform_C>()->_position.y,
                  at->_position.y + at->_scale.y * 2.0f / 3.0f);

  // The message is built directly with sender, receiver, type and value 0. This is the form that
  // Hit otherwise builds from the test's arguments.
  InteractableOf(exit).Interact({firey.handle, exit.handle, INTERACTION_TYPE_GENERATOR_OFF, 0});
  EXPECT_EQ(State(exit), "DEACTIVATED");
  EXPECT_EQ(Anim(exit), "Target_Deactivated");
  EXPECT_EQ(MarkerAlpha(*marker), 0.5f);
  // A switched-off target records nothing, even for a player character.
  Hit(exit, INTERACTION_TYPE_REGULAR, firey.handle);
  EXPECT_TRUE(wins.empty()) << "a switched-off target does not win";

  InteractableOf(exit).Interact({firey.handle, exit.handle, INTERACTION_TYPE_GENERATOR_ON, 0});
  EXPECT_EQ(State(exit), "ACTIVATED");
  EXPECT_EQ(Anim(exit), "Target_Activated");
  EXPECT_EQ(MarkerAlpha(*marker), 1.0f);
  Hit(exit, INTERACTION_TYPE_REGULAR, firey.handle);
  EXPECT_EQ(wins, std::vector<std::string>{"Next"});
}

// The overrides swap in the lift's animation set and place the target at (5, 4). The target then
// shows the lift's active and off animations in place of its own, so its animation names follow
// the set it is drawn with.
TEST_F(TargetTest, ATargetDrawnWithTheLiftsSetShowsTheLiftsAnimations) {
  Json::Value overrides;
  overrides["Components"]["Animation_C"]["_defaultAnimationFile"] = "Anim_Elevator";
  overrides["Components"]["Animation_C"]["_defaultSpriteSheetFile"] = "SS_Elevator";
  overrides["Components"]["Animation_C"]["_defaultStartAnim"] = "Elevator_Off";
  overrides["Components"]["TileOccupant_C"]["_start"]["Type"] = "IVector2D";
  overrides["Components"]["TileOccupant_C"]["_start"]["X"] = 5;
  overrides["Components"]["TileOccupant_C"]["_start"]["Y"] = 4;
  // The target is created from its description with the overrides applied instead of through
  // Place, because Place takes no animation overrides.
  GameObject& exit = *system.GetObject(system.CreateFromDescription(true, "Target", "LiftExit", "", overrides));
  EXPECT_EQ(Anim(exit), "Elevator_Active");
  InteractableOf(exit).Interact({exit.handle, exit.handle, INTERACTION_TYPE_GENERATOR_OFF, 0});
  EXPECT_EQ(Anim(exit), "Elevator_Off");
}

// When isLevelCurrent is false, SetupObjective leaves `objective` invalid and creates no
// "Objective" object, and a player character's use records no win.
TEST_F(TargetTest, WithoutACurrentLevelItNeitherWinsNorMakesAMarker) {
  ComponentManagers::LevelHooks().isLevelCurrent = [] { return false; };
  GameObject& exit = Place("Target", 6, 4, "ACTIVATED", "Next");
  GameObject& windy = Place("Windy", 3, 4);
  auto& target = As<ComponentManagers::Item_Target>(exit);
  target.SetupObjective();
  EXPECT_FALSE(system.IsValid(target.objective));
  EXPECT_TRUE(OfType("Objective").empty());
  Hit(exit, INTERACTION_TYPE_REGULAR, windy.handle);
  EXPECT_TRUE(wins.empty());
  // Power still works and the missing marker is passed over.
  InteractableOf(exit).Interact({windy.handle, exit.handle, INTERACTION_TYPE_GENERATOR_OFF, 0});
  EXPECT_EQ(State(exit), "DEACTIVATED");
}

}  // namespace
}  // namespace ActorTest
