// The play test room with numbers no level should hold, played as the game plays it: each is
// printed and bounded when read, and the level plays on.

#include <gtest/gtest.h>
#include <json/json.h>

#include <string>

#include "actors/guard.h"
#include "core/json_io.h"
#include "game/level_limits.h"
#include "tests/core/collected_lines.h"
#include "tests/game/play_fixture.h"

namespace game_test {
namespace {

class HostilePlay : public PlayFixture {
 protected:
  // The room with the guard's own members overridden.
  void OverrideGuard(const Json::Value& guard) {
    const std::string path = (tree.path / "Levels/Test_Play.level").string();
    std::string error;
    Json::Value level = ParseJsonFile(path, GameManagers::MAX_LEVEL_FILE_BYTES, error);
    ASSERT_TRUE(level["b_Guard"].isObject()) << error;
    level["b_Guard"]["Components"]["Guard_C"] = guard;
    Write("Levels/Test_Play.level", Json::writeString(Json::StreamWriterBuilder(), level));
  }
};

// A view of two billion cells once made every look of the guard walk them all: the view is
// bounded by the largest map when read, so sixty frames of looking are sixty short walks.
TEST_F(HostilePlay, AGuardViewingTwoBillionCellsLooksWithinTheMapForSixtyFrames) {
  Json::Value guard;
  guard["_view"] = 2e9;
  OverrideGuard(guard);
  CollectLines();
  StartPlaying();
  for (int frame = 0; frame < 60; ++frame) Step();
  const std::string printed = CollectedLines();

  EXPECT_NE(printed.find("Guard_C: _view 2e+09 reaches beyond any map; using 2048"), std::string::npos) << printed;
  EXPECT_FLOAT_EQ(Named("Guard").GetComponent<ComponentManagers::Guard_C>()->_view, 2048.0f);
  EXPECT_EQ(Current().GetState(), GameManagers::LEVEL_PLAYING);
}

}  // namespace
}  // namespace game_test
