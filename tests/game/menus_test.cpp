// Saved results and scores, the settings panel, the main menu's panels and the stage select,
// headless on the level fixture's tree with the shipped menus, transitions and a per-user
// attribute file of the test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include <unistd.h>
#include <string>

#include "actors/character.h"
#include "actors/unit.h"
#include "components/game_object.h"
#include "core/attribute_file.h"
#include "core/resource_manager.h"
#include "core/resource_tree.h"
#include "platform/mixer_sound_library.h"
#include "platform/virtual_keys.h"
#include "platform/messages.h"
#include "core/game_state.h"
#include "core/global_attrib_manager.h"
#include "core/system_manager.h"
#include "game/cutscene_manager.h"
#include "game/game_callbacks.h"
#include "game/how_to_pages.h"
#include "game/level_scores.h"
#include "game/level_state.h"
#include "game/settings_panel.h"
#include "game/stages.h"
#include "presentation/audio_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "tests/core/collected_lines.h"
#include "tests/game/level_fixture.h"
#include "tests/platform/ogg_pages.h"
#include "tests/presentation/decoding_music.h"

namespace game_test {

using namespace GameManagers;
using ComponentManagers::UI_C;
using ComponentManagers::UI_Elem;
namespace fs = std::filesystem;

// A play level of the missions, scored against ranks 3000 (B) and 5000 (A), 120 s limit.
std::string ScoredLevel(const std::string& name) {
  // Any level name is put into the same header, so every mission level written here scores alike.
  return R"({ "Level" : { "LevelName" : ")" + name +
         R"(", "BaseScore" : 1000, "RankAScore" : 5000, "RankBScore" : 3000, "BaseTimeLimit" : 120 } })";
}

class Menus : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // The shipped resources are found through a source-directory macro set by the build.
    const fs::path shipped = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
    for (const auto& entry : fs::directory_iterator(shipped / "Cutscenes")) {
      // Every shipped cutscene but LogoCutscene.xml is copied into the tree, so the menus'
      // transitions run as they ship.
      if (entry.path().filename() != "LogoCutscene.xml") {
        Write("Cutscenes/" + entry.path().filename().string(), ReadWholeFile(entry.path().string()));
      }
    }
    // Only the names of these images matter: the how-to pages are listed from them, and their
    // content is never decoded here.
    Write("Textures/Images/Tutorial2.png", "not an image");
    Write("Textures/Images/Tutorial10.png", "not an image");
    for (const char* level : {"Tutorial_01", "Tutorial_10", "Prison_01", "Prison_09", "Mansion_01", "Mansion_09"}) {
      WriteLevel(level, ScoredLevel(level));
    }
    // AUTO_SAVE true makes each change write the user file; TIME_BONUS 10 and SURVIVOR_BONUS 100
    // are the factors the score tests trace.
    SetConfig("AUTO_SAVE", "true");
    SetConfig("PAN_SPEED", "1.0");
    SetConfig("FULL_SCREEN", "false");
    SetConfig("TIME_BONUS", "10");
    SetConfig("SURVIVOR_BONUS", "100");
    // These statics persist between tests, so each test starts past the main menu's first visit
    // and on the first stage-select page.
    Stage_MainMenu::SetFirstVisit(false);
    Stage_StageSelect::SetCurrentPage(0);
  }
  void TearDown() override {
    LevelFixture::TearDown();
    // TearDown puts the first-visit flag and full screen back as well.
    Stage_MainMenu::SetFirstVisit(true);
    EngineManagers::SystemManager::Instance().fullScreen = false;
  }

  // Start, then settle on a per-user file under the test's own home; saved results are added
  // to that file first.
  void StartWithUserFile(const AttributeTables& saved = {}) {
    // HOME and XDG_CONFIG_HOME point under the tree for the rest of the test, so the user file is
    // created there.
    home.emplace("HOME", (tree.path / "home").string());
    config.emplace("XDG_CONFIG_HOME", (tree.path / "home" / ".config").string());
    // Saved results are written first, so that a file exists under the user path before Start.
    if (!saved.empty()) {
      AttributeTables tables;
      ASSERT_TRUE(WriteAttributeFile(UserFile(), saved));
    }
    Start();
    auto& attributes = EngineManagers::GlobalAttribManager::Instance();
    // The default file path must be set before InitUserConfig, which reads defaults and user
    // values.
    attributes.SetDefaultFilePath((tree.path / "Config.xml").string());
    if (!saved.empty()) {
      // The defaults' Config with the saved results, as a returning player's file holds them.
      std::optional<AttributeTables> read = ReadAttributeFile((tree.path / "Config.xml").string()).value;
      ASSERT_TRUE(read.has_value());
      AttributeTables merged = *read;
      for (const auto& [table, entries] : saved) {
        for (const auto& [key, value] : entries) merged[table][key] = value;
      }
      ASSERT_TRUE(WriteAttributeFile(UserFile(), merged));
    }
    attributes.InitUserConfig();
    // The user file found must be the one under the test's home, or every SavedFile check would
    // read the wrong file.
    ASSERT_EQ(attributes.GetUserFilePath(), UserFile());
  }
  std::string UserFile() const {
    // Creates the folder each time, so the path returned can always be written.
    fs::create_directories(tree.path / "home" / "Documents" / "Quorvane");
    return (tree.path / "home" / "Documents" / "Quorvane" / "Config.xml").string();
  }
  AttributeTables SavedFile() const {
    // An unreadable or missing user file reads as empty tables, so a lookup in it gives an empty
    // string instead of failing.
    return ReadAttributeFile(UserFile()).value.value_or(AttributeTables());
  }

  UI_C& UIOf(const std::string& object) {
    return *system.GetObject(Current().FindObjectByName(object))->GetComponent<UI_C>();
  }
  UI_Elem& ElementOf(const std::string& object, const std::string& element) {
    UI_C& ui = UIOf(object);
    // The element is looked up by name in the object's interface and then resolved from its
    // handle.
    UI_Elem* found = ui.ElementFromHandle(ui.GetElement(element));
    EXPECT_NE(found, nullptr) << object << "/" << element;
    return *found;
  }
  // The press callbacks of an element, as a click on it fires them; then frames until the
  // transitions it started are over.
  void Press(UI_Elem& element) {
    // Fires the press callbacks with no arguments, as a click would, without going through input
    // messages.
    element.FireEvent(ComponentManagers::UI_EVENT_PRESS, {});
    Settle();
  }
  void Press(const std::string& object, const std::string& element) { Press(ElementOf(object, element)); }
  void Settle() {
    // Up to 100 frames while any cutscene plays, then one more frame for what the transition's end
    // starts.
    for (int i = 0; i < 100 && CutsceneManager::Instance().IsAnyCutscenePlaying(); ++i) Frame();
    Frame();
  }
  void StartOnTheMenu(const AttributeTables& saved = {}) {
    // The menu plays only after its loading state, and its own opening transition is settled
    // before the test acts.
    StartWithUserFile(saved);
    ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
    Settle();
  }
  // Waits for the stage select to play and its transitions to end, then checks that it is the
  // current level.
  void GoToStageSelect() {
    ASSERT_TRUE(levels.GoToStage("Stage_StageSelect"));
    ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
    Settle();
    ASSERT_EQ(levels.GetCurrentLevelName(), "Stage_StageSelect");
  }
  ComponentManagers::AudioManager& Audio() { return ComponentManagers::AudioManager::Get(); }

  // Held as optionals so the environment is set only by StartWithUserFile and put back when the
  // fixture ends.
  std::optional<ScopedEnvironment> home;
  std::optional<ScopedEnvironment> config;
};

// Scores and saved results.

TEST_F(Menus, TheTimeBonusCountsTheSecondsLeftUnderTheLimit) {
  StartWithUserFile();
  // GetLevel returns the level object even when it is not current; Load reads its header for the
  // limit and ranks.
  Level& level = *levels.GetLevel("Tutorial_10");
  level.Load();
  struct ScoreCase { float played; std::int32_t bonus; };
  // With a 120 s limit and 10 per second left: 90.5 s played leaves 29.5 s, 29.5 x 10 = 295; 120
  // or more leaves nothing; 0 s leaves 120 x 10 = 1200.
  const ScoreCase cases[] = {{90.5f, 295}, {120.0f, 0}, {150.0f, 0}, {0.0f, 1200}};
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.played);
    level.SetPlayTime(c.played);
    EXPECT_EQ(level.GetScore(2), c.bonus);
    EXPECT_EQ(level.GetScore(1), 1000);
    // Part 0 is the sum of the time bonus, the base of 1000 and part 3, the survivor bonus.
    EXPECT_EQ(level.GetScore(0), c.bonus + 1000 + level.GetScore(3));
  }
  // A part number past the known ones reads 0.
  EXPECT_EQ(level.GetScore(7), 0);
  level.SetTimeLimit(0.0f);
  level.SetPlayTime(10.0f);
  EXPECT_EQ(level.GetScore(2), 0) << "no limit, no time bonus";
  level.Unload();
}

TEST_F(Menus, RankLettersCompareWithTheLevelsThresholds) {
  StartWithUserFile();
  struct RankCase { std::int32_t score; const char* letter; };
  // A score at a threshold takes the higher rank: 5000 is A, 4999 down to 3000 is B, below 3000 is
  // C.
  const RankCase cases[] = {{5000, "A"}, {4999, "B"}, {3000, "B"}, {2999, "C"}, {0, "C"}};
  for (const RankCase& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(GetRankLetter("Tutorial_10", c.score), c.letter);
  }
  // A level with no file has no rank letter.
  EXPECT_EQ(GetRankLetter("NoSuchLevel", 9999), "");
}

TEST_F(Menus, AWinIsSavedAndALaterWorseWinKeepsTheBestScoreAndTime) {
  StartWithUserFile();
  // Won while it is the level being played: its header is read at load.
  Level& level = *levels.GetLevel("Tutorial_10");
  level.Load();
  level.SetPlayTime(90.5f);
  // Marks the level won, records the next level's name and saves the score and time.
  level.SaveResults("Prison_01");
  EXPECT_EQ(level.GetState(), LEVEL_WON);
  EXPECT_EQ(level.GetNextLevelName(), "Prison_01");
  // 1000 base + 295 time bonus + 0 survivor bonus, since no characters exist.
  EXPECT_EQ(level.GetSavedScore(), 1295);
  // The time is kept in whole seconds: 90.5 s is saved as 90.
  EXPECT_EQ(level.GetSavedTime(), DateTime::FromSeconds(90.0f));
  EXPECT_EQ(SavedFile()["Levels"]["Tutorial_10_SCORE"], "1295") << "auto-save wrote the file";
  EXPECT_EQ(SavedFile()["Levels"]["Tutorial_10_TIME"], "90");

  // Slower and lower: both bests stay.
  level.SetPlayTime(110.0f);
  // 110 s gives 1000 + 100 = 1100 below 1295, and a slower time, so neither best changes.
  level.SaveResults("");
  EXPECT_EQ(level.GetSavedScore(), 1295);
  EXPECT_EQ(SavedSecondsOf("Tutorial_10"), 90);
  // Faster and higher: both improve.
  level.SetPlayTime(30.0f);
  level.SaveResults("");
  // 30 s leaves 90 s, 1000 + 900 = 1900, and both bests are replaced.
  EXPECT_EQ(level.GetSavedScore(), 1900);
  EXPECT_EQ(SavedSecondsOf("Tutorial_10"), 30);
  EXPECT_EQ(SavedFile()["Levels"]["Tutorial_10_TIME"], "30");
  level.Unload();
}

TEST_F(Menus, WithAutoSaveOffAWinStaysInMemory) {
  SetConfig("AUTO_SAVE", "false");
  StartWithUserFile();
  // The whole file is kept as text before the win, so the check below compares it byte for byte.
  const std::string before = ReadWholeFile(UserFile());
  Level& level = *levels.GetLevel("Prison_01");
  level.Load();
  level.SetPlayTime(100.0f);
  level.SaveResults("");
  // 100 s of 120 leaves 20 s: 1000 + 200 = 1200, kept in memory only.
  EXPECT_EQ(level.GetSavedScore(), 1200);
  EXPECT_EQ(ReadWholeFile(UserFile()), before);
  level.Unload();
}

TEST_F(Menus, ASavedResultThatIsNoNumberReadsZeroAndNotPlayed) {
  // Three malformed values and, below, one level with no entries at all.
  StartWithUserFile({{"Levels", {{"Tutorial_01_SCORE", "lots"}, {"Tutorial_01_TIME", "1e"}, {"Tutorial_10_SCORE", ""}}}});
  CollectLines();
  EXPECT_EQ(SavedScoreOf("Tutorial_01"), 0);
  EXPECT_FALSE(IsLevelScored("Tutorial_01"));
  // "1e" gives 1, the digits before the text that does not parse.
  EXPECT_EQ(SavedSecondsOf("Tutorial_01"), 1) << "a number at the start is read as far as it goes";
  EXPECT_EQ(SavedScoreOf("Tutorial_10"), 0);
  EXPECT_EQ(SavedScoreOf("Missing_Level"), 0);
  const std::string out = CollectedLines();
  // Reading the bad score prints a line that names its key.
  EXPECT_NE(out.find("Tutorial_01_SCORE"), std::string::npos) << out;
}

// The settings panel, on the main menu's OptionsUI.

TEST_F(Menus, VolumeButtonsStepClampAndLeaveAMutedChannelAlone) {
  // The options panel opens through its transition before its elements are used.
  StartOnTheMenu();
  Press("MenuUI", "BtnOptions");
  ASSERT_TRUE(UIOf("OptionsUI").IsLayerVisible());
  ComponentManagers::AudioManager& audio = Audio();
  UI_Elem& bgm = ElementOf("OptionsUI", "BGMVolumeArea");
  // The four controls are children of the BGM area, found by name inside it.
  UI_Elem& up = *UIOf("OptionsUI").ElementFromHandle(bgm.FindChild("BtnVolUp"));
  UI_Elem& down = *UIOf("OptionsUI").ElementFromHandle(bgm.FindChild("BtnVolDown"));
  UI_Elem& bar = *UIOf("OptionsUI").ElementFromHandle(bgm.FindChild("BtnVolumeBar"));
  UI_Elem& mute = *UIOf("OptionsUI").ElementFromHandle(bgm.FindChild("BtnMute"));
  // Volume_005 stands for the default music volume of 0.5: the bar's number is the volume times
  // ten.
  EXPECT_EQ(bar.GetImageName(), "Volume_005");

  // Set straight on the manager so one step up would pass 1.0; the press clamps it to 1.0, bar
  // 010.
  audio.musicVolume = 0.95f;
  Press(up);
  EXPECT_FLOAT_EQ(audio.musicVolume, 1.0f);
  EXPECT_EQ(bar.GetImageName(), "Volume_010");
  EXPECT_EQ(SavedFile()["Config"]["BGM_VOLUME"], "1") << "the main menu saves every volume change";

  Press(mute);
  EXPECT_TRUE(audio.musicMuted);
  EXPECT_EQ(bar.GetImageName(), "Volume_000");
  EXPECT_EQ(mute.GetImageName(), "Btn_Mute_On");
  // While muted, down and up change nothing: the live volume stays 0 and the parked volume stays
  // 1.0.
  Press(down);
  Press(up);
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.0f);
  EXPECT_FLOAT_EQ(audio.parkedMusicVolume, 1.0f);
  // Saved muted with the volume the player chose, so a restart unmutes to it.
  EXPECT_EQ(SavedFile()["Config"]["BGM_MUTED"], "true");
  EXPECT_EQ(SavedFile()["Config"]["BGM_VOLUME"], "1");

  // Two steps down from 0.05 stop at 0, not below.
  audio.effectVolume = 0.05f;
  UI_Elem& sfx = ElementOf("OptionsUI", "SFXVolumeArea");
  Press(*UIOf("OptionsUI").ElementFromHandle(sfx.FindChild("BtnVolDown")));
  Press(*UIOf("OptionsUI").ElementFromHandle(sfx.FindChild("BtnVolDown")));
  EXPECT_FLOAT_EQ(audio.effectVolume, 0.0f);
  EXPECT_EQ(UIOf("OptionsUI").ElementFromHandle(sfx.FindChild("BtnVolumeBar"))->GetImageName(), "Volume_000");
}

// Whatever writes the file writes the volumes and mutes that play, however they were set: no save
// writes older ones kept in "Config".
TEST_F(Menus, EverySaveWritesTheVolumesAndMutesThatPlay) {
  // One row per kind of save: what triggers it, the live music volume and effects mute set before
  // it, and the music value the file must then hold.
  struct SaveCase {
    const char* save;
    std::function<void()> run;
    float music;
    bool effectsMuted;
    const char* savedMusic;
  };
  // The rows run in this order on one started menu.
  const SaveCase cases[] = {
      {"a won level",
       [&] {
         Level& level = *levels.GetLevel("Tutorial_10");
         level.Load();
         level.SetPlayTime(90.0f);
         level.SaveResults("");
         level.Unload();
       },
       0.2f, true, "0.2"},
      {"the saved progress erased", [] { ClearProgress(); }, 0.9f, false, "0.9"},
      {"the pan speed", [&] { Press("OptionsUI", "BtnSenUp"); }, 0.4f, true, "0.4"},
      // Last: it turns auto-save off, and the file is still written.
      {"the auto-save switch", [&] { Press("OptionsUI", "BtnAutoSave"); }, 0.7f, false, "0.7"},
  };
  StartOnTheMenu();
  Press("MenuUI", "BtnOptions");
  ComponentManagers::AudioManager& audio = Audio();
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.save);
    // volumesChanged is set by hand beside the direct assignment, so the next save takes the new
    // volume.
    audio.musicVolume = c.music;
    audio.volumesChanged = true;
    // ToggleSfxMute is used, not a plain assignment, so that the effects' volume is parked as a
    // real mute parks it.
    if (audio.effectsMuted != c.effectsMuted) audio.ToggleSfxMute();
    c.run();
    AttributeTables saved = SavedFile();
    EXPECT_EQ(saved["Config"]["BGM_VOLUME"], c.savedMusic);
    EXPECT_EQ(saved["Config"]["BGM_MUTED"], "false");
    // A muted channel's volume is the one it had before, for its unmuting after a restart.
    EXPECT_EQ(saved["Config"]["SFX_VOLUME"], "0.8");
    EXPECT_EQ(saved["Config"]["SFX_MUTED"], c.effectsMuted ? "true" : "false");
  }
}

TEST_F(Menus, PanSpeedStaysBetweenItsEndsAndIsSaved) {
  struct PanCase { const char* start; const char* button; const char* speed; const char* bar; };
  // Pan speed moves in steps of 0.1 between 0.6 and 1.5, and the bar's number is (speed - 0.5) x
  // 10: 0.6 is 001, 1.1 is 006, 1.4 is 009, 1.5 is 010.
  const PanCase cases[] = {{"0.6", "BtnSenDown", "0.6", "Sensitivity_001"},
                           {"1.5", "BtnSenUp", "1.5", "Sensitivity_010"},
                           {"1.0", "BtnSenUp", "1.1", "Sensitivity_006"},
                           // An old file's out-of-range speed is read as the nearer end.
                           {"5", "BtnSenDown", "1.4", "Sensitivity_009"}};
  StartOnTheMenu();
  Press("MenuUI", "BtnOptions");
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  for (const PanCase& c : cases) {
    SCOPED_TRACE(c.start);
    // The start value is put in Config as a float before each press; the check reads it back as a
    // string.
    attributes.SetAttribute<float>("PAN_SPEED", std::stof(c.start), "Config");
    Press("OptionsUI", c.button);
    EXPECT_EQ(attributes.GetAttribute<std::string>("PAN_SPEED", "Config"), c.speed);
    EXPECT_EQ(ElementOf("OptionsUI", "BtnSenBar").GetImageName(), c.bar);
    EXPECT_EQ(SavedFile()["Config"]["PAN_SPEED"], c.speed);
  }
}

// Volumes far out of range in the attribute file: the read bounds them, so the bars show their
// ends (an unbounded 3e38 made the bar's number overflow and the bar was not drawn).
TEST_F(Menus, VolumesOutOfRangeInTheFileShowTheBarsEnds) {
  struct Case {
    const char* area;
    const char* key;
    const char* text;
    const char* bar;
  };
  // Set in the config before Start, so the bound is applied when the values are read.
  const Case cases[] = {{"SFXVolumeArea", "SFX_VOLUME", "3e38", "Volume_010"},
                        {"BGMVolumeArea", "BGM_VOLUME", "-3e38", "Volume_000"}};
  for (const Case& c : cases) SetConfig(c.key, c.text);
  CollectLines();
  StartOnTheMenu();
  Press("MenuUI", "BtnOptions");
  const std::string printed = CollectedLines();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    UI_Elem& area = ElementOf("OptionsUI", c.area);
    EXPECT_EQ(UIOf("OptionsUI").ElementFromHandle(area.FindChild("BtnVolumeBar"))->GetImageName(), c.bar);
    // The read prints the setting with its text as written in the file.
    EXPECT_NE(printed.find(std::string("setting ") + c.key + " is \"" + c.text + "\""), std::string::npos) << printed;
  }
  // The bounded volumes: 3e38 becomes 1 and -3e38 becomes 0.
  EXPECT_FLOAT_EQ(Audio().effectVolume, 1.0f);
  EXPECT_FLOAT_EQ(Audio().musicVolume, 0.0f);
}

TEST_F(Menus, AutoSaveTurnedOffIsStillWrittenOnce) {
  StartOnTheMenu();
  Press("MenuUI", "BtnOptions");
  // The press that turns auto-save off is itself written, so the file holds false.
  Press("OptionsUI", "BtnAutoSave");
  EXPECT_EQ(SavedFile()["Config"]["AUTO_SAVE"], "false");
  // The off state shows the plain Btn_AutoSave image.
  EXPECT_EQ(ElementOf("OptionsUI", "BtnAutoSave").GetImageName(), "Btn_AutoSave");
  // Now a volume change stays in memory.
  const std::string before = ReadWholeFile(UserFile());
  // With auto-save off, this change leaves the file's bytes as they were.
  Press(*UIOf("OptionsUI").ElementFromHandle(ElementOf("OptionsUI", "BGMVolumeArea").FindChild("BtnVolDown")));
  EXPECT_EQ(ReadWholeFile(UserFile()), before);
}

TEST_F(Menus, HintsNameTheHoveredButton) {
  // One row per hovered control: its area, or an empty string when it sits directly on the panel,
  // the effects mute state, the hint text and whether the bubble shows.
  struct HintCase { const char* area; const char* button; bool muted; const char* text; bool bubble; };
  const HintCase cases[] = {
      {"", "BtnAutoSave", false, "Do you want to save \nyour progress?", true},
      {"", "BtnSenUp", false, "Increases the speed \nof your camera!", true},
      {"BGMVolumeArea", "BtnVolDown", false, "Makes the background \nmusic softer...", true},
      {"SFXVolumeArea", "BtnVolUp", false, "Makes the sound \neffects louder!", true},
      {"SFXVolumeArea", "BtnMute", true, "Unmutes all \nsound effects!", true},
      {"BGMVolumeArea", "BtnMute", false, "Mutes all \nbackground music!", true},
      {"", "BtnBack", false, "", false},
  };
  StartOnTheMenu();
  Press("MenuUI", "BtnOptions");
  UI_C& options = UIOf("OptionsUI");
  // The bubble's Text child, whose text each enter sets and each exit clears.
  UI_Elem& text = *options.ElementFromHandle(ElementOf("OptionsUI", "SparkyBubble").FindChild("Text"));
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.button);
    // The mute hint depends on the channel's state, so the effects' mute is set before each enter.
    Audio().effectsMuted = c.muted;
    // An empty area means the button is looked up on the panel itself, any other value means
    // inside that area.
    UI_Elem* element = c.area[0] == '\0' ? &ElementOf("OptionsUI", c.button)
                                         : options.ElementFromHandle(ElementOf("OptionsUI", c.area).FindChild(c.button));
    element->FireEvent(ComponentManagers::UI_EVENT_ENTER, {});
    EXPECT_EQ(text.GetText(), c.text);
    EXPECT_EQ(ElementOf("OptionsUI", "SparkyBubble").visible, c.bubble);
    element->FireEvent(ComponentManagers::UI_EVENT_EXIT, {});
    EXPECT_EQ(text.GetText(), "");
    EXPECT_FALSE(ElementOf("OptionsUI", "SparkyBubble").visible);
  }
  bool unchanged = false;
  // A mute button in an area the panel does not know gives no text, and unchanged comes back true.
  EXPECT_EQ(SettingsHintText("BtnMute", "SomewhereElse", unchanged), "");
  EXPECT_TRUE(unchanged);
}

TEST_F(Menus, DefaultsConfirmedRestoreEveryChannelAlsoAMutedOne) {
  // The effects start muted from the config, so the restore must unmute the music but keep the
  // effects' default mute.
  SetConfig("SFX_MUTED", "true");
  StartOnTheMenu();
  ComponentManagers::AudioManager& audio = Audio();
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  Press("MenuUI", "BtnOptions");
  audio.ToggleBgmMute();
  // Both changes are made away from their defaults before the restore.
  attributes.SetAttribute<float>("PAN_SPEED", 1.5f, "Config");
  Press("OptionsUI", "BtnDefault");
  ASSERT_TRUE(UIOf("ConfirmationUI").IsLayerVisible());
  // The confirmation's kind is 1 for restoring defaults; 4 for clearing progress and 0 for
  // quitting appear below.
  EXPECT_EQ(Stage_MainMenu::ConfirmationKind(), 1);
  EXPECT_EQ(ElementOf("ConfirmationUI", "Background").GetImageName(), "Confirmation_Background_Default");
  Press("ConfirmationUI", "BtnYes");
  EXPECT_FALSE(UIOf("ConfirmationUI").IsLayerVisible());
  EXPECT_FALSE(audio.musicMuted);
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.5f);
  // The default mute of the effects holds: live 0, the default volume parked.
  EXPECT_TRUE(audio.effectsMuted);
  EXPECT_FLOAT_EQ(audio.effectVolume, 0.0f);
  EXPECT_FLOAT_EQ(audio.parkedEffectVolume, 0.8f);
  // The pan speed default reads back as the text "1.0".
  EXPECT_EQ(attributes.GetAttribute<std::string>("PAN_SPEED", "Config"), "1.0");
  EXPECT_EQ(SavedFile()["Config"]["SFX_VOLUME"], "0.8");
}

TEST_F(Menus, ClearingTheProgressAsksFirstAndEmptiesLevels) {
  // Starts with one saved result, so clearing has something to remove.
  StartOnTheMenu({{"Levels", {{"Tutorial_01_SCORE", "1500"}, {"Tutorial_01_TIME", "80"}}}});
  ASSERT_EQ(SavedScoreOf("Tutorial_01"), 1500);
  Press("MenuUI", "BtnOptions");
  Press("OptionsUI", "BtnReset");
  EXPECT_EQ(Stage_MainMenu::ConfirmationKind(), 4);
  // No leaves the saved result and returns to the options panel.
  Press("ConfirmationUI", "BtnNo");
  EXPECT_EQ(SavedScoreOf("Tutorial_01"), 1500);
  EXPECT_TRUE(UIOf("OptionsUI").IsLayerVisible()) << "No goes back to the options";
  Press("OptionsUI", "BtnReset");
  Press("ConfirmationUI", "BtnYes");
  EXPECT_EQ(SavedScoreOf("Tutorial_01"), 0);
  // Yes removes the whole Levels table from the file, not just its values.
  EXPECT_EQ(SavedFile().count("Levels"), 0u);
}

TEST_F(Menus, NoIsTheQuestionsDefaultEnterAndSpaceGiveIt) {
  StartOnTheMenu({{"Levels", {{"Tutorial_01_SCORE", "1500"}, {"Tutorial_01_TIME", "80"}}}});
  Press("MenuUI", "BtnOptions");
  // Each key is pressed down, given one frame, and released, then the question's transition is
  // settled.
  for (int key : {VK_RETURN, VK_SPACE}) {
    SCOPED_TRACE(key);
    Press("OptionsUI", "BtnReset");
    ASSERT_TRUE(UIOf("ConfirmationUI").IsLayerVisible());
    // No is drawn in its hover image when the question opens, which marks it as the choice the
    // keys give.
    EXPECT_EQ(ElementOf("ConfirmationUI", "BtnNo").GetImageName(), "Btn_No_Hover") << "No shows lit";
    KeyMessage(key, true);
    Frame();
    KeyMessage(key, false);
    Settle();
    EXPECT_EQ(SavedScoreOf("Tutorial_01"), 1500);
    EXPECT_FALSE(UIOf("ConfirmationUI").IsLayerVisible());
    EXPECT_TRUE(UIOf("OptionsUI").IsLayerVisible()) << "No goes back to the options";
  }
  // Quitting too: the game goes on.
  Press("OptionsUI", "BtnBack");
  Press("MenuUI", "BtnQuit");
  // The same keys on the quit question answer No as well, so the next state is not quit.
  KeyMessage(VK_RETURN, true);
  Frame();
  KeyMessage(VK_RETURN, false);
  Frame();
  EXPECT_NE(GameStateMachine::Instance().next, GAME_STATE_QUIT);
}

// The main menu.

TEST_F(Menus, PanelsOpenAndCloseThroughTheirTransitions) {
  StartOnTheMenu();
  struct PanelCase { const char* button; const char* panel; };
  // One row per main-menu button and the panel it opens; Back on each panel must return to the
  // menu.
  const PanelCase cases[] = {{"BtnOptions", "OptionsUI"}, {"BtnCredits", "CreditsUI"}, {"BtnHowTo", "HowToPlayUI"}};
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.panel);
    Press("MenuUI", c.button);
    EXPECT_TRUE(UIOf(c.panel).IsLayerVisible());
    EXPECT_FALSE(UIOf("MenuUI").IsLayerVisible());
    Press(c.panel, "BtnBack");
    EXPECT_FALSE(UIOf(c.panel).IsLayerVisible());
    EXPECT_TRUE(UIOf("MenuUI").IsLayerVisible());
  }
  // Escape from the credits.
  Press("MenuUI", "BtnCredits");
  // Escape on the credits starts the credits' transition back to the menu, seen while it plays.
  KeyMessage(VK_ESCAPE, true);
  Frame();
  EXPECT_EQ(CutsceneManager::Instance().GetPlayingCutsceneName(), "MainMenuCreditsToMenuTransition");
  Settle();
  EXPECT_TRUE(UIOf("MenuUI").IsLayerVisible());
}

TEST_F(Menus, APressDuringATransitionDoesNothing) {
  StartOnTheMenu();
  // The options transition is still playing after this press, and the check below relies on that.
  ElementOf("MenuUI", "BtnOptions").FireEvent(ComponentManagers::UI_EVENT_PRESS, {});
  ASSERT_TRUE(CutsceneManager::Instance().IsAnyCutscenePlaying());
  // Fired as the element would, past the cutscene gate.
  ElementOf("MenuUI", "BtnQuit").ignoreCutscene = true;
  // The quit press reaches its handler during the transition, and the menu ignores it: no question
  // opens and the options panel still comes in.
  ElementOf("MenuUI", "BtnQuit").FireEvent(ComponentManagers::UI_EVENT_PRESS, {});
  Settle();
  EXPECT_FALSE(UIOf("ConfirmationUI").IsLayerVisible());
  EXPECT_TRUE(UIOf("OptionsUI").IsLayerVisible());
}

TEST_F(Menus, QuitAsksAndNoGoesBackYesEndsTheGame) {
  StartOnTheMenu();
  auto& states = GameStateMachine::Instance();
  Press("MenuUI", "BtnQuit");
  // The quit question shows its own background image.
  EXPECT_EQ(Stage_MainMenu::ConfirmationKind(), 0);
  EXPECT_EQ(ElementOf("ConfirmationUI", "Background").GetImageName(), "Confirmation_Background_Quit");
  Press("ConfirmationUI", "BtnNo");
  EXPECT_FALSE(UIOf("ConfirmationUI").IsLayerVisible());
  EXPECT_TRUE(UIOf("MenuUI").IsLayerVisible());
  EXPECT_EQ(states.next, GAME_STATE_GAME);
  Press("MenuUI", "BtnQuit");
  // Fired straight on the element, with no settling, so the next state can be read before any
  // frame.
  ElementOf("ConfirmationUI", "BtnYes").FireEvent(ComponentManagers::UI_EVENT_PRESS, {});
  EXPECT_EQ(states.next, GAME_STATE_QUIT);
  // Put back so that the fixture's teardown runs in the game state.
  states.next = GAME_STATE_GAME;
}

TEST_F(Menus, HowToPagesWrapAndNoPageShowsNothing) {
  StartOnTheMenu();
  const HowToPages& pages = Stage_MainMenu::Pages();
  // The pages come from the image names and are ordered by their numbers, so Tutorial10 comes
  // after Tutorial2.
  ASSERT_EQ(pages.images, (std::vector<std::string>{"Tutorial1", "Tutorial2", "Tutorial10"}));
  Press("MenuUI", "BtnHowTo");
  EXPECT_EQ(ElementOf("HowToPages", "Content").GetImageName(), "Tutorial1");
  // Going back from the first page wraps to the last, and forward from the last wraps to the
  // first.
  Press("HowToPlayUI", "BtnPrev");
  EXPECT_EQ(ElementOf("HowToPages", "Content").GetImageName(), "Tutorial10");
  Press("HowToPlayUI", "BtnNext");
  EXPECT_EQ(ElementOf("HowToPages", "Content").GetImageName(), "Tutorial1");
  // The right arrow key moves one page forward, as BtnNext does.
  KeyMessage(VK_RIGHT, true);
  Frame();
  EXPECT_EQ(ElementOf("HowToPages", "Content").GetImageName(), "Tutorial2");

  // A page set with no images: either step leaves the index at 0 and shows nothing.
  HowToPages none;
  ShowNextHowToPage(none, &UIOf("HowToPages"));
  ShowPreviousHowToPage(none, &UIOf("HowToPages"));
  EXPECT_EQ(none.index, 0);
  // The order compares the numbers at the end of the names: 2 comes before 10.
  EXPECT_TRUE(HowToPageOrder("Tutorial2", "Tutorial10"));
  EXPECT_FALSE(HowToPageOrder("Tutorial10", "Tutorial2"));
}

TEST_F(Menus, ArrowKeysTurnOnKeyboardModeAndARealMouseMoveEndsIt) {
  StartOnTheMenu();
  UI_C& menu = UIOf("MenuUI");
  CollectLines();
  // The first down press turns keyboard mode on; the second moves the focus and prints the focused
  // button's name, BtnStart.
  KeyMessage(VK_DOWN, true);
  Frame();
  KeyMessage(VK_DOWN, false);
  Frame();
  EXPECT_TRUE(menu.keyboardMode);
  KeyMessage(VK_DOWN, true);
  Frame();
  const std::string out = CollectedLines();
  EXPECT_NE(out.find("KEYBOARD MODE GO!"), std::string::npos);
  EXPECT_NE(out.find("BtnStart\n"), std::string::npos) << out;
  // A move of 0.01 counts as a jitter; one of 0.5 counts as a real move and ends keyboard mode.
  Message(WM_MOUSEMOVE, 0.01f, 0.01f);
  Frame();
  EXPECT_TRUE(menu.keyboardMode) << "a jitter keeps it";
  Message(WM_MOUSEMOVE, 0.5f, 0.5f);
  Frame();
  EXPECT_FALSE(menu.keyboardMode);
}

TEST_F(Menus, TheMenuStagesPlayTheMenuMusic) {
  // The shipped menu track is copied into the tree so the mixer library has real audio to load.
  Write("Music/MenuBGM.wav", ReadWholeFile((fs::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources/Music/MenuBGM.wav").string()));
  StartOnTheMenu();
  // A new library for this test alone, put in place again at the end so no track outlives it.
  Audio().UseLibrary(std::make_unique<Platform::MixerSoundLibrary>());
  const std::string menu = ResourceFileFullPath(EngineManagers::ResourceManager::Instance().FindFile("MenuBGM", "wav", "Music"));
  Audio().AddMusic(menu);
  Frame();
  Audio().Update();
  EXPECT_TRUE(Audio().IsMusicPlaying(menu)) << "the main menu starts it";
  // Clearing the preloaded music and adding the track again stops it, so the stage select must
  // start it again.
  Audio().preloadedMusic.clear();
  Audio().AddMusic(menu);
  Audio().Update();
  ASSERT_FALSE(Audio().IsMusicPlaying(menu));
  GoToStageSelect();
  Audio().Update();
  EXPECT_TRUE(Audio().IsMusicPlaying(menu)) << "so does the stage select";
  Audio().preloadedMusic.clear();
  Audio().UseLibrary(std::make_unique<Platform::MixerSoundLibrary>());
}

// A menu track that holds no audio (an Ogg file's header pages) is refused at its load in one
// line that says so, and the menu, which keeps asking for its track, does not have it loaded again.
TEST_F(Menus, AMenuTrackWithNoAudioIsReportedOnceAndNotLoadedAgain) {
  const fs::path refused = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources/Sounds/Refused.ogg";
  // Only the header pages of a shipped Ogg file are written, so the file holds no audio.
  Write("Music/MenuBGM.wav", OggHeaderPages(ReadWholeFile(refused.string())));
  StartOnTheMenu();
  // Only this track: the real library would report any other the manager still holds.
  Audio().preloadedMusic.clear();
  Audio().UseLibrary(std::make_unique<Platform::MixerSoundLibrary>());
  const std::string menu =
      ResourceFileFullPath(EngineManagers::ResourceManager::Instance().FindFile("MenuBGM", "wav", "Music"));
  Audio().AddMusic(menu);
  CollectLines();
  // Each step of the test is one frame followed by one audio update, the order in which a track
  // gets loaded.
  const auto frame = [&] {
    Frame();
    Audio().Update();
  };
  frame();
  // Frames are run while the track is decoding, until the helper reports the decoding has ended.
  EXPECT_TRUE(PresentationTest::FramesWhileMusicDecodes(Audio(), frame));
  // Thirty frames more, during which the menu keeps asking for its track.
  for (int i = 0; i < 30; ++i) frame();
  const std::string out = CollectedLines();
  // One newline in all: the refusal is printed once, not once per frame.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find(menu + " cannot be played (it holds no audio)"), std::string::npos) << out;
  EXPECT_FALSE(Audio().IsMusicPlaying(menu));
  Audio().preloadedMusic.clear();
  Audio().UseLibrary(std::make_unique<Platform::MixerSoundLibrary>());
}

// The stage select.

TEST_F(Menus, OnTheFirstRunOnlyTheFirstLevelIsOpen) {
  StartOnTheMenu();
  GoToStageSelect();
  // Only page 0 is open and shown; with no other page open, neither arrow nor the mission item
  // shows.
  EXPECT_EQ(Stage_StageSelect::HighestOpenPage(), 0);
  EXPECT_EQ(Stage_StageSelect::CurrentPage(), 0);
  EXPECT_TRUE(UIOf("StageSelectMission1UI").IsLayerVisible());
  EXPECT_FALSE(UIOf("StageSelectMission2UI").IsLayerVisible());
  EXPECT_FALSE(ElementOf("StageSelectUI", "BtnNext").visible);
  EXPECT_FALSE(ElementOf("StageSelectUI", "BtnPrev").visible);
  EXPECT_FALSE(ElementOf("StageSelectUI", "Passport").visible);
  UI_Elem& first = ElementOf("StageSelectMission1UI", "Tutorial_01");
  UI_Elem& last = ElementOf("StageSelectMission1UI", "Tutorial_10");
  // The first level is open and takes presses; the last, Tutorial_10, is locked and does not.
  EXPECT_EQ(first.GetImageName(), "Btn_StageSel_UnPlayed_NextStage");
  EXPECT_TRUE(first.receivesEvents);
  EXPECT_EQ(last.GetImageName(), "Btn_StageSel_UnPlayedFinal");
  EXPECT_FALSE(last.receivesEvents);
  // Hovering an unplayed level shows its panel with dashes for the best time and score and the
  // stage's number.
  first.FireEvent(ComponentManagers::UI_EVENT_ENTER, {});
  UI_C& page = UIOf("StageSelectMission1UI");
  UI_Elem& panel = *page.ElementFromHandle(first.FindChild("HoverPanel"));
  EXPECT_TRUE(panel.visible);
  EXPECT_EQ(panel.GetImageName(), "StageSelect_Popup_Unplayed");
  EXPECT_EQ(page.ElementFromHandle(first.FindChild("TopTime"))->GetText(), "Best Time : --:--");
  EXPECT_EQ(page.ElementFromHandle(first.FindChild("TopScore"))->GetText(), "Best Score: -----");
  EXPECT_EQ(page.ElementFromHandle(first.FindChild("Title"))->GetText(), "Stage 1");
  // Its start button loads the level.
  Press(*page.ElementFromHandle(first.FindChild("StartBtn")));
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_EQ(levels.GetCurrentLevelName(), "Tutorial_01");
}

TEST_F(Menus, PlayedLevelsShowTheirBestTimeScoreAndGrade) {
  struct BestCase { const char* seconds; const char* score; const char* time; const char* grade; };
  // Seconds are shown as minutes and two-digit seconds: 65 is 1:05, 600 is 10:00, and -4 is shown
  // as 0:00. 4000 and 5000 give the grades B and A, 100 gives C.
  const BestCase cases[] = {{"65", "4000", "Best Time : 1:05", "Scoring_B"},
                            {"600", "5000", "Best Time : 10:00", "Scoring_A"},
                            {"-4", "100", "Best Time : 0:00", "Scoring_C"}};
  for (const BestCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Each row starts the game afresh with its own saved result, torn down at the end of the row.
    StartOnTheMenu({{"Levels", {{"Tutorial_01_SCORE", c.score}, {"Tutorial_01_TIME", c.seconds}}}});
    GoToStageSelect();
    UI_C& page = UIOf("StageSelectMission1UI");
    UI_Elem& button = ElementOf("StageSelectMission1UI", "Tutorial_01");
    EXPECT_EQ(button.GetImageName(), "Btn_StageSel_Played");
    EXPECT_EQ(page.ElementFromHandle(button.FindChild("TopTime"))->GetText(), c.time);
    EXPECT_EQ(page.ElementFromHandle(button.FindChild("TopScore"))->GetText(), std::string("Best Score: ") + c.score);
    EXPECT_EQ(page.ElementFromHandle(button.FindChild("ScoreMark"))->GetImageName(), c.grade);
    EXPECT_EQ(page.ElementFromHandle(button.FindChild("LevelMark"))->GetImageName(), c.grade);
    // Once Tutorial_01 has a result, Tutorial_10 shows as the next stage to play.
    EXPECT_EQ(ElementOf("StageSelectMission1UI", "Tutorial_10").GetImageName(), "Btn_StageSel_UnPlayed_NextStage");
    TearDown();
    started = false;
  }
}

TEST_F(Menus, AWonMissionOpensTheNextPageAndItsItem) {
  // A result for Tutorial_10, the last level of the first mission, opens page 1.
  StartOnTheMenu({{"Levels", {{"Tutorial_10_SCORE", "4000"}, {"Tutorial_10_TIME", "70"}}}});
  GoToStageSelect();
  EXPECT_EQ(Stage_StageSelect::HighestOpenPage(), 1);
  EXPECT_TRUE(ElementOf("StageSelectUI", "Passport").visible);
  // Only the first mission's item shows; the second's stays hidden until its page is won.
  EXPECT_FALSE(ElementOf("StageSelectUI", "Photoshop").visible);
  EXPECT_TRUE(ElementOf("StageSelectUI", "BtnNext").visible);
  // On the highest open page, BtnNext hides and BtnPrev shows.
  Press("StageSelectUI", "BtnNext");
  EXPECT_EQ(Stage_StageSelect::CurrentPage(), 1);
  EXPECT_TRUE(UIOf("StageSelectMission2UI").IsLayerVisible());
  EXPECT_FALSE(UIOf("StageSelectMission1UI").IsLayerVisible());
  EXPECT_FALSE(ElementOf("StageSelectUI", "BtnNext").visible);
  EXPECT_TRUE(ElementOf("StageSelectUI", "BtnPrev").visible);
  Press("StageSelectUI", "BtnPrev");
  EXPECT_EQ(Stage_StageSelect::CurrentPage(), 0);
}

TEST_F(Menus, CheatModeOpensEverything) {
  SetConfig("CHEAT_MODE", "true");
  StartOnTheMenu();
  GoToStageSelect();
  // Cheat mode opens every page up to 3, and shows every level with a top time of 99999 s, 1666
  // min 39 s, and a score of 99999.
  EXPECT_EQ(Stage_StageSelect::HighestOpenPage(), 3);
  UI_C& page = UIOf("StageSelectMission1UI");
  UI_Elem& button = ElementOf("StageSelectMission1UI", "Tutorial_10");
  EXPECT_EQ(page.ElementFromHandle(button.FindChild("TopTime"))->GetText(), "Best Time : 1666:39");
  EXPECT_EQ(page.ElementFromHandle(button.FindChild("TopScore"))->GetText(), "Best Score: 99999");
  for (const char* item : {"Passport", "Photoshop", "Money"}) EXPECT_TRUE(ElementOf("StageSelectUI", item).visible) << item;
}

TEST_F(Menus, AChildOfLevelsThatIsNoLevelButtonIsSkipped) {
  std::string layout = ReadWholeFile((tree.path / "UI" / "StageSelectMission1UI.xml").string());
  const std::string levelsTag = "<Levels ";
  // The decoration is inserted just after the closing bracket of the Levels opening tag, so it
  // becomes the first child of Levels.
  const std::size_t at = layout.find('>', layout.find(levelsTag)) + 1;
  layout.insert(at, "\n    <Decoration Position=\"(0,0.3)\" Scale=\"(0.1,0.1)\" ShowTex=\"false\" Visible=\"true\"/>");
  Write("UI/StageSelectMission1UI.xml", layout);
  StartOnTheMenu();
  CollectLines();
  GoToStageSelect();
  const std::string out = CollectedLines();
  // The element is kept, with no children, and a printed line says it is skipped.
  EXPECT_NE(out.find("Decoration in Levels names no level; skipped"), std::string::npos) << out;
  UI_C& page = UIOf("StageSelectMission1UI");
  UI_Elem& decoration = ElementOf("StageSelectMission1UI", "Decoration");
  EXPECT_TRUE(decoration.children.empty());
  UI_Elem& first = ElementOf("StageSelectMission1UI", "Tutorial_01");
  // The buttons after it are still set up, and the first still shows Stage 1.
  EXPECT_EQ(page.ElementFromHandle(first.FindChild("Title"))->GetText(), "Stage 1");
  EXPECT_EQ(first.GetImageName(), "Btn_StageSel_UnPlayed_NextStage");
  first.FireEvent(ComponentManagers::UI_EVENT_ENTER, {});
  EXPECT_TRUE(page.ElementFromHandle(first.FindChild("HoverPanel"))->visible);
}

TEST_F(Menus, EachLevelButtonShowsTheNumberOfItsLevel) {
  // A level whose name ends in no number gets no number, and its panel counts the buttons.
  WriteLevel("Tutorial_Extra", ScoredLevel("Tutorial_Extra"));
  std::string layout = ReadWholeFile((tree.path / "UI" / "StageSelectMission1UI.xml").string());
  // Inserted before the closing Levels tag, so it comes after the ten tutorial buttons in the
  // layout.
  layout.insert(layout.find("</Levels>"),
                "<Tutorial_Extra Position=\"(0,-0.6)\" Scale=\"(0.15,0.26667)\" ShowTex=\"true\" Visible=\"true\"/>\n");
  Write("UI/StageSelectMission1UI.xml", layout);
  StartOnTheMenu();
  GoToStageSelect();
  struct NumberCase {
    const char* page;
    const char* level;
    const char* number;
    const char* title;
  };
  // The number is taken from the end of the level's name; the title falls back to the button's
  // place on its page, 3 for Tutorial_Extra.
  const NumberCase cases[] = {{"StageSelectMission1UI", "Tutorial_01", "1", "Stage 1"},
                              {"StageSelectMission1UI", "Tutorial_10", "10", "Stage 10"},
                              {"StageSelectMission2UI", "Prison_09", "9", "Stage 9"},
                              {"StageSelectMission3UI", "Mansion_01", "1", "Stage 1"},
                              {"StageSelectMission1UI", "Tutorial_Extra", "", "Stage 3"}};
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.level);
    UI_C& page = UIOf(c.page);
    UI_Elem& button = ElementOf(c.page, c.level);
    const UI_Elem* number = page.ElementFromHandle(button.FindChild("LevelNumber"));
    // An empty number in a row means the button has no LevelNumber child at all.
    if (*c.number == '\0') {
      EXPECT_EQ(number, nullptr);
    } else {
      ASSERT_NE(number, nullptr);
      EXPECT_EQ(number->GetText(), c.number);
      EXPECT_TRUE(number->visible);
      EXPECT_FALSE(number->receivesEvents) << "a press on the number is a press on the button";
    }
    EXPECT_EQ(page.ElementFromHandle(button.FindChild("Title"))->GetText(), c.title);
  }
}

// The stage select is on screen and its Back button drawn while the mission page still comes in
// through its transition: a click on Back then leaves, as it does once the page is in.
TEST_F(Menus, TheBackButtonLeavesTheStageSelectWhileItsMissionPageComesIn) {
  StartOnTheMenu();
  ASSERT_TRUE(levels.GoToStage("Stage_StageSelect"));
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  CutsceneManager& cutscenes = CutsceneManager::Instance();
  // Frames of 0.01 s until the page's transition cutscene, by its name as written, is playing.
  for (int i = 0; i < 10 && cutscenes.GetPlayingCutsceneName() != "StageSelectTransistions1"; ++i) Frame(0.01);
  ASSERT_EQ(cutscenes.GetPlayingCutsceneName(), "StageSelectTransistions1");
  // Through the window at the button's centre, as a player's click comes.
  const UI_Elem& back = ElementOf("StageSelectUI", "BtnBack");
  // The press is sent as a window message at the button's world position, so it goes through the
  // same hit test as a click.
  Message(WM_LBUTTONDOWN, back.worldPosition.x, back.worldPosition.y);
  // The press alone starts the fade-out back to the main menu and stops the page's transition with
  // the stage.
  EXPECT_EQ(levels.GetPendingLevelName(), "Stage_MainMenu");
  EXPECT_EQ(Current().GetState(), LEVEL_FADING_OUT);
  EXPECT_FALSE(cutscenes.IsAnyCutscenePlaying()) << "the page's transition ends with the stage";
  Frame(0.01);
  // The release comes a frame later, after the stage select has begun to leave.
  Message(WM_LBUTTONUP, back.worldPosition.x, back.worldPosition.y);
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  EXPECT_EQ(levels.GetCurrentLevelName(), "Stage_MainMenu");
}

}  // namespace game_test

namespace game_test {

// A folder the game may not write into: read-only, and, for a test run as root (who writes
// anywhere), an effective user that is not root for as long as it lasts.
class ReadOnlyFolder {
 public:
  // Read and execute for all, no write; as root, the effective user becomes NOBODY, because root
  // writes whatever the permission bits say.
  explicit ReadOnlyFolder(const fs::path& folder) : path(folder) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // dropped records whether the switch worked, so only a switch that happened is undone.
    if (geteuid() == 0) dropped = seteuid(NOBODY) == 0;
  }
  // The effective user goes back to root before the permissions are restored, since a folder owned
  // by root cannot have its mode changed by another user.
  ~ReadOnlyFolder() {
    if (dropped) {
      EXPECT_EQ(seteuid(0), 0);
    }
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  }
  // Not copyable, so the user and permissions are put back exactly once.
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  // A fixed user id that is not root, used only while the folder is read-only.
  static constexpr uid_t NOBODY = 65534;
  fs::path path;
  bool dropped = false;
};

TEST_F(Menus, AFailedWriteKeepsTheOldFileWholeAndSaysSo) {
  StartOnTheMenu({{"Levels", {{"Tutorial_01_SCORE", "1500"}, {"Tutorial_01_TIME", "80"}}}});
  Press("MenuUI", "BtnOptions");
  const std::string before = ReadWholeFile(UserFile());
  // The default music volume of 0.5 is in the file before the failed write.
  ASSERT_NE(before.find("<BGM_VOLUME>0.5</BGM_VOLUME>"), std::string::npos) << before;
  UI_Elem& louder =
      *UIOf("OptionsUI").ElementFromHandle(ElementOf("OptionsUI", "BGMVolumeArea").FindChild("BtnVolUp"));
  std::string out;
  {
    // The folder is read-only only inside this block, so the next press can write.
    ReadOnlyFolder readOnly(fs::path(UserFile()).parent_path());
    CollectLines();
    Press(louder);
    out = CollectedLines();
  }
  // One step up from 0.5 makes 0.6 in memory even though the file could not be written.
  EXPECT_FLOAT_EQ(Audio().musicVolume, 0.6f) << "the change itself holds";
  EXPECT_EQ(ReadWholeFile(UserFile()), before);
  // The whole printed output is the one error line, with the file's path and the system's reason.
  EXPECT_EQ(out, "ERROR: cannot write " + UserFile() + ": Permission denied; the old file is kept\n");
  // The folder holds only the user file, so the save left no temporary file.
  const auto left = std::distance(fs::directory_iterator(fs::path(UserFile()).parent_path()), fs::directory_iterator());
  EXPECT_EQ(left, 1) << "no temporary file is left behind";
  // Writable again, the next change saves both.
  Press(louder);
  // The next step, 0.7, is written along with the saved score, which shows the file was rewritten
  // whole.
  EXPECT_NE(ReadWholeFile(UserFile()).find("<BGM_VOLUME>0.7</BGM_VOLUME>"), std::string::npos);
  EXPECT_NE(ReadWholeFile(UserFile()).find("<Tutorial_01_SCORE>1500</Tutorial_01_SCORE>"), std::string::npos);
}

}  // namespace game_test

namespace game_test {

TEST_F(Menus, TheSurvivorBonusCountsLivingCharactersOnly) {
  StartWithUserFile();
  struct Survivor { float health; };
  // Three members with health 1, 0.5 and 0: two are alive, and 2 x SURVIVOR_BONUS 100 = 200.
  const Survivor team[] = {{1.0f}, {0.5f}, {0.0f}};
  for (const Survivor& member : team) {
    // Each member is made in the current level with the components the survivor count reads.
    const EngineManagers::ObjectHandle handle = system.CreateObject(true, "Member", "Character", "");
    EngineManagers::GameObject& object = *system.GetObject(handle);
    object.AddComponent<ComponentManagers::Character_C>();
    object.AddComponent<ComponentManagers::Unit_C>();
    object.GetComponent<ComponentManagers::Unit_C>()->_health = member.health;
  }
  EXPECT_EQ(Current().GetScore(3), 200) << "two alive; exactly 0 health does not count";
}

TEST_F(Menus, AMissingPanelIsPrintedAndLeftOutAndNoDoubleClickListIsUsed) {
  // A main menu file with only MenuUI, so the panels it looks for are not found.
  WriteLevel("Stage_MainMenu", R"({ "Level" : { "LevelName" : "Stage_MainMenu" },
                                    "MenuUI" : { "ObjectType" : "MenuUI", "ObjectName" : "MenuUI" } })");
  CollectLines();
  StartOnTheMenu();
  const std::string out = CollectedLines();
  // The level still starts, and each missing panel is printed and left out.
  EXPECT_NE(out.find("Stage 0 started!"), std::string::npos) << out;
  EXPECT_NE(out.find("Main menu: no interface object OptionsUI; left out"), std::string::npos) << out;
  EXPECT_NE(out.find("Main menu: no interface object ConfirmationUI; left out"), std::string::npos) << out;
  // Its buttons do what they can: nothing without their panels.
  Press("MenuUI", "BtnOptions");
  Press("MenuUI", "BtnQuit");
  EXPECT_TRUE(UIOf("MenuUI").IsLayerVisible());
  EXPECT_EQ(GameStateMachine::Instance().next, GAME_STATE_GAME);
  // A second press within 0.2 s fires list 5, where only the layout's own script runner sits:
  // the menus add nothing to it.
  for (const char* name : {"BtnStart", "BtnOptions", "BtnQuit"}) {
    // The press-again list holds one callback and the press list is not empty, so the menus put
    // their handlers only on the press.
    EXPECT_EQ(ElementOf("MenuUI", name).callbacks[ComponentManagers::UI_EVENT_PRESS_AGAIN].size(), 1u) << name;
    EXPECT_FALSE(ElementOf("MenuUI", name).callbacks[ComponentManagers::UI_EVENT_PRESS].empty()) << name;
  }
}

}  // namespace game_test
