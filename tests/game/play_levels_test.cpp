// Each shipped play level loaded by the level system as the game loads it: it reaches play, after
// its start cutscene, with its characters on their start cells and an exit that names the next
// level.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actors/item.h"
#include "components/game_object.h"
#include "game/level.h"
#include "tests/game/level_fixture.h"
#include "world/tile_occupant.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;
using EngineManagers::GameObject;

struct ShippedPlayLevel {
  const char* name;
  // The exit's next level; empty for a mission's final.
  const char* next;
  std::vector<const char*> characters;
  // Whether the exit starts lit (a dark one needs power first).
  bool exitLit;
};

const ShippedPlayLevel SHIPPED_PLAY_LEVELS[] = {
    {"Tutorial_01", "Tutorial_02", {"Firey"}, true},
    {"Tutorial_02", "Tutorial_03", {"Sparky"}, false},
    {"Tutorial_03", "Tutorial_10", {"Windy"}, true},
    {"Tutorial_10", "", {"Firey", "Sparky", "Windy"}, false},
    {"Prison_01", "Prison_02", {"Firey", "Sparky", "Windy"}, true},
    {"Prison_02", "Prison_03", {"Firey", "Sparky", "Windy"}, true},
    {"Prison_03", "Prison_04", {"Firey", "Sparky", "Windy"}, false},
    {"Prison_04", "Prison_05", {"Firey", "Sparky", "Windy"}, true},
    {"Prison_05", "Prison_06", {"Firey", "Sparky", "Windy"}, true},
    {"Prison_06", "Prison_07", {"Firey", "Sparky", "Windy"}, true},
    {"Prison_07", "Prison_08", {"Firey", "Sparky", "Windy"}, true},
    {"Prison_08", "Prison_09", {"Firey", "Sparky", "Windy"}, true},
    {"Prison_09", "", {"Firey", "Sparky", "Windy"}, true},
    {"Mansion_01", "Mansion_02", {"Firey", "Sparky", "Windy"}, true},
    {"Mansion_02", "Mansion_09", {"Firey", "Sparky", "Windy"}, true},
    {"Mansion_09", "Stage_FinalCutscene", {"Firey", "Sparky", "Windy"}, true},
};

class ShippedPlayLevelLoad : public LevelFixture, public ::testing::WithParamInterface<ShippedPlayLevel> {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    const fs::path shipped = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    for (const char* folder : {"Objects", "Prefabs", "Animations", "SpriteSheets", "DescriptionText", "UI", "Levels",
                               "Tilemaps", "Cutscenes"}) {
      fs::copy(shipped / folder, tree.path / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // Guards and prisoners of the tests' own until the game's land.
    fs::copy(fs::path(QUORVANE_SOURCE_DIR) / "tests/actors/data/Objects", tree.path / "Objects",
             fs::copy_options::skip_existing);
    SetConfig("STARTING_LEVEL", GetParam().name);
    SetConfig("GRAVITY", "-20");
  }

  GameObject* Named(const std::string& name) { return system.GetObject(Current().FindObjectByName(name)); }

  // Frames of fixed 1/60 s steps as the main loop runs them, the components first, until the
  // level reaches the state; false when it does not within the limit.
  bool StepUntilState(std::int32_t state, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (Current().GetState() == state) return true;
      system.CallManagersUpdate();
      Frame(1.0 / 60.0);
    }
    return Current().GetState() == state;
  }
};

TEST_P(ShippedPlayLevelLoad, ReachesPlayWithItsCharactersAndItsExit) {
  const ShippedPlayLevel& level = GetParam();
  Start();
  ASSERT_EQ(levels.GetCurrentLevelName(), level.name);
  ASSERT_TRUE(StepUntilState(GameManagers::LEVEL_PLAYING, 600));
  EXPECT_FALSE(Current().GetGameName().empty());

  for (const char* name : level.characters) {
    GameObject* character = Named(name);
    ASSERT_NE(character, nullptr) << name;
    const auto* occupant = character->GetComponent<ComponentManagers::TileOccupant_C>();
    EXPECT_EQ(occupant->_curr, occupant->start) << name << " stands where the level put it";
  }

  GameObject* exit = Named("Exit");
  ASSERT_NE(exit, nullptr);
  auto* item = exit->GetComponent<ComponentManagers::Item_C>();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->_extraInfo, level.next);
  EXPECT_EQ(item->GetObjectState().GetName() == "ACTIVATED", level.exitLit);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedPlayLevelLoad, ::testing::ValuesIn(SHIPPED_PLAY_LEVELS),
                         [](const ::testing::TestParamInfo<ShippedPlayLevel>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace game_test
