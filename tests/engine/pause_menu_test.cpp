// The pause menu and the hint card, played through the window system's events on a copy of the
// shipped tree on the fixed clock. The menu greys the play interface out and leaves it in view
// beside it, with the world: a press there with any button must leave the world still and the
// menu's own buttons answering. The hint card pauses the level too, and Escape puts it away as a
// press on it does. A volume or a mute set on the menu's settings page outlives a quit and a
// restart. Each test runs in a process of its own (one game a process).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "actors/unit.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/attribute_file.h"
#include "core/enum_types.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "game/cutscene_manager.h"
#include "game/level_state.h"
#include "game/level_system_manager.h"
#include "game/play_stage_state.h"
#include "presentation/audio_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_screen.h"
#include "tests/engine/restarted_game.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "tests/presentation/decoding_music.h"
#include "world/tile.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

// A namespace of its own: the program's files are compiled as one.
namespace pause_menu_test {

using ComponentManagers::UI_C;
using ComponentManagers::UI_Elem;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;
using engine_test::GameElement;
using engine_test::Named;
using engine_test::PixelInElement;
using engine_test::Play;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::SolutionPlayer;

// Frames the world is watched after a press behind the menu.
constexpr int FRAMES_WATCHED = 30;
// Frames at most for a transition of the menu's pages.
constexpr int FRAMES_TO_SETTLE = 120;

UI_C* Interface(RunningGame& game, const char* name) {
  GameObject* object = Named(game, name);
  return object == nullptr ? nullptr : object->GetComponent<UI_C>();
}

bool Shown(RunningGame& game, const char* name) {
  const UI_C* ui = Interface(game, name);
  return ui != nullptr && ui->IsLayerVisible();
}

// Whether the pixel lies on one of the pause menu's shown buttons: a press there is the menu's.
bool OnAPauseButton(RunningGame& game, int x, int y) {
  UI_C* pause = Interface(game, "PauseUI");
  const L_Math::Vector2D screen = engine_test::ScreenOfPixel(x, y);
  for (const EngineManagers::ComponentHandle handle : pause->elements) {
    const UI_Elem* element = pause->ElementFromHandle(handle);
    if (element == nullptr || handle == pause->GetRootElement() || !element->visible || !element->receivesEvents) continue;
    if (engine_test::ElementBox(*element).Contains(screen)) return true;
  }
  return false;
}

// Where every figure of the level (characters, guards, prisoners) stands, by object.
using Places = std::vector<std::pair<ObjectHandle, L_Math::Vector2D>>;

Places FigurePlaces() {
  Places places;
  for (const EnumValue& team : {TEAM_PLAYER, TEAM_ENEMY, TEAM_PRISONER}) {
    for (const ObjectHandle handle : ComponentManagers::UnitManager::Get().GetUnitsOfTeam(team)) {
      GameObject* object = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(handle);
      places.emplace_back(handle, object->GetComponent<ComponentManagers::Transform_C>()->_position);
    }
  }
  return places;
}

void ExpectStill(const Places& places) {
  for (const auto& [handle, at] : places) {
    GameObject* object = EngineManagers::ComponentSystemManager::Instance().GetLiveObject(handle);
    ASSERT_NE(object, nullptr) << "a figure went";
    const L_Math::Vector2D now = object->GetComponent<ComponentManagers::Transform_C>()->_position;
    ASSERT_TRUE(now.x == at.x && now.y == at.y)
        << object->name << " moved from " << at.x << "," << at.y << " to " << now.x << "," << now.y;
  }
}

void Settle(RunningGame& game) {
  for (int frame = 0; frame < FRAMES_TO_SETTLE && GameManagers::CutsceneManager::Instance().IsAnyCutscenePlaying(); ++frame) {
    game.Frame();
  }
}

// A left click on a shown element of an interface, and the frames its transition takes.
void Press(RunningGame& game, const char* ui, const char* name) {
  int x = 0;
  int y = 0;
  ASSERT_TRUE(PixelInElement(game, ui, name, 0.5f, 0.5f, x, y)) << name << " of " << ui << " shown";
  SolutionPlayer(game).ClickWith(x, y, SDL_BUTTON_LEFT);
  Settle(game);
}

// The pixel of a map cell's centre, in the view as it is.
bool CellPixel(RunningGame& game, int column, int row, int& x, int& y) {
  const L_Math::Vector2D centre = game.Current()->GetTilemap()->TileToWorld(column, row);
  return SolutionPlayer(game).WorldToPixel(centre.x, centre.y, x, y);
}

bool ObjectPixel(RunningGame& game, const char* name, int& x, int& y) {
  GameObject* object = Named(game, name);
  if (object == nullptr) return false;
  const L_Math::Vector2D at = object->GetComponent<ComponentManagers::Transform_C>()->_position;
  return SolutionPlayer(game).WorldToPixel(at.x, at.y, x, y);
}

// Something the pause menu leaves in view: a point of an element of the play interface (as a
// fraction of its box), a map cell or a level object.
struct BehindTheMenu {
  const char* name;
  const char* element;
  float across;
  float up;
  int column;
  int row;
  const char* object;
};

// Prison_01, Firey selected in the cell (so the pop-up and its Q, E and S show), the "?" of the
// level's hint and RESTART beside the menu. The hint's card is not among them: the menu puts it
// away. Behind the menu on the left lie the cell and the three characters.
const BehindTheMenu IN_VIEW[] = {
    {"the selected character's button", "FireyBtn", 0.5f, 0.5f, 0, 0, nullptr},
    {"another character's button", "SparkyBtn", 0.5f, 0.5f, 0, 0, nullptr},
    {"the character bar below the buttons", "MenuArea", 0.5f, 0.05f, 0, 0, nullptr},
    {"the pop-up's bar beside its buttons", "PopupArea", 0.97f, 0.05f, 0, 0, nullptr},
    {"the pop-up's picture", "PopupImage", 0.5f, 0.5f, 0, 0, nullptr},
    {"Q", "SkillImage", 0.5f, 0.5f, 0, 0, nullptr},
    {"E", "InteractImage", 0.5f, 0.5f, 0, 0, nullptr},
    {"S", "CancelImage", 0.5f, 0.5f, 0, 0, nullptr},
    {"RESTART", "RetryBtn", 0.5f, 0.5f, 0, 0, nullptr},
    {"the hint's \"?\"", "HintBtn", 0.5f, 0.5f, 0, 0, nullptr},
    {"the floor of the cell", nullptr, 0.0f, 0.0f, 5, 5, nullptr},
    {"a free cell", nullptr, 0.0f, 0.0f, 6, 4, nullptr},
    {"another character", nullptr, 0.0f, 0.0f, 0, 0, "Sparky"},
    {"the cell's door", nullptr, 0.0f, 0.0f, 0, 0, "CellDoor"},
};

// The pause menu's buttons that ask a question first, one a case in turn.
const struct {
  const char* button;
  GameManagers::Confirmation kind;
} QUESTIONS[] = {{"BtnRestart", GameManagers::Confirmation::Restart},
                 {"BtnReturnToStageSelect", GameManagers::Confirmation::StageSelect},
                 {"BtnReturnToTitle", GameManagers::Confirmation::Title}};

// Each case: Firey sent across the cell and his skill armed, then Escape. While the menu is up, a
// press behind it with one button: the level stays paused, every figure where it stood, the walk
// where it was, the skill armed. SETTINGS and HOW TO PLAY open their pages, a question opens and
// is answered no; still nothing has moved. RESUME: the walk goes on to its end, the skill still
// armed.
// Past the logo with a click, to the main menu.
void ToTheMainMenu(RunningGame& game) {
  SolutionPlayer(game).Frames(60);
  SolutionPlayer(game).Click(640, 360, false);
  SolutionPlayer(game).Frames(240);
}

// From the main menu, the level as the stage select starts it, played until it plays.
void GoToLevel(RunningGame& game, const std::string& level) {
  ASSERT_TRUE(GameManagers::LevelSystemManager::Instance().GoToStage(level));
  for (int frame = 0; frame < RunningGame::FRAMES_TO_PLAY; ++frame) {
    if (game.Current()->GetName() == level && game.Current()->GetState() == GameManagers::LEVEL_PLAYING) break;
    game.Frame();
  }
  ASSERT_EQ(game.Current()->GetName(), level);
  ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PLAYING);
}

// A level as a player comes to it: past the logo to the main menu, then the level.
void StartLevel(RunningGame& game, const std::string& level) {
  ToTheMainMenu(game);
  GoToLevel(game, level);
}

const struct {
  const char* name;
  int button;
} MOUSE_BUTTONS[] = {{"left", SDL_BUTTON_LEFT}, {"middle", SDL_BUTTON_MIDDLE}, {"right", SDL_BUTTON_RIGHT}};

TEST(PauseMenu, APressBehindThePauseMenuLeavesTheWorldStillAndTheMenuAnswering) {
  RunningGame& game = RunningGame::Get("", engine_test::PLAYED_FROM_THE_START);
  engine_test::ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  StartLevel(game, "Prison_01");
  if (::testing::Test::HasFatalFailure()) return;
  GameObject* firey = Named(game, "Firey");
  ASSERT_NE(firey, nullptr);
  auto* unit = firey->GetComponent<ComponentManagers::Unit_C>();
  auto* occupant = firey->GetComponent<ComponentManagers::TileOccupant_C>();
  const ComponentManagers::Tilemap_C& map = *game.Current()->GetTilemap();
  Play(game, "key 1\n");
  int round = 0;
  for (const BehindTheMenu& place : IN_VIEW) {
    for (const auto& button : MOUSE_BUTTONS) {
      SCOPED_TRACE(std::string(place.name) + ", " + button.name + " button");
      const int destination = round % 2 == 0 ? 6 : 2;
      const auto& question = QUESTIONS[round % std::size(QUESTIONS)];
      ++round;
      int x = 0;
      int y = 0;
      ASSERT_TRUE(CellPixel(game, destination, 4, x, y));
      Play(game, "key S\n");
      SolutionPlayer(game).ClickWith(x, y, SDL_BUTTON_RIGHT);
      Play(game, "key Q\nkey Escape\n");
      Settle(game);
      ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PAUSED);
      ASSERT_TRUE(Shown(game, "PauseUI"));
      const ComponentManagers::Tile* target = unit->finalAction.targetTile;
      ASSERT_EQ(target, map.grid->TileAt(destination, 4)) << "a walk under way";
      ASSERT_NE(occupant->GetTile(), target) << "a walk under way";
      ASSERT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::Skill);
      const Places places = FigurePlaces();

      if (place.element != nullptr) {
        ASSERT_TRUE(PixelInElement(game, "GameUI", place.element, place.across, place.up, x, y)) << "in view";
      } else if (place.object != nullptr) {
        ASSERT_TRUE(ObjectPixel(game, place.object, x, y)) << "in view";
      } else {
        ASSERT_TRUE(CellPixel(game, place.column, place.row, x, y)) << "in view";
      }
      ASSERT_FALSE(OnAPauseButton(game, x, y)) << "beside the menu's buttons";
      SolutionPlayer player(game);
      player.ClickWith(x, y, button.button);
      player.Frames(FRAMES_WATCHED);
      ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PAUSED);
      ExpectStill(places);
      if (::testing::Test::HasFatalFailure()) return;
      ASSERT_EQ(unit->finalAction.targetTile, target) << "the walk kept";
      ASSERT_EQ(game.Current()->selectedCharacter, firey->handle);
      ASSERT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::Skill) << "still armed";

      Press(game, "PauseUI", "BtnSettings");
      ASSERT_TRUE(Shown(game, "PauseOptionsUI")) << "SETTINGS";
      Press(game, "PauseOptionsUI", "BtnBack");
      ASSERT_FALSE(Shown(game, "PauseOptionsUI"));
      Press(game, "PauseUI", "BtnHowTo");
      ASSERT_TRUE(Shown(game, "HowToPages")) << "HOW TO PLAY";
      Press(game, "PauseHowToPlayUI", "BtnBack");
      ASSERT_FALSE(Shown(game, "HowToPages"));
      Press(game, "PauseUI", question.button);
      ASSERT_TRUE(Shown(game, "ConfirmationUI")) << question.button;
      ASSERT_EQ(GameManagers::PauseMenu().confirmation, question.kind);
      Press(game, "ConfirmationUI", "BtnNo");
      ASSERT_FALSE(Shown(game, "ConfirmationUI"));
      ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PAUSED);
      ExpectStill(places);
      if (::testing::Test::HasFatalFailure()) return;

      Press(game, "PauseUI", "BtnResume");
      ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PLAYING) << "RESUME";
      ASSERT_FALSE(Shown(game, "PauseUI"));
      for (int frame = 0; frame < engine_test::FRAMES_TO_WALK && occupant->GetTile() != target; ++frame) game.Frame();
      ASSERT_EQ(occupant->GetTile(), target) << "the walk went on; " << player.Describe();
      ASSERT_EQ(GameManagers::Commands().mode, GameManagers::CommandMode::Skill) << "still armed";
    }
  }
}

// The hint card and RESTART's question pause the level without the menu. While either is up, a
// press on the other's button ("?" or RESTART, beside it) with any button leaves the world still
// and the overlay up; a press on the card or on "?", and the question's NO, then resume the level.
TEST(PauseMenu, WhileTheHintCardOrRestartsQuestionIsUpThePlayInterfaceBesideItDoesNotResume) {
  RunningGame& game = RunningGame::Get("", engine_test::PLAYED_FROM_THE_START);
  engine_test::ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  StartLevel(game, "Prison_01");
  if (::testing::Test::HasFatalFailure()) return;
  GameObject* firey = Named(game, "Firey");
  ASSERT_NE(firey, nullptr);
  auto* occupant = firey->GetComponent<ComponentManagers::TileOccupant_C>();
  const ComponentManagers::Tilemap_C& map = *game.Current()->GetTilemap();
  Play(game, "key 1\n");
  const struct {
    const char* overlay;
    const char* opener;
    const char* shown;
    const char* other;
    // The interface and element whose press puts the overlay away.
    const char* closerUI;
    const char* closer;
  } overlays[] = {{"the hint card, put away by a press on it", "HintBtn", "HintScreen", "RetryBtn", "GameUI", "HintScreen"},
                  {"the hint card, put away by \"?\"", "HintBtn", "HintScreen", "RetryBtn", "GameUI", "HintBtn"},
                  {"RESTART's question", "RetryBtn", "ConfirmationUI", "HintBtn", "ConfirmationUI", "BtnNo"}};
  int round = 0;
  for (const auto& overlay : overlays) {
    for (const auto& button : MOUSE_BUTTONS) {
      SCOPED_TRACE(std::string(overlay.overlay) + ", " + overlay.other + ", " + button.name + " button");
      const ComponentManagers::Tile* target = map.grid->TileAt(round++ % 2 == 0 ? 6 : 2, 4);
      int x = 0;
      int y = 0;
      ASSERT_TRUE(CellPixel(game, target->x, target->y, x, y));
      SolutionPlayer(game).ClickWith(x, y, SDL_BUTTON_RIGHT);
      Press(game, "GameUI", overlay.opener);
      const UI_Elem* card = Interface(game, "GameUI")->ElementFromHandle(Interface(game, "GameUI")->GetElement("HintScreen"));
      const auto overlayShown = [&] {
        return std::string(overlay.shown) == "HintScreen" ? card->visible : Shown(game, overlay.shown);
      };
      ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PAUSED);
      ASSERT_TRUE(overlayShown()) << overlay.overlay;
      ASSERT_NE(occupant->GetTile(), target) << "a walk under way";
      const Places places = FigurePlaces();

      ASSERT_TRUE(PixelInElement(game, "GameUI", overlay.other, 0.5f, 0.5f, x, y)) << "in view";
      ASSERT_FALSE(card->visible && engine_test::ElementBox(*card).Contains(engine_test::ScreenOfPixel(x, y)))
          << "beside the card";
      SolutionPlayer player(game);
      player.ClickWith(x, y, button.button);
      player.Frames(FRAMES_WATCHED);
      ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PAUSED);
      ASSERT_TRUE(overlayShown()) << overlay.overlay << " still up";
      ASSERT_FALSE(card->visible && Shown(game, "ConfirmationUI")) << "one overlay at a time";
      ExpectStill(places);
      if (::testing::Test::HasFatalFailure()) return;

      Press(game, overlay.closerUI, overlay.closer);
      ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PLAYING);
      ASSERT_FALSE(overlayShown());
      for (int frame = 0; frame < engine_test::FRAMES_TO_WALK && occupant->GetTile() != target; ++frame) game.Frame();
      ASSERT_EQ(occupant->GetTile(), target) << "the walk went on; " << player.Describe();
    }
  }
}

TEST(HintCard, NoHintButtonOnALevelWithoutAHint) {
  RunningGame& game = RunningGame::Get("Tutorial_04", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  ComponentManagers::UI_Elem* button = GameElement(game, "HintBtn");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->visible);
  // Where the button would be, a click does not bring up an empty card.
  SolutionPlayer player(game);
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  const L_Math::Vector2D at = button->GetPosition(false);
  player.Click(static_cast<int>((at.x + 1.0f) * 0.5f * static_cast<float>(system.width)),
               static_cast<int>((1.0f - at.y) * 0.5f * static_cast<float>(system.height)), false);
  player.Frames(30);
  EXPECT_FALSE(GameElement(game, "HintScreen")->visible);
  EXPECT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PLAYING);
  game.ShutDown();
}

// What a closed hint card leaves: the level's state, the clock's scale, the card and the pause
// menu's picture.
struct AfterTheCard {
  std::int32_t state;
  double timeScale;
  bool cardShown;
  bool pauseMenuShown;
};

TEST(HintCard, EscapeClosesTheHintCardAsItsOwnButtonDoes) {
  RunningGame& game = RunningGame::Get("Prison_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  ComponentManagers::UI_Elem* button = GameElement(game, "HintBtn");
  ComponentManagers::UI_Elem* card = GameElement(game, "HintScreen");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(button->visible);
  SolutionPlayer player(game);
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  const L_Math::Vector2D at = button->GetPosition(false);
  const int buttonX = static_cast<int>((at.x + 1.0f) * 0.5f * static_cast<float>(system.width));
  const int buttonY = static_cast<int>((1.0f - at.y) * 0.5f * static_cast<float>(system.height));
  auto* pause = Named(game, "PauseUI")->GetComponent<ComponentManagers::UI_C>();
  auto after = [&] {
    return AfterTheCard{game.Current()->GetState(), EngineManagers::TimeManager::Instance().timeScale, card->visible,
                        pause->IsLayerVisible()};
  };
  auto openCard = [&] {
    player.Click(buttonX, buttonY, false);
    player.Frames(30);
    ASSERT_TRUE(card->visible);
    ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PAUSED);
  };
  // Closed by a click on the card itself.
  openCard();
  player.Click(system.width / 2, system.height / 2, false);
  player.Frames(30);
  const AfterTheCard byClick = after();
  EXPECT_FALSE(byClick.cardShown);
  EXPECT_EQ(byClick.state, GameManagers::LEVEL_PLAYING);
  // Closed by Escape: the same.
  openCard();
  player.Key("Escape");
  player.Frames(30);
  const AfterTheCard byEscape = after();
  EXPECT_FALSE(byEscape.cardShown);
  EXPECT_EQ(byEscape.state, byClick.state);
  EXPECT_EQ(byEscape.timeScale, byClick.timeScale);
  EXPECT_EQ(byEscape.pauseMenuShown, byClick.pauseMenuShown);
  // Escape again pauses, as from any play.
  player.Key("Escape");
  player.Frames(30);
  EXPECT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PAUSED);
  EXPECT_FALSE(card->visible);
  game.ShutDown();
}

// The pause menu's settings page keeps the player's volumes and mutes as the main menu's options
// do: a change there is written at once (auto-save is on in the shipped settings), so that a quit
// with Escape and Delete, from the level or from its win screen, keeps it, and the game started
// again shows it in its options. The restarted game's part is this program run once more, on the
// same home, for the test of the same name in PauseMenuSettingsRestarted.

// What a volume area of a settings page shows: its bar's and its mute button's images.
struct AreaShown {
  std::string bar;
  std::string mute;
  bool operator==(const AreaShown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AreaShown& shown) { return out << shown.bar << ", " << shown.mute; }

// What the player changes on the pause menu's settings page, what its volume areas then show, and
// the settings saved for it.
struct SettingsChange {
  struct AreaPress {
    const char* area;
    const char* button;
  };
  std::vector<AreaPress> presses;
  AreaShown music;
  AreaShown effects;
  std::map<std::string, std::string> saved;
};

// The shipped settings, no press made: music 0.5, effects 0.8, neither muted.
const SettingsChange SHIPPED_SETTINGS = {
    {},
    {"Volume_005", "Btn_Mute_Off"},
    {"Volume_008", "Btn_Mute_Off"},
    {{"BGM_VOLUME", "0.5"}, {"BGM_MUTED", "false"}, {"SFX_VOLUME", "0.8"}, {"SFX_MUTED", "false"}}};
// From the shipped settings. A muted channel keeps its volume in the file, for its unmuting after a
// restart.
const SettingsChange MUSIC_TWO_STEPS_SOFTER_EFFECTS_MUTED = {
    {{"BGMVolumeArea", "BtnVolDown"}, {"BGMVolumeArea", "BtnVolDown"}, {"SFXVolumeArea", "BtnMute"}},
    {"Volume_003", "Btn_Mute_Off"},
    {"Volume_000", "Btn_Mute_On"},
    {{"BGM_VOLUME", "0.3"}, {"BGM_MUTED", "false"}, {"SFX_VOLUME", "0.8"}, {"SFX_MUTED", "true"}}};
const SettingsChange EFFECTS_A_STEP_SOFTER_MUSIC_MUTED = {
    {{"SFXVolumeArea", "BtnVolDown"}, {"BGMVolumeArea", "BtnMute"}},
    {"Volume_000", "Btn_Mute_On"},
    {"Volume_007", "Btn_Mute_Off"},
    {{"BGM_VOLUME", "0.5"}, {"BGM_MUTED", "true"}, {"SFX_VOLUME", "0.7"}, {"SFX_MUTED", "false"}}};

// A volume stepped alone, nothing pressed after it: the step itself is written.
const SettingsChange MUSIC_A_STEP_LOUDER = {
    {{"BGMVolumeArea", "BtnVolUp"}},
    {"Volume_006", "Btn_Mute_Off"},
    {"Volume_008", "Btn_Mute_Off"},
    {{"BGM_VOLUME", "0.6"}, {"BGM_MUTED", "false"}, {"SFX_VOLUME", "0.8"}, {"SFX_MUTED", "false"}}};

const UI_Elem* AreaButton(RunningGame& game, const char* ui, const char* area, const char* button) {
  UI_C* page = Interface(game, ui);
  const UI_Elem* areaElement = page == nullptr ? nullptr : page->ElementFromHandle(page->GetElement(area));
  return areaElement == nullptr ? nullptr : page->ElementFromHandle(areaElement->FindChild(button));
}

AreaShown ShownIn(RunningGame& game, const char* ui, const char* area) {
  const UI_Elem* bar = AreaButton(game, ui, area, "BtnVolumeBar");
  const UI_Elem* mute = AreaButton(game, ui, area, "BtnMute");
  return {bar == nullptr ? "" : bar->GetImageName(), mute == nullptr ? "" : mute->GetImageName()};
}

// A left click on a button of a volume area of a settings page (each area has buttons of the same
// names).
void PressInArea(RunningGame& game, const char* ui, const char* area, const char* button) {
  const UI_Elem* element = AreaButton(game, ui, area, button);
  ASSERT_TRUE(element != nullptr && element->visible) << button << " of " << area << " shown";
  const engine_test::Box box = engine_test::ElementBox(*element);
  int x = 0;
  int y = 0;
  engine_test::PixelOf((box.left + box.right) / 2.0f, (box.bottom + box.top) / 2.0f, x, y);
  SolutionPlayer(game).ClickWith(x, y, SDL_BUTTON_LEFT);
  Settle(game);
}

// On the level playing: Escape, SETTINGS, the change's presses, BACK and RESUME.
void ChangeOnThePauseMenu(RunningGame& game, const SettingsChange& change) {
  SolutionPlayer(game).Key("Escape");
  Settle(game);
  ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PAUSED);
  Press(game, "PauseUI", "BtnSettings");
  ASSERT_TRUE(Shown(game, "PauseOptionsUI")) << "SETTINGS";
  for (const SettingsChange::AreaPress& press : change.presses) {
    PressInArea(game, "PauseOptionsUI", press.area, press.button);
  }
  EXPECT_EQ(ShownIn(game, "PauseOptionsUI", "BGMVolumeArea"), change.music);
  EXPECT_EQ(ShownIn(game, "PauseOptionsUI", "SFXVolumeArea"), change.effects);
  Press(game, "PauseOptionsUI", "BtnBack");
  Press(game, "PauseUI", "BtnResume");
  ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_PLAYING) << "RESUME";
}

// Escape and Delete held together, as a player quits; the game's loop ends.
void QuitWithEscapeAndDelete(RunningGame& game) {
  SolutionPlayer player(game);
  player.PushKey("Escape", true);
  player.PushKey("Delete", true);
  for (int frame = 0; frame < FRAMES_TO_SETTLE && !game.HasQuit(); ++frame) game.Frame();
  ASSERT_TRUE(game.HasQuit()) << "Escape and Delete did not quit";
}

// The player's per-user attribute file; no tables when it cannot be read.
AttributeTables SavedTables(const RunningGame& game) {
  const std::filesystem::path file = game.Home() / "Documents" / "Quorvane" / "Config.xml";
  return ReadAttributeFile(file.string()).value.value_or(AttributeTables{});
}

void ExpectSaved(const RunningGame& game, const SettingsChange& change) {
  AttributeTables saved = SavedTables(game);
  for (const auto& [key, value] : change.saved) EXPECT_EQ(saved["Config"][key], value) << key;
}

// The game gone, and started again on its home for this test's part in PauseMenuSettingsRestarted.
void RestartOnTheSameHome(RunningGame& game) {
  const std::filesystem::path home = game.Home();
  game.ShutDown();
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  EXPECT_EQ(engine_test::RunAgainOnTheSameHome(home, "PauseMenuSettingsRestarted." + test), 0)
      << "the restarted game's part failed (its output is above)";
}

// The music the game plays once it is decoded and its fade-in has ended: its channel's volume,
// 0..1 (the mixer keeps 128 steps).
void ExpectTheMusicPlaysAt(RunningGame& game, float volume) {
  ComponentManagers::AudioManager& audio = ComponentManagers::AudioManager::Get();
  game.Frame();
  EXPECT_TRUE(PresentationTest::FramesWhileMusicDecodes(audio, [&] { game.Frame(); }));
  const ComponentManagers::MusicRecord* playing = nullptr;
  for (int frame = 0; frame < RunningGame::FRAMES_TO_PLAY && playing == nullptr; ++frame) {
    for (const ComponentManagers::MusicRecord& track : audio.preloadedMusic) {
      if (track.playing && track.fadeState == ComponentManagers::FADE_NONE) playing = &track;
    }
    if (playing == nullptr) game.Frame();
  }
  ASSERT_NE(playing, nullptr) << "no music plays";
  EXPECT_NEAR(audio.Library().GetVolume(playing->channel), volume, 1.0f / 128.0f) << playing->path;
}

// The restarted game: past the logo, its options opened from the main menu show the change.
void ExpectTheOptionsShow(const char* home, const SettingsChange& change, float musicPlaysAt = -1.0f) {
  engine_test::GameSetup setup = engine_test::PLAYED_FROM_THE_START;
  setup.home = home;
  RunningGame& game = RunningGame::Get("", setup);
  engine_test::ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  ToTheMainMenu(game);
  if (musicPlaysAt >= 0.0f) ExpectTheMusicPlaysAt(game, musicPlaysAt);
  Press(game, "MenuUI", "BtnOptions");
  ASSERT_TRUE(Shown(game, "OptionsUI")) << "OPTIONS";
  EXPECT_EQ(ShownIn(game, "OptionsUI", "BGMVolumeArea"), change.music);
  EXPECT_EQ(ShownIn(game, "OptionsUI", "SFXVolumeArea"), change.effects);
  ExpectSaved(game, change);
}

TEST(PauseMenuSettings, AVolumeAndAMuteSetThereOutliveAQuitFromTheLevel) {
  RunningGame& game = RunningGame::Get("", engine_test::PLAYED_FROM_THE_START);
  engine_test::ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  StartLevel(game, "Tutorial_05");
  if (::testing::Test::HasFatalFailure()) return;
  ChangeOnThePauseMenu(game, MUSIC_TWO_STEPS_SOFTER_EFFECTS_MUTED);
  if (::testing::Test::HasFatalFailure()) return;
  QuitWithEscapeAndDelete(game);
  if (::testing::Test::HasFatalFailure()) return;
  ExpectSaved(game, MUSIC_TWO_STEPS_SOFTER_EFFECTS_MUTED);
  RestartOnTheSameHome(game);
}

TEST(PauseMenuSettingsRestarted, AVolumeAndAMuteSetThereOutliveAQuitFromTheLevel) {
  const char* home = engine_test::RestartedHome();
  if (home == nullptr) GTEST_SKIP() << "run by PauseMenuSettings.AVolumeAndAMuteSetThereOutliveAQuitFromTheLevel";
  ExpectTheOptionsShow(home, MUSIC_TWO_STEPS_SOFTER_EFFECTS_MUTED);
}

// A volume stepped alone on the page, then the quit: no later press saves it for the step.
TEST(PauseMenuSettings, AVolumeSteppedAloneThereOutlivesAQuitFromTheLevel) {
  RunningGame& game = RunningGame::Get("", engine_test::PLAYED_FROM_THE_START);
  engine_test::ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  StartLevel(game, "Tutorial_05");
  if (::testing::Test::HasFatalFailure()) return;
  ChangeOnThePauseMenu(game, MUSIC_A_STEP_LOUDER);
  if (::testing::Test::HasFatalFailure()) return;
  QuitWithEscapeAndDelete(game);
  if (::testing::Test::HasFatalFailure()) return;
  ExpectSaved(game, MUSIC_A_STEP_LOUDER);
  RestartOnTheSameHome(game);
}

// The restarted game shows the volume and plays its music at it.
TEST(PauseMenuSettingsRestarted, AVolumeSteppedAloneThereOutlivesAQuitFromTheLevel) {
  const char* home = engine_test::RestartedHome();
  if (home == nullptr) GTEST_SKIP() << "run by PauseMenuSettings.AVolumeSteppedAloneThereOutlivesAQuitFromTheLevel";
  ExpectTheOptionsShow(home, MUSIC_A_STEP_LOUDER, 0.6f);
}

// The level won by its recorded solution after the change: the win's save writes the change too.
TEST(PauseMenuSettings, AVolumeAndAMuteSetThereOutliveAWinAndAQuitOnTheWinScreen) {
  RunningGame& game = RunningGame::Get("", engine_test::PLAYED_FROM_THE_START);
  engine_test::ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  StartLevel(game, "Tutorial_05");
  if (::testing::Test::HasFatalFailure()) return;
  ChangeOnThePauseMenu(game, EFFECTS_A_STEP_SOFTER_MUSIC_MUTED);
  if (::testing::Test::HasFatalFailure()) return;
  const std::filesystem::path solution =
      std::filesystem::path(QUORVANE_SOURCE_DIR) / "tests" / "engine" / "solutions" / "Tutorial_05.txt";
  Play(game, ReadWholeFile(solution.string()));
  ASSERT_EQ(game.Current()->GetState(), GameManagers::LEVEL_WON);
  for (int frame = 0; frame < RunningGame::FRAMES_TO_PLAY && !Shown(game, "WinLevelUI"); ++frame) game.Frame();
  ASSERT_TRUE(Shown(game, "WinLevelUI")) << "the win screen";
  QuitWithEscapeAndDelete(game);
  if (::testing::Test::HasFatalFailure()) return;
  ExpectSaved(game, EFFECTS_A_STEP_SOFTER_MUSIC_MUTED);
  EXPECT_NE(SavedTables(game)["Levels"]["Tutorial_05_SCORE"], "") << "the win was saved";
  RestartOnTheSameHome(game);
}

TEST(PauseMenuSettingsRestarted, AVolumeAndAMuteSetThereOutliveAWinAndAQuitOnTheWinScreen) {
  const char* home = engine_test::RestartedHome();
  if (home == nullptr) {
    GTEST_SKIP() << "run by PauseMenuSettings.AVolumeAndAMuteSetThereOutliveAWinAndAQuitOnTheWinScreen";
  }
  ExpectTheOptionsShow(home, EFFECTS_A_STEP_SOFTER_MUSIC_MUTED);
}

// The default settings restored on the pause menu's page are written at once too, over a volume
// and a mute set in the main menu's options.
TEST(PauseMenuSettings, DefaultsRestoredThereOutliveAQuitFromTheLevel) {
  RunningGame& game = RunningGame::Get("", engine_test::PLAYED_FROM_THE_START);
  engine_test::ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  ToTheMainMenu(game);
  Press(game, "MenuUI", "BtnOptions");
  ASSERT_TRUE(Shown(game, "OptionsUI")) << "OPTIONS";
  PressInArea(game, "OptionsUI", "BGMVolumeArea", "BtnVolUp");
  PressInArea(game, "OptionsUI", "SFXVolumeArea", "BtnMute");
  Press(game, "OptionsUI", "BtnBack");
  ASSERT_EQ(SavedTables(game)["Config"]["BGM_VOLUME"], "0.6") << "the main menu's options write at once";
  GoToLevel(game, "Tutorial_05");
  if (::testing::Test::HasFatalFailure()) return;
  SolutionPlayer(game).Key("Escape");
  Settle(game);
  Press(game, "PauseUI", "BtnSettings");
  Press(game, "PauseOptionsUI", "BtnDefault");
  ASSERT_TRUE(Shown(game, "ConfirmationUI")) << "DEFAULT asks first";
  Press(game, "ConfirmationUI", "BtnYes");
  EXPECT_EQ(ShownIn(game, "PauseOptionsUI", "BGMVolumeArea"), SHIPPED_SETTINGS.music);
  EXPECT_EQ(ShownIn(game, "PauseOptionsUI", "SFXVolumeArea"), SHIPPED_SETTINGS.effects);
  Press(game, "PauseOptionsUI", "BtnBack");
  Press(game, "PauseUI", "BtnResume");
  QuitWithEscapeAndDelete(game);
  if (::testing::Test::HasFatalFailure()) return;
  ExpectSaved(game, SHIPPED_SETTINGS);
}

}  // namespace pause_menu_test
