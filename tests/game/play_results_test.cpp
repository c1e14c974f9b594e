// A won play level's end screen and its saved results: the total and grade, the new-record marks
// against the bests from before the win, and the per-user attribute file across a restart, a
// worse win, a better one and a write that fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "actors/interactable.h"
#include "core/global_attrib_manager.h"
#include "game/level_scores.h"
#include "tests/core/collected_lines.h"
#include "tests/game/play_fixture.h"

namespace game_test {
namespace {

using namespace GameManagers;
namespace fs = std::filesystem;

// Everything the game writes goes to the per-user file; a folder the game may not write into
// makes that write fail (for a test run as root, the effective user drops to nobody meanwhile).
class UnwritableFolder {
 public:
  explicit UnwritableFolder(const fs::path& folder) : path(folder) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (geteuid() == 0) dropped = seteuid(NOBODY_USER) == 0;
  }
  ~UnwritableFolder() {
    if (dropped) {
      EXPECT_EQ(seteuid(0), 0);
    }
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;

 private:
  static constexpr uid_t NOBODY_USER = 65534;
  fs::path path;
  bool dropped = false;
};

class PlayResults : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    SetConfig("AUTO_SAVE", "true");
    SetConfig("TIME_BONUS", "10");
    SetConfig("SURVIVOR_BONUS", "100");
    home.emplace("HOME", (tree.path / "home").string());
    config.emplace("XDG_CONFIG_HOME", (tree.path / "home" / ".config").string());
  }

  std::string UserFile() const {
    fs::create_directories(tree.path / "home" / "Documents" / "Quorvane");
    return (tree.path / "home" / "Documents" / "Quorvane" / "Config.xml").string();
  }

  // The game as it starts: the defaults, then the per-user file (written from the defaults the
  // first time); then the play room until it plays.
  void StartTheGame() {
    Start();
    auto& attributes = EngineManagers::GlobalAttribManager::Instance();
    attributes.SetDefaultFilePath((tree.path / "Config.xml").string());
    attributes.InitUserConfig();
    ASSERT_EQ(attributes.GetUserFilePath(), UserFile());
    // The game reads the per-user file before its first level: the level starts again on it.
    PlayUntilPlaying();
    ASSERT_TRUE(levels.ReloadCurrentLevel());
    PlayUntilPlaying();
  }
  void PlayUntilPlaying() {
    ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
    SettleCutscenes();
  }
  // Quits and starts again on the same home.
  void RestartTheGame() {
    TearDown();
    started = false;
    StartTheGame();
  }
  // Plays that long, then powers the exit and walks Firey into it; the win screen follows.
  void WinAfter(double seconds) {
    for (double played = 0.0; played < seconds; played += 0.05) Step(0.05);
    Named("Generator").GetComponent<ComponentManagers::Interactable_C>()->InteractFrom(INTERACTION_TYPE_ELECTRIC, 0,
                                                                                       Handle("Sparky"));
    Named("Exit").GetComponent<ComponentManagers::Interactable_C>()->InteractFrom(INTERACTION_TYPE_REGULAR, 0,
                                                                                  Handle("Firey"));
    ASSERT_EQ(Current().GetState(), LEVEL_WON);
    Step();
    ASSERT_TRUE(system.IsValid(LevelEnd().endScreen));
  }
  ComponentManagers::UI_Elem& Win(const std::string& element) {
    auto* ui = system.GetObject(LevelEnd().endScreen)->GetComponent<ComponentManagers::UI_C>();
    return *ui->ElementFromHandle(ui->GetElement(element));
  }
  std::string SavedText(const std::string& key) {
    const std::string file = ReadWholeFile(UserFile());
    const std::string open = "<" + key + ">";
    const std::size_t at = file.find(open);
    if (at == std::string::npos) return {};
    return file.substr(at + open.size(), file.find('<', at + open.size()) - at - open.size());
  }

  std::optional<ScopedEnvironment> home;
  std::optional<ScopedEnvironment> config;
};

TEST_F(PlayResults, AWinShowsItsTotalAndTheFileKeepsTheBestAcrossRestartsAndAFailedWrite) {
  StartTheGame();
  WinAfter(30.0);
  // 500 for the stage, 10 a second under the 120 s limit, 100 for each of the three alive.
  const std::int32_t first = std::stoi(Win("TotalScore").GetText());
  EXPECT_EQ(first, 500 + std::stoi(Win("TimeBonus").GetText()) + 300);
  EXPECT_GT(std::stoi(Win("TimeBonus").GetText()), 850);
  EXPECT_EQ(Win("ScoreGrade").GetImageName(), GradeImageOf(first, 3000, 2000));
  // The play time in minutes and seconds, as the saved whole seconds.
  const std::int32_t shown = SavedSecondsOf("Test_Play");
  EXPECT_EQ(Win("Timing").GetText(),
            std::to_string(shown / 60) + ":" + (shown % 60 < 10 ? "0" : "") + std::to_string(shown % 60));
  EXPECT_TRUE(Win("TotalScoreNew").visible) << "a first win is a record";
  EXPECT_TRUE(Win("TimeNew").visible);
  EXPECT_EQ(SavedText("Test_Play_SCORE"), std::to_string(first));

  // The results survive a restart.
  RestartTheGame();
  EXPECT_EQ(SavedScoreOf("Test_Play"), first);
  const std::int32_t firstSeconds = SavedSecondsOf("Test_Play");

  // A slower win keeps the saved best and shows no marks.
  WinAfter(60.0);
  EXPECT_LT(std::stoi(Win("TotalScore").GetText()), first);
  EXPECT_FALSE(Win("TotalScoreNew").visible);
  EXPECT_FALSE(Win("TimeNew").visible);
  EXPECT_EQ(SavedText("Test_Play_SCORE"), std::to_string(first));
  EXPECT_EQ(SavedText("Test_Play_TIME"), std::to_string(firstSeconds));

  // A quicker one replaces both and shows both marks.
  ASSERT_TRUE(levels.ReloadCurrentLevel());
  PlayUntilPlaying();
  WinAfter(5.0);
  const std::int32_t best = std::stoi(Win("TotalScore").GetText());
  EXPECT_GT(best, first);
  EXPECT_TRUE(Win("TotalScoreNew").visible);
  EXPECT_TRUE(Win("TimeNew").visible);
  EXPECT_EQ(SavedText("Test_Play_SCORE"), std::to_string(best));

  // A win whose write fails leaves the old file whole.
  const std::string before = ReadWholeFile(UserFile());
  ASSERT_TRUE(levels.ReloadCurrentLevel());
  PlayUntilPlaying();
  {
    UnwritableFolder readOnly(fs::path(UserFile()).parent_path());
    CollectLines();
    WinAfter(1.0);
    CollectedLines();
  }
  EXPECT_EQ(ReadWholeFile(UserFile()), before);
}

// Level and configuration numbers near the ends of int: each part and the total are computed
// wide, shown and saved within 0..999,999,999, and a saved best is never made worse by them.
TEST_F(PlayResults, HugeOrNegativeScoreNumbersAreClampedAndNeverWorsenTheSavedBest) {
  struct Case {
    const char* what;
    const char* baseScore;
    const char* survivorBonus;
    const char* timeBonus;
    const char* stageShown;
    const char* timeShown;
    bool clampedTotal;
  };
  const Case cases[] = {
      {"a stage bonus of 2^31 - 1", "2147483647", "100", "10", "999999999", nullptr, true},
      {"a survivor bonus of 2^31 - 1", "500", "2147483647", "10", "500", nullptr, true},
      {"a time bonus rate of 2^31 - 1", "500", "100", "2147483647", "500", "999999999", true},
      {"a stage bonus of -2^31", "-2147483648", "100", "10", "0", nullptr, false},
      {"every number -2^31", "-2147483648", "-2147483648", "-2147483648", "0", "0", false},
  };
  constexpr std::int32_t OLD_BEST = 5000;
  const std::string level = ReadWholeFile((tree.path / "Levels/Test_Play.level").string());
  const std::string shippedBase = "\"BaseScore\": 500";
  ASSERT_NE(level.find(shippedBase), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (started) {
      TearDown();
      started = false;
    }
    fs::remove(UserFile());
    std::string changed = level;
    changed.replace(changed.find(shippedBase), shippedBase.size(), std::string("\"BaseScore\": ") + c.baseScore);
    Write("Levels/Test_Play.level", changed);
    SetConfig("SURVIVOR_BONUS", c.survivorBonus);
    SetConfig("TIME_BONUS", c.timeBonus);
    StartTheGame();
    EngineManagers::GlobalAttribManager::Instance().SetAttribute<int>("Test_Play_SCORE", OLD_BEST, "Levels");
    WinAfter(30.0);

    const std::int32_t total = std::stoi(Win("TotalScore").GetText());
    EXPECT_EQ(Win("StageBonus").GetText(), c.stageShown);
    if (c.timeShown != nullptr) {
      EXPECT_EQ(Win("TimeBonus").GetText(), c.timeShown);
    }
    if (c.clampedTotal) {
      EXPECT_EQ(total, 999999999);
    } else {
      EXPECT_GE(total, 0);
      EXPECT_LT(total, OLD_BEST);
    }
    EXPECT_EQ(SavedText("Test_Play_SCORE"), c.clampedTotal ? "999999999" : std::to_string(OLD_BEST));
  }
}

}  // namespace
}  // namespace game_test
