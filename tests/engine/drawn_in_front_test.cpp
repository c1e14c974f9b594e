// Characters, guards and prisoners drawn in front of the items they stand at or walk past (freed
// prisoners in front of their open cells), and a click that goes to what is drawn on top, played
// through the window system's events on a copy of the shipped tree on the fixed clock. The recorded
// solutions are stepped without drawing; only the sampled frames are drawn and read back. One game
// a program: each level runs in its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/item.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/event_handler.h"
#include "components/event_handler_manager.h"
#include "components/input_event.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/system_manager.h"
#include "game/level_state.h"
#include "presentation/timed_destruction.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/frame_readback.h"
#include "render/renderer.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_screen.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/darkness.h"
#include "world/tile.h"
#include "world/tile_occupant.h"
#include "world/trigger.h"

// A namespace of its own: the program's files are compiled as one.
namespace drawn_in_front_test {

namespace fs = std::filesystem;
using EngineManagers::ComponentSystemManager;
using EngineManagers::GameObject;
using engine_test::Box;
using engine_test::DrawnFrame;
using engine_test::ElementBox;
using engine_test::Named;
using engine_test::Play;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::ScreenBox;
using engine_test::ShutDownAtEnd;
using engine_test::SolutionPlayer;
using engine_test::SolutionStep;

// A unit shows when hiding its picture changes more than this part of its box's pixels (one in 20).
constexpr int SHOWN_PART_OF_THE_BOX = 20;

// A rectangle in window pixels, from the top left; right and bottom excluded.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Overlaps(const PixelBox& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  bool Inside(const PixelBox& other) const {
    return left >= other.left && right <= other.right && top >= other.top && bottom <= other.bottom;
  }
};

// Window pixels from screen units (-1..1 across the view, y upward).
int PixelX(float screenX) {
  const auto width = static_cast<float>(EngineManagers::SystemManager::Instance().width);
  return static_cast<int>(std::lround((screenX + 1.0f) * 0.5f * width));
}
int PixelY(float screenY) {
  const auto height = static_cast<float>(EngineManagers::SystemManager::Instance().height);
  return static_cast<int>(std::lround((1.0f - screenY) * 0.5f * height));
}

// The object's picture (its transform's box) in window pixels through the level's camera.
PixelBox PictureBox(RunningGame& game, GameObject& object) {
  const Box screen = ScreenBox(game, object);
  return {PixelX(screen.left), PixelY(screen.top), PixelX(screen.right), PixelY(screen.bottom)};
}

// The part of the window that shows the level: below the character bar and the buttons beside
// it, above the pop-up bar.
PixelBox LevelView(RunningGame& game) {
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  PixelBox view{0, 0, system.width, system.height};
  GameObject* ui = Named(game, "GameUI");
  auto* interface = ui == nullptr ? nullptr : ui->GetComponent<ComponentManagers::UI_C>();
  if (interface == nullptr) return view;
  auto shown = [&](const char* name) -> ComponentManagers::UI_Elem* {
    ComponentManagers::UI_Elem* element = interface->ElementFromHandle(interface->GetElement(name));
    return element != nullptr && element->visible ? element : nullptr;
  };
  for (const char* name : {"MenuArea", "RetryBtn", "HintBtn"}) {
    if (const ComponentManagers::UI_Elem* element = shown(name)) {
      view.top = std::max(view.top, PixelY(ElementBox(*element).bottom));
    }
  }
  if (const ComponentManagers::UI_Elem* popup = shown("PopupArea")) {
    view.bottom = std::min(view.bottom, PixelY(ElementBox(*popup).top));
  }
  return view;
}

int DifferingPixels(const L_Shader::FramePixels& a, const L_Shader::FramePixels& b, const PixelBox& box) {
  int differing = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      if (!std::equal(a.At(x, y), a.At(x, y) + 3, b.At(x, y))) ++differing;
    }
  }
  return differing;
}

// The object's own picture, drawn now.
ComponentManagers::RenderLayer* ShownPicture(GameObject& object) {
  auto* renderer = object.GetComponent<ComponentManagers::Renderer_C>();
  ComponentManagers::RenderLayer* picture = renderer == nullptr ? nullptr : renderer->FindLayer("Default");
  return picture != nullptr && picture->visible && picture->sprite.colour[3] > 0.0f ? picture : nullptr;
}

// Live objects with a component of the manager's type.
template <typename Manager>
std::vector<GameObject*> OwnersOf(Manager& manager) {
  std::vector<GameObject*> owners;
  for (int i = 0; i < manager.wrappers.Used(); ++i) {
    auto& wrapper = manager.wrappers.At(i);
    if (!wrapper.IsActive() || wrapper.Component()->owner == nullptr) continue;
    GameObject* object = ComponentSystemManager::Instance().GetLiveObject(wrapper.Component()->owner->handle);
    if (object != nullptr) owners.push_back(object);
  }
  return owners;
}

// Every character, guard and prisoner drawn inside the level's view, clear of darkness, of effects
// and of every other unit, must show: hiding its picture changes a good part of the pixels inside
// its box. The names of those that do not, with where they stand.
std::string HiddenUnits(RunningGame& game) {
  const PixelBox view = LevelView(game);
  std::vector<PixelBox> covers;
  for (GameObject* dark : OwnersOf(ComponentManagers::DarknessManager::Get())) {
    if (ShownPicture(*dark) != nullptr) covers.push_back(PictureBox(game, *dark));
  }
  auto& effects = *ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::TimedDestructionManager>();
  for (GameObject* effect : OwnersOf(effects)) {
    if (ShownPicture(*effect) != nullptr) covers.push_back(PictureBox(game, *effect));
  }
  std::vector<GameObject*> units;
  for (GameObject* unit : OwnersOf(ComponentManagers::UnitManager::Get())) {
    if (ShownPicture(*unit) != nullptr) units.push_back(unit);
  }
  std::string hidden;
  L_Shader::FramePixels drawn;
  for (GameObject* unit : units) {
    const PixelBox box = PictureBox(game, *unit);
    if (!box.Inside(view)) continue;
    const auto overlaps = [&](const PixelBox& other) { return other.Overlaps(box); };
    if (std::any_of(covers.begin(), covers.end(), overlaps)) continue;
    if (std::any_of(units.begin(), units.end(),
                    [&](GameObject* other) { return other != unit && overlaps(PictureBox(game, *other)); })) {
      continue;
    }
    if (drawn.rgba.empty()) drawn = DrawnFrame();
    ComponentManagers::RenderLayer* picture = ShownPicture(*unit);
    picture->visible = false;
    const L_Shader::FramePixels without = DrawnFrame();
    picture->visible = true;
    // A person fills about a fifth of its box or more; a few pixels at the edge of an item in
    // front of it are not the person shown.
    const int area = (box.right - box.left) * (box.bottom - box.top);
    if (DifferingPixels(drawn, without, box) * SHOWN_PART_OF_THE_BOX <= area) {
      const L_Math::Vector2D at = unit->GetComponent<ComponentManagers::Transform_C>()->_position;
      hidden += " " + unit->name + " at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
    }
  }
  return hidden;
}

fs::path SolutionFolder() { return fs::path(QUORVANE_SOURCE_DIR) / "tests" / "engine" / "solutions"; }

std::vector<std::string> SolvedLevels() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(SolutionFolder())) {
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class DrawnInFront : public ::testing::TestWithParam<std::string> {};

// At the start and at the end of every wait of the level's recorded solution (where the team has
// come to the places it was sent to), every unit in view shows.
TEST_P(DrawnInFront, EveryCharacterGuardAndPrisonerInViewIsDrawnInFrontOfTheItems) {
  const std::string level = GetParam();
  std::vector<SolutionStep> steps;
  std::string error;
  ASSERT_TRUE(engine_test::ReadSolution(ReadWholeFile((SolutionFolder() / (level + ".txt")).string()), steps, error))
      << error;
  RunningGame& game = RunningGame::Get(level, PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  EXPECT_EQ(HiddenUnits(game), "") << "at the start";
  for (const SolutionStep& step : steps) {
    ASSERT_TRUE(player.Play({step}, error)) << error;
    if (step.verb != "frames" || game.Current()->GetState() != GameManagers::LEVEL_PLAYING) continue;
    EXPECT_EQ(HiddenUnits(game), "") << "after line " << step.line << ": " << player.Describe();
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, DrawnInFront, ::testing::ValuesIn(SolvedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& param) { return param.param; });

// The object's first active area in the world (no rotation), as left, bottom, right, top.
std::array<float, 4> AreaBox(GameObject& object) {
  const auto* trigger = object.GetComponent<ComponentManagers::Trigger_C>();
  const auto* transform = object.GetComponent<ComponentManagers::Transform_C>();
  const L_Math::Rect& area = trigger->_triggerAreas.at(static_cast<std::size_t>(trigger->FirstActiveArea())).area;
  const L_Math::Vector2D at = transform->_position;
  const L_Math::Vector2D scale = transform->_scale;
  return {at.x + area.left * scale.x, at.y + area.bottom * scale.y, at.x + area.right * scale.x,
          at.y + area.top * scale.y};
}

// Where the two objects' areas overlap, as left, bottom, right, top; false when they do not.
bool Overlap(GameObject& a, GameObject& b, std::array<float, 4>& overlap) {
  const std::array<float, 4> boxA = AreaBox(a);
  const std::array<float, 4> boxB = AreaBox(b);
  overlap = {std::max(boxA[0], boxB[0]), std::max(boxA[1], boxB[1]), std::min(boxA[2], boxB[2]),
             std::min(boxA[3], boxB[3])};
  return overlap[0] < overlap[2] && overlap[1] < overlap[3];
}

bool RecordPressedObject(void* pressed, EngineManagers::ObjectHandle, ComponentManagers::InputEvent event) {
  static_cast<std::vector<EngineManagers::ObjectHandle>*>(pressed)->push_back(event.other);
  return true;
}

// A left click where a unit and an item overlap, on a pixel where one of them is what the player
// sees (hiding its picture changes the pixel, hiding the other's does not; where the unit shows if
// it shows anywhere, nearest the middle): the level's press goes to that one. Which one it was,
// for the test to check what the click did.
GameObject* ExpectTheClickGoesToWhatShows(RunningGame& game, GameObject& unit, GameObject& item) {
  std::array<float, 4> overlap{};
  EXPECT_TRUE(Overlap(unit, item, overlap)) << unit.name << " and " << item.name << " do not overlap";
  SolutionPlayer player(game);
  int middleX = 0;
  int middleY = 0;
  const float middle[2] = {(overlap[0] + overlap[2]) / 2.0f, (overlap[1] + overlap[3]) / 2.0f};
  EXPECT_TRUE(player.WorldToPixel(middle[0], middle[1], middleX, middleY)) << "the overlap is out of view";
  // The overlap in window pixels, a pixel in from each border (borders are outside an area).
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  player.WorldToPixel(overlap[0], overlap[3], left, top);
  player.WorldToPixel(overlap[2], overlap[1], right, bottom);
  const L_Shader::FramePixels drawn = DrawnFrame();
  auto without = [](GameObject& object) {
    ComponentManagers::RenderLayer* picture = ShownPicture(object);
    if (picture != nullptr) picture->visible = false;
    L_Shader::FramePixels frame = DrawnFrame();
    if (picture != nullptr) picture->visible = true;
    return frame;
  };
  const L_Shader::FramePixels withoutUnit = without(unit);
  const L_Shader::FramePixels withoutItem = without(item);
  auto changes = [&](const L_Shader::FramePixels& frame, int x, int y) {
    return !std::equal(drawn.At(x, y), drawn.At(x, y) + 3, frame.At(x, y));
  };
  GameObject* shown = nullptr;
  int pixelX = -1;
  int pixelY = -1;
  long nearest = 0;
  for (GameObject* candidate : {&unit, &item}) {
    for (int y = std::max(top + 1, 0); y < bottom - 1 && y < drawn.height; ++y) {
      for (int x = std::max(left + 1, 0); x < right - 1 && x < drawn.width; ++x) {
        const bool unitShows = changes(withoutUnit, x, y);
        if (unitShows == changes(withoutItem, x, y) || unitShows != (candidate == &unit)) continue;
        const long distance =
            static_cast<long>(x - middleX) * (x - middleX) + static_cast<long>(y - middleY) * (y - middleY);
        if (pixelX < 0 || distance < nearest) {
          pixelX = x;
          pixelY = y;
          nearest = distance;
        }
      }
    }
    if (pixelX >= 0) {
      shown = candidate;
      break;
    }
  }
  EXPECT_NE(shown, nullptr) << "neither is alone what shows anywhere in the overlap";
  if (shown == nullptr) return nullptr;
  std::vector<EngineManagers::ObjectHandle> pressed;
  auto* map = ComponentSystemManager::Instance().GetLiveObject(game.Current()->GetTilemapObject());
  // Before the play stage's own listener, which takes the press.
  const int listener = map->GetComponent<ComponentManagers::EventHandler_C>()->AddListener(
      GameManagers::POINTER_OBJECT_PRESSED, -2, {&pressed, RecordPressedObject});
  player.Click(pixelX, pixelY, false);
  ComponentManagers::EventHandlerManager::Get().RemoveListener(
      map->GetComponent<ComponentManagers::EventHandler_C>(), GameManagers::POINTER_OBJECT_PRESSED, listener);
  EXPECT_EQ(pressed, std::vector<EngineManagers::ObjectHandle>{shown->handle})
      << shown->name << " shows there; the click went to "
      << (pressed.empty()                   ? "nothing"
          : pressed.front() == unit.handle ? unit.name
          : pressed.front() == item.handle ? item.name
                                           : "another object");
  return shown;
}

// Mansion_04 with Firey sent onto the generator's cell (14,16) instead of beside it: Sparky's spark
// clicked where the two overlap goes to the one the player sees there, and does what it does to
// that one: Firey is charged, or the generator starts and the exit lights.
TEST(DrawnInFront, ASkillClickedOnAFigureStandingAtAnItemGoesToTheOneDrawnOnTop) {
  RunningGame& game = RunningGame::Get("Mansion_04", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  engine_test::Play(game,
                    "until playing 900\n"
                    "key 1\nkey Q\nlclick object BedroomDoor\nframes 420\n"
                    "key 2\nrclick tile 16 4\nframes 600\nkey Q\nlclick object PantryDoor\nframes 420\n"
                    "rclick tile 15 16\nframes 60\n"
                    "key 3\nrclick tile 13 16\nframes 60\n"
                    "key 1\nrclick tile 14 16\nframes 1500\n"
                    "key 3\nkey Q\n");
  GameObject* firey = Named(game, "Firey");
  GameObject* generator = Named(game, "Gen1");
  GameObject* exit = Named(game, "Exit");
  ASSERT_NE(firey, nullptr);
  ASSERT_NE(generator, nullptr);
  ASSERT_NE(exit, nullptr);
  const L_Math::IVector2D cell = firey->GetComponent<ComponentManagers::TileOccupant_C>()->_curr;
  ASSERT_EQ(cell.x, 14);
  ASSERT_EQ(cell.y, 16);
  GameObject* shown = ExpectTheClickGoesToWhatShows(game, *firey, *generator);
  ASSERT_NE(shown, nullptr);
  bool fireyCharged = false;
  for (int frame = 0; frame < 180; ++frame) {
    fireyCharged = fireyCharged || firey->GetComponent<ComponentManagers::Status_C>()->electricTimer > 0.0;
    game.Frame();
  }
  const bool generatorOn =
      generator->GetComponent<ComponentManagers::Item_C>()->GetObjectState() == ITEM_STATE_ACTIVATED;
  const bool exitOn = exit->GetComponent<ComponentManagers::Item_C>()->GetObjectState() == ITEM_STATE_ACTIVATED;
  EXPECT_EQ(fireyCharged, shown == firey);
  EXPECT_EQ(generatorOn, shown == generator);
  EXPECT_EQ(exitOn, shown == generator);
}

// Prison_09: Sparky cuts the mains and both cells open; a freed prisoner, made after its cell,
// stands before it for a moment before it steps out. In the planning view, which slows the game
// tenfold, Windy's wind is clicked where the two overlap.
TEST(DrawnInFront, AClickOnAFreedPrisonerBeforeItsCellGoesToTheOneDrawnOnTop) {
  RunningGame& game = RunningGame::Get("Prison_09", PLAYED_GAME);
  ShutDownAtEnd shutDown{game};
  ASSERT_TRUE(game.ok);
  engine_test::Play(game, "key 3\nkey Q\nlclick object Mains1\nkey 2\n");
  GameObject* cell = Named(game, "Cell1");
  ASSERT_NE(cell, nullptr);
  SolutionPlayer player(game);
  const L_Math::Vector2D at = cell->GetComponent<ComponentManagers::Transform_C>()->_position;
  int pixelX = 0;
  int pixelY = 0;
  ASSERT_TRUE(player.BringIntoView(at.x, at.y, pixelX, pixelY));
  player.Key("Z");
  GameObject* prisoner = nullptr;
  std::array<float, 4> overlap{};
  for (int frame = 0; frame < 6000 && prisoner == nullptr; ++frame) {
    game.Frame();
    for (const EngineManagers::ObjectHandle handle :
         ComponentManagers::UnitManager::Get().GetUnitsOfTeam(TEAM_PRISONER)) {
      GameObject* freed = ComponentSystemManager::Instance().GetLiveObject(handle);
      if (freed != nullptr && Overlap(*freed, *cell, overlap)) prisoner = freed;
    }
  }
  ASSERT_NE(prisoner, nullptr) << "no prisoner stands before " << cell->name;
  player.Key("Q");
  GameObject* shown = ExpectTheClickGoesToWhatShows(game, *prisoner, *cell);
  ASSERT_NE(shown, nullptr);
  // What shows there is what Windy blows.
  GameObject* windy = Named(game, "Windy");
  ASSERT_NE(windy, nullptr);
  EXPECT_EQ(windy->GetComponent<ComponentManagers::Unit_C>()->currentAction.target, shown->handle) << player.Describe();
}

std::vector<GameObject*> Prisoners() {
  std::vector<GameObject*> found;
  auto& units = ComponentManagers::UnitManager::Get();
  for (const EngineManagers::ObjectHandle handle : units.GetUnitsOfTeam(TEAM_PRISONER)) {
    if (GameObject* object = ComponentSystemManager::Instance().GetLiveObject(handle)) found.push_back(object);
  }
  return found;
}

TEST(DrawnInFront, FreedPrisonersAreDrawnInFrontOfTheirOpenCellsAndStepOutOfThem) {
  RunningGame& game = RunningGame::Get("Prison_09", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  // Sparky cuts the mains: both cells open.
  Play(game, "key 3\nkey Q\nlclick object Mains1\n");
  for (int frame = 0; frame < 600 && Prisoners().size() < 2; ++frame) game.Frame();
  const std::vector<GameObject*> prisoners = Prisoners();
  ASSERT_EQ(prisoners.size(), 2u);
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  for (const char* name : {"Cell1", "Cell2"}) {
    SCOPED_TRACE(name);
    GameObject* cell = Named(game, name);
    ASSERT_NE(cell, nullptr);
    const ComponentManagers::Tile* cellTile = cell->GetComponent<ComponentManagers::TileOccupant_C>()->GetTile();
    GameObject* prisoner = nullptr;
    for (GameObject* candidate : prisoners) {
      if (candidate->GetComponent<ComponentManagers::TileOccupant_C>()->GetTile() == cellTile) prisoner = candidate;
    }
    ASSERT_NE(prisoner, nullptr) << "no prisoner on the open cell";
    // The cell's pixels with the prisoner drawn and without: the prisoner shows over the cell.
    const Box box = ScreenBox(game, *cell);
    ASSERT_TRUE(box.InView());
    const int left = static_cast<int>((box.left + 1.0f) * 0.5f * static_cast<float>(system.width));
    const int right = static_cast<int>((box.right + 1.0f) * 0.5f * static_cast<float>(system.width));
    const int top = static_cast<int>((1.0f - box.top) * 0.5f * static_cast<float>(system.height));
    const int bottom = static_cast<int>((1.0f - box.bottom) * 0.5f * static_cast<float>(system.height));
    const L_Shader::FramePixels with = DrawnFrame();
    auto* renderer = prisoner->GetComponent<ComponentManagers::Renderer_C>();
    renderer->HideLayer("Default");
    const L_Shader::FramePixels without = DrawnFrame();
    renderer->ShowLayer("Default");
    int differing = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (!std::equal(with.At(x, y), with.At(x, y) + 3, without.At(x, y))) ++differing;
      }
    }
    // A good part of the cell's picture: the prisoner is a person of about a cell's width.
    EXPECT_GT(differing, (right - left) * (bottom - top) / 10);
  }
  // A few seconds on, each stands on the floor beside its cell, out of it.
  player.Frames(240);
  for (GameObject* prisoner : prisoners) {
    const ComponentManagers::Tile* at = prisoner->GetComponent<ComponentManagers::TileOccupant_C>()->GetTile();
    ASSERT_NE(at, nullptr);
    SCOPED_TRACE(std::to_string(at->x) + "," + std::to_string(at->y));
    EXPECT_EQ(at->y, 4);
    int nearest = 99;
    for (const char* name : {"Cell1", "Cell2"}) {
      nearest = std::min(nearest, std::abs(Named(game, name)->GetComponent<ComponentManagers::TileOccupant_C>()->_curr.x - at->x));
    }
    EXPECT_GE(nearest, 1);
    EXPECT_LE(nearest, 2);
  }
  game.ShutDown();
}

}  // namespace drawn_in_front_test
