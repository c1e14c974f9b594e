// The marks the game shows at the characters (their pointer, health bar and name) and the sign of
// an order that came to nothing, played through the window system's own key and mouse events on a
// copy of the shipped tree, on the fixed clock. Each test runs in a program of its own (one game a
// program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/unit.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/system_manager.h"
#include "game/level_state.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_orders.h"
#include "tests/engine/played_screen.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"

// A namespace of its own: the program's files are compiled as one.
namespace character_marks_test {

using ComponentManagers::UI_C;
using ComponentManagers::UI_Elem;
using EngineManagers::GameObject;
using engine_test::AskedForSound;
using engine_test::Box;
using engine_test::ElementBox;
using engine_test::Named;
using engine_test::OnEveryPlayLevel;
using engine_test::Play;
using engine_test::PLAYED_FROM_THE_START;
using engine_test::PLAYED_GAME;
using engine_test::RefusalSign;
using engine_test::RunningGame;
using engine_test::ScreenBox;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;

// The team, with the key that selects each.
struct Member {
  const char* name;
  const char* key;
};
const Member TEAM[] = {{"Firey", "1"}, {"Windy", "2"}, {"Sparky", "3"}};

// Screen units by which a mark's middle may lie to either side of the character's: a name's half
// width, so that a row of icons over a small figure counts as over it.
constexpr float BESIDE = 0.1f;
// Screen units between marks (and between the lowest mark and the head) that still count as
// touching: a few pixels.
constexpr float TOUCHING = 0.02f;

UI_Elem* Element(GameObject& object, const std::string& name) {
  auto* interface = object.GetComponent<UI_C>();
  return interface == nullptr ? nullptr : interface->ElementFromHandle(interface->GetElement(name));
}

// The element and every descendant of it that draws something: a hidden element hides only itself.
void ShownBoxes(const UI_C& interface, const UI_Elem& element, std::vector<Box>& boxes) {
  const bool draws = (element.showImage && (element.externalImage || !element.imageName.empty())) ||
                     !element.GetText().empty();
  if (element.visible && draws) boxes.push_back(ElementBox(element));
  for (const EngineManagers::ComponentHandle child : element.children) {
    if (const UI_Elem* record = interface.ElementFromHandle(child)) ShownBoxes(interface, *record, boxes);
  }
}

// What the play interface shows as its bars: along the top the character bar with its buttons and
// their names, the restart button and the hint button; along the bottom the pop-up.
std::vector<Box> Bars(RunningGame& game) {
  GameObject* gameUI = Named(game, "GameUI");
  std::vector<Box> bars;
  if (gameUI == nullptr) return bars;
  const UI_C& interface = *gameUI->GetComponent<UI_C>();
  for (const char* name : {"MenuArea", "FireyBtn", "WindyBtn", "SparkyBtn", "RetryBtn", "HintBtn", "PopupArea"}) {
    if (UI_Elem* element = Element(*gameUI, name)) ShownBoxes(interface, *element, bars);
  }
  return bars;
}

// The marks a character's floating interface shows now: its pointer, and while it is hovered its
// health bar, name and icons. The name's text lies on its back, which stands for it.
std::vector<Box> Marks(GameObject& character) {
  std::vector<Box> marks;
  const auto* interface = character.GetComponent<UI_C>();
  if (interface == nullptr || !interface->IsLayerVisible()) return marks;
  for (const char* name : {"SelectedPointer", "HealthbarBack", "DescBack", "InteractIcons"}) {
    if (UI_Elem* element = Element(character, name)) ShownBoxes(*interface, *element, marks);
  }
  return marks;
}

// Empty when the marks stand on the character's head: each over it, one on the other from the head
// up without a gap; else what is wrong.
std::string NotAtTheCharacter(const Box& figure, std::vector<Box> marks) {
  std::ostringstream wrong;
  std::sort(marks.begin(), marks.end(), [](const Box& a, const Box& b) { return a.bottom < b.bottom; });
  float reached = figure.top;
  for (const Box& mark : marks) {
    const float offset = (mark.left + mark.right - figure.left - figure.right) / 2.0f;
    if (std::abs(offset) > BESIDE) wrong << " mark " << mark << " is beside " << figure;
    if (mark.bottom > reached + TOUCHING) wrong << " mark " << mark << " floats above " << reached;
    if (mark.bottom < figure.bottom + (figure.top - figure.bottom) / 2.0f) wrong << " mark " << mark << " is below the head";
    reached = std::max(reached, mark.top);
  }
  return wrong.str();
}

void MovePointerTo(SolutionPlayer& player, float x, float y) {
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  player.MovePointer(static_cast<int>((x + 1.0f) * 0.5f * static_cast<float>(system.width)),
                     static_cast<int>((1.0f - y) * 0.5f * static_cast<float>(system.height)));
}

// The pointer onto the character's middle. It comes from the character bar, over which it hovers
// nothing in the world: a level that starts under a still pointer hovers nothing until it moves
// onto an object.
void PointAt(RunningGame& game, SolutionPlayer& player, GameObject& character) {
  GameObject* gameUI = Named(game, "GameUI");
  UI_Elem* menuArea = gameUI == nullptr ? nullptr : Element(*gameUI, "MenuArea");
  if (menuArea != nullptr) MovePointerTo(player, menuArea->GetPosition(false).x, menuArea->GetPosition(false).y);
  const Box box = ScreenBox(game, character);
  MovePointerTo(player, (box.left + box.right) / 2.0f, (box.bottom + box.top) / 2.0f);
}

bool Hovered(GameObject& object) {
  const auto* interactable = object.GetComponent<ComponentManagers::Interactable_C>();
  return interactable != nullptr && interactable->hovered;
}

// The selected character's bar and name while the pointer is on it, at two zooms: on its head,
// together; once the pointer leaves, its pointer stays and neither of the two.
class CharacterMarks : public ::testing::TestWithParam<const char*> {};

TEST_P(CharacterMarks, TheSelectedCharactersBarAndNameStandOnItsHeadAndGoTogether) {
  RunningGame& game = RunningGame::Get(GetParam(), PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  GameObject* firey = Named(game, "Firey");
  ASSERT_NE(firey, nullptr);
  player.Key("1");
  ASSERT_EQ(game.Current()->selectedCharacter, firey->handle);
  UI_Elem* bar = Element(*firey, "HealthbarBack");
  UI_Elem* name = Element(*firey, "DescBack");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(name, nullptr);
  for (const int notches : {0, -3}) {
    SCOPED_TRACE("wheel " + std::to_string(notches));
    if (notches != 0) player.Wheel(notches);
    PointAt(game, player, *firey);
    ASSERT_TRUE(Hovered(*firey));
    EXPECT_TRUE(bar->visible);
    EXPECT_TRUE(name->visible);
    // The pointer, the bar's back and fill, the name's back and the three skills' icons.
    EXPECT_EQ(Marks(*firey).size(), 7u);
    EXPECT_EQ(NotAtTheCharacter(ScreenBox(game, *firey), Marks(*firey)), "");

    // Off onto the floor beside him.
    const Box figure = ScreenBox(game, *firey);
    MovePointerTo(player, figure.right + 0.3f, figure.bottom);
    ASSERT_FALSE(Hovered(*firey));
    EXPECT_FALSE(bar->visible) << "a bar without its name";
    EXPECT_FALSE(name->visible);
    const std::vector<Box> marks = Marks(*firey);
    EXPECT_EQ(marks.size(), 1u) << "the pointer alone";
    EXPECT_EQ(NotAtTheCharacter(ScreenBox(game, *firey), marks), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CharacterMarks, ::testing::Values("Mansion_01", "Mansion_02"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// At the start of every level, each member of the team, selected and with the pointer on it, shows
// its pointer, bar and name on its head, and all of it clear of the interface's bars.
TEST(CharacterMarks, EveryLevelStartsWithEachCharactersMarksOnItAndClearOfTheBars) {
  RunningGame& game = RunningGame::Get("", PLAYED_FROM_THE_START);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  OnEveryPlayLevel(game, [&] {
    const std::vector<Box> bars = Bars(game);
    for (const Member& member : TEAM) {
      GameObject* character = Named(game, member.name);
      if (character == nullptr) continue;
      SCOPED_TRACE(member.name);
      player.Key(member.key);
      PointAt(game, player, *character);
      EXPECT_TRUE(Hovered(*character));
      const Box figure = ScreenBox(game, *character);
      const std::vector<Box> marks = Marks(*character);
      const UI_Elem* bar = Element(*character, "HealthbarBack");
      const UI_Elem* name = Element(*character, "DescBack");
      EXPECT_TRUE(bar != nullptr && bar->visible);
      EXPECT_TRUE(name != nullptr && name->visible);
      EXPECT_EQ(NotAtTheCharacter(figure, marks), "");
      for (const Box& mark : marks) {
        EXPECT_TRUE(mark.InView()) << mark;
        for (const Box& uiBar : bars) EXPECT_FALSE(mark.Overlaps(uiBar)) << "mark " << mark << " under the bar " << uiBar;
      }
    }
  });
}

// Frames at most from a target's end to the sign of the order that it ends, and the frames of one
// and a half seconds, by when the sign must still show.
constexpr int FRAMES_TO_THE_DROP = 1200;
constexpr int FRAMES_OF_ONE_AND_A_HALF_SECONDS = 90;
// Frames at most the sign may show: a little over its own few seconds.
constexpr int FRAMES_THE_SIGN_MAY_SHOW = 300;

// Tutorial_07: Windy, sent to the upper room's east end, is told to blow the crate from there; Firey,
// nearer, is told to light it first. The crate goes up while Windy is on her way to it: her order
// has lost its target.
void SendWindyToTheCrateThatFireyBlowsUp(RunningGame& game) {
  Play(game, "key 2\nrclick tile 28 4\nframes 120\nkey 1\nkey Q\nlclick object TNT1\nkey 2\nkey Q\nlclick object TNT1\n");
}

// Frames until the sign shows; whether it did. Windy's order stands until the crate has gone.
bool UntilTheSign(RunningGame& game, GameObject& windy, bool& crateGoneFirst) {
  auto* unit = windy.GetComponent<ComponentManagers::Unit_C>();
  crateGoneFirst = true;
  for (int frame = 0; frame < FRAMES_TO_THE_DROP; ++frame) {
    if (RefusalSign() != nullptr) return true;
    if (Named(game, "TNT1") != nullptr && unit->GetFinalAction() != ACTION_TYPE_USE_SKILL) crateGoneFirst = false;
    game.Frame();
  }
  return RefusalSign() != nullptr;
}

TEST(DroppedOrderSign, AnOrderWhoseTargetIsGoneOnTheWayIsShownOverTheCharacter) {
  RunningGame& game = RunningGame::Get("Tutorial_07", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  GameObject* windy = Named(game, "Windy");
  ASSERT_NE(windy, nullptr);
  SendWindyToTheCrateThatFireyBlowsUp(game);
  auto* unit = windy->GetComponent<ComponentManagers::Unit_C>();
  ASSERT_EQ(unit->GetFinalAction(), ACTION_TYPE_USE_SKILL) << "the order is taken";
  ASSERT_EQ(RefusalSign(), nullptr);
  bool crateGoneFirst = false;
  ASSERT_TRUE(UntilTheSign(game, *windy, crateGoneFirst)) << SolutionPlayer(game).Describe();
  EXPECT_TRUE(crateGoneFirst) << "the order was dropped before its target went";
  EXPECT_EQ(Named(game, "TNT1"), nullptr);
  // Over her head, with its sound, and the order given up.
  const L_Math::Vector2D head = windy->GetComponent<ComponentManagers::Transform_C>()->_position;
  const L_Math::Vector2D shown = RefusalSign()->GetComponent<ComponentManagers::Transform_C>()->_position;
  EXPECT_LT(std::fabs(shown.x - head.x), 16.0f);
  EXPECT_GT(shown.y, head.y);
  EXPECT_TRUE(AskedForSound(*windy, "Refused"));
  EXPECT_EQ(unit->GetFinalAction(), ACTION_TYPE_IDLE);
  // Her marks (she is the selected one) stand on the sign rather than over it.
  game.Frame();
  const std::vector<Box> marks = Marks(*windy);
  EXPECT_FALSE(marks.empty());
  const Box sign = ScreenBox(game, *RefusalSign());
  for (const Box& mark : marks) EXPECT_FALSE(mark.Overlaps(sign)) << "mark " << mark << " over the sign " << sign;
}

TEST(DroppedOrderSign, ADroppedOrdersSignLastsAndMarksTheButtonOfACharacterOffScreen) {
  RunningGame& game = RunningGame::Get("Tutorial_07", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  GameObject* windy = Named(game, "Windy");
  GameObject* gameUI = Named(game, "GameUI");
  ASSERT_NE(windy, nullptr);
  ASSERT_NE(gameUI, nullptr);
  UI_Elem* button = Element(*gameUI, "WindyBtn");
  ASSERT_NE(button, nullptr);
  const UI_C& interface = *gameUI->GetComponent<UI_C>();
  UI_Elem* mark = interface.ElementFromHandle(button->FindChild("Refused"));
  ASSERT_NE(mark, nullptr) << "no mark on Windy's button";
  // Closer in, so that the view can leave her: at the start it holds the whole level.
  player.Key("PageUp");
  player.Key("PageUp");
  SendWindyToTheCrateThatFireyBlowsUp(game);
  bool crateGoneFirst = false;
  ASSERT_TRUE(UntilTheSign(game, *windy, crateGoneFirst)) << player.Describe();
  const GameObject* sign = RefusalSign();
  const std::int64_t drop = game.framesRun;
  auto sinceTheDrop = [&] { return game.framesRun - drop; };
  const Box view{-1.0f, -1.0f, 1.0f, 1.0f};
  game.Frame();
  if (ScreenBox(game, *windy).Overlaps(view)) {
    EXPECT_FALSE(mark->visible) << "she is in view";
  }
  // Away from her, over to the lower hall's west end, once the blast's shake has let the view go.
  const ComponentManagers::Camera_C& camera = *game.Current()->GetCamera();
  player.MovePointer(640, 360);
  while (camera.shakeTime > 0.0f && sinceTheDrop() < FRAMES_OF_ONE_AND_A_HALF_SECONDS) game.Frame();
  player.PushKey("Left", true);
  player.PushKey("Down", true);
  while (ScreenBox(game, *windy).Overlaps(view) && sinceTheDrop() < FRAMES_OF_ONE_AND_A_HALF_SECONDS) game.Frame();
  player.PushKey("Left", false);
  player.PushKey("Down", false);
  ASSERT_FALSE(ScreenBox(game, *windy).Overlaps(view)) << "Windy stays in view at " << ScreenBox(game, *windy);
  ASSERT_EQ(RefusalSign(), sign) << "gone before she was out of view, " << sinceTheDrop() << " frames after the drop";
  game.Frame();
  EXPECT_TRUE(mark->visible) << "her button does not show it";

  // Seen a second and a half after the drop, there and on her button.
  while (sinceTheDrop() < FRAMES_OF_ONE_AND_A_HALF_SECONDS) game.Frame();
  EXPECT_EQ(RefusalSign(), sign) << "gone before one and a half seconds";
  EXPECT_FALSE(ScreenBox(game, *windy).Overlaps(view));
  EXPECT_TRUE(mark->visible);
  // And gone a little later, from both.
  int frames = 0;
  while (RefusalSign() != nullptr && frames++ < FRAMES_THE_SIGN_MAY_SHOW) game.Frame();
  EXPECT_EQ(RefusalSign(), nullptr);
  game.Frame();
  EXPECT_FALSE(mark->visible);
}

}  // namespace character_marks_test
