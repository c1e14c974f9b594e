// Levels played through the window system's own key and mouse events on a copy of the shipped
// tree, on the fixed clock: what a player meets on the way. Each test runs in a program of its own
// (one game a program).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/unit.h"
#include "behavior/path_limits.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/system_manager.h"
#include "game/level_state.h"
#include "presentation/anim_data.h"
#include "presentation/animation.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/frame_readback.h"
#include "render/renderer_manager.h"
#include "tests/core/window_input.h"
#include "tests/engine/played_game.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/physics.h"
#include "world/tile.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace {

using EngineManagers::ComponentSystemManager;
using EngineManagers::GameObject;
using engine_test::Named;
using engine_test::Play;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::SolutionPlayer;

ComponentManagers::Camera_C& CameraOf(RunningGame& game) { return *game.Current()->GetCamera(); }

std::string AnimationOf(GameObject& object) {
  auto* animation = object.GetComponent<ComponentManagers::Animation_C>();
  ComponentManagers::AnimData* playing = animation == nullptr ? nullptr : animation->GetCurrentAnimation("Default");
  return playing == nullptr ? std::string() : playing->name;
}

TEST(PlayInput, ALaserThatIsOffLooksOffUntilItsMainsAreOn) {
  RunningGame& game = RunningGame::Get("Prison_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  GameObject* laser = Named(game, "Laser1");
  ASSERT_NE(laser, nullptr);
  EXPECT_EQ(AnimationOf(*laser), "Laser_Deactivated");
  // Sparky switches the mains on, and the laser is armed.
  Play(game, "key 3\nkey Q\nlclick object Mains1\nframes 420\n");
  EXPECT_EQ(AnimationOf(*laser), "Laser_Activated");
  game.ShutDown();
}

TEST(PlayInput, OrdersNeverTakeACharacterThroughAWall) {
  RunningGame& game = RunningGame::Get("Mansion_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  GameObject* windy = Named(game, "Windy");
  ASSERT_NE(windy, nullptr);
  auto* occupant = windy->GetComponent<ComponentManagers::TileOccupant_C>();
  auto* physics = windy->GetComponent<ComponentManagers::Physics_C>();
  const ComponentManagers::Tilemap_C* map = game.Current()->GetTilemap();
  ASSERT_NE(map, nullptr);
  // The wine cellar is sealed until the cask's blast: an order there leaves Windy where she is.
  Play(game, "key 2\nrclick tile 25 14\nframes 120\n");
  EXPECT_EQ(occupant->_curr.x, 3);
  EXPECT_EQ(occupant->_curr.y, 14);
  EXPECT_EQ(physics->velocity.x, 0.0f);
  // A right click on the top of the kitchen stairs takes her up them, never into a wall.
  Play(game, "rclick tile 17 9\n");
  for (int frame = 0; frame < 600; ++frame) {
    game.Frame();
    const ComponentManagers::Tile* cell = occupant->GetTile();
    ASSERT_NE(cell, nullptr) << "frame " << frame;
    ASSERT_EQ(cell->CollisionID & L_BehaviorTree::COLLISION_SOLID_BIT, 0) << "frame " << frame << " at " << cell->x << "," << cell->y;
  }
  EXPECT_EQ(occupant->_curr.x, 17);
  EXPECT_EQ(occupant->_curr.y, 9);
  EXPECT_EQ(physics->velocity.x, 0.0f);
  game.ShutDown();
}

// Mansion_01 played to the cask's blast, which opens the hall's floor over the wine cellar; Windy
// waits at the top of the kitchen stairs, west of the hole.
const char* const MANSION_01_TO_THE_BLAST =
    "key 3\nkey Q\nlclick object Gen1\nframes 400\n"
    "key 1\nrclick object DumbwaiterBottom\nframes 900\nkey Q\nlclick object StudyDoor\nframes 400\n"
    "key 2\nrclick tile 16 9\nframes 900\n"
    "key 1\nrclick tile 24 4\nframes 900\nkey Q\nlclick object Cask\nframes 600\nkey 2\n";

// Frames until the character stands still on the cell with no order left, at most the count;
// whether it fell on the way.
bool WalkEnds(RunningGame& game, GameObject& character, int frames) {
  auto* physics = character.GetComponent<ComponentManagers::Physics_C>();
  auto* unit = character.GetComponent<ComponentManagers::Unit_C>();
  bool fell = false;
  for (int frame = 0; frame < frames; ++frame) {
    game.Frame();
    fell = fell || physics->falling;
    if (!physics->falling && unit->finalAction.targetTile == nullptr && unit->currentAction.targetTile == nullptr &&
        physics->velocity.x == 0.0f) {
      break;
    }
  }
  return fell;
}

TEST(PlayInput, AWalkAcrossADropGoesOnFromWhereTheCharacterLands) {
  RunningGame& game = RunningGame::Get("Mansion_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  Play(game, MANSION_01_TO_THE_BLAST);
  GameObject* windy = Named(game, "Windy");
  ASSERT_NE(windy, nullptr);
  auto* occupant = windy->GetComponent<ComponentManagers::TileOccupant_C>();
  ASSERT_EQ(occupant->_curr.y, 9);
  // Through the hole and on along the cellar's floor, one order.
  Play(game, "rclick tile 30 14\n");
  EXPECT_TRUE(WalkEnds(game, *windy, 900));
  EXPECT_EQ(occupant->_curr.x, 30);
  EXPECT_EQ(occupant->_curr.y, 14);
  game.ShutDown();
}

TEST(PlayInput, AWalkOrderedDuringAFallIsWalkedOnceLanded) {
  RunningGame& game = RunningGame::Get("Mansion_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  Play(game, MANSION_01_TO_THE_BLAST);
  GameObject* windy = Named(game, "Windy");
  ASSERT_NE(windy, nullptr);
  auto* occupant = windy->GetComponent<ComponentManagers::TileOccupant_C>();
  auto* physics = windy->GetComponent<ComponentManagers::Physics_C>();
  auto* unit = windy->GetComponent<ComponentManagers::Unit_C>();
  const ComponentManagers::Tilemap_C* map = game.Current()->GetTilemap();
  SolutionPlayer player(game);
  // Into the hole's first column; then the cellar's farthest cell to the east in view.
  Play(game, "rclick tile 23 14\n");
  int column = 31;
  int pixelX = 0;
  int pixelY = 0;
  for (; column > 25; --column) {
    const L_Math::Vector2D far = map->TileToWorld(column, 14);
    if (player.WorldToPixel(far.x, far.y, pixelX, pixelY)) break;
  }
  ASSERT_GT(column, 25);
  for (int frame = 0; frame < 600 && !physics->falling; ++frame) game.Frame();
  ASSERT_TRUE(physics->falling);
  // The right click on the far end while she falls.
  WindowInput::Push({WindowInput::Motion(pixelX, pixelY), WindowInput::ButtonEvent(pixelX, pixelY, true, SDL_BUTTON_RIGHT),
                     WindowInput::ButtonEvent(pixelX, pixelY, false, SDL_BUTTON_RIGHT)});
  bool orderedInTheAir = false;
  for (int frame = 0; frame < 3; ++frame) {
    game.Frame();
    const ComponentManagers::Tile* ordered = unit->currentAction.targetTile;
    if (ordered != nullptr && ordered->x == column && physics->falling) orderedInTheAir = true;
  }
  ASSERT_TRUE(orderedInTheAir);
  WalkEnds(game, *windy, 900);
  EXPECT_EQ(occupant->_curr.x, column);
  EXPECT_EQ(occupant->_curr.y, 14);
  game.ShutDown();
}

TEST(PlayInput, FreedPrisonersNeverAttackTheCharacters) {
  RunningGame& game = RunningGame::Get("Prison_09", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  // The mains off open both cells; Windy walks between the two freed prisoners and waits there.
  Play(game, "key 3\nkey Q\nlclick object Mains1\nframes 420\nkey 2\nrclick tile 17 4\nframes 1200\n");
  for (const char* name : {"Firey", "Windy", "Sparky"}) {
    SCOPED_TRACE(name);
    GameObject* character = Named(game, name);
    ASSERT_NE(character, nullptr);
    auto* unit = character->GetComponent<ComponentManagers::Unit_C>();
    EXPECT_EQ(unit->_health, unit->_maxHealth);
  }
  auto* windy = Named(game, "Windy")->GetComponent<ComponentManagers::TileOccupant_C>();
  EXPECT_EQ(windy->_curr.y, 4);
  EXPECT_NEAR(windy->_curr.x, 17, 1);
  game.ShutDown();
}

TEST(PlayInput, WheelAndKeysZoomWithinTheLevel) {
  RunningGame& game = RunningGame::Get("Prison_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  ComponentManagers::Camera_C& camera = CameraOf(game);
  const float fitted = camera._zoom;
  ASSERT_GT(fitted, 0.0f);
  struct ZoomCase {
    const char* input;
    float expected;
  };
  // In multiples of the zoom at which the view just fits the level; it never shows more than that.
  const ZoomCase cases[] = {{"PageUp", 1.5f}, {"PageUp", 2.0f}, {"PageUp", 2.0f}, {"PageDown", 1.5f},
                            {"PageDown", 1.0f}, {"PageDown", 1.0f}, {"wheel up", 1.3f}, {"Home", 1.0f},
                            {"wheel up", 1.3f}, {"wheel down", 1.0f}};
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string input = c.input;
    if (input == "wheel up") {
      player.Wheel(3);
    } else if (input == "wheel down") {
      player.Wheel(-5);
    } else {
      player.Key(input);
    }
    EXPECT_NEAR(camera._zoom, fitted * c.expected, 1e-3f);
  }
  game.ShutDown();
}

TEST(PlayInput, ArrowKeysPanBySpeedTimesTheFrameTime) {
  RunningGame& game = RunningGame::Get("Prison_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  ComponentManagers::Camera_C& camera = CameraOf(game);
  // Closer in, the view has room to move.
  player.Key("PageUp");
  player.Frames(30);
  const float before = camera.GetPosition().x;
  player.PushKey("Right", true);
  // The key goes down with the first frame that takes its event.
  std::vector<float> steps;
  float last = before;
  for (int frame = 0; frame < 20; ++frame) {
    game.Frame();
    const float now = camera.GetPosition().x;
    if (now != last) steps.push_back(now - last);
    last = now;
  }
  player.PushKey("Right", false);
  player.Frames(8);
  ASSERT_GE(steps.size(), 5u);
  // PAN_SPEED 1 x 600 world units a second, 1/60 s a frame.
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) EXPECT_NEAR(steps[i], 10.0f, 0.01f) << "step " << i;
  game.ShutDown();
}

TEST(PlayInput, TheEdgePansOnlyFromTheVeryEdgeAfterARest) {
  RunningGame& game = RunningGame::Get("Tutorial_03", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  ComponentManagers::Camera_C& camera = CameraOf(game);
  player.Key("PageUp");
  player.Frames(30);
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  const int middleY = system.height / 2;
  // A tenth of the screen from its edge, where targets sit: the view stays.
  const float start = camera.GetPosition().x;
  player.MovePointer(system.width - system.width / 10, middleY);
  player.Frames(60);
  EXPECT_EQ(camera.GetPosition().x, start);
  // At the very edge, passing through: still nothing.
  player.MovePointer(system.width - 2, middleY);
  EXPECT_EQ(camera.GetPosition().x, start);
  player.MovePointer(system.width / 2, middleY);
  player.Frames(30);
  EXPECT_EQ(camera.GetPosition().x, start);
  // Resting there, the view follows the pointer to the right.
  player.MovePointer(system.width - 2, middleY);
  player.Frames(60);
  EXPECT_GT(camera.GetPosition().x, start);
  player.MovePointer(system.width / 2, middleY);
  game.ShutDown();
}

TEST(PlayInput, TheEdgePansBySpeedTimesTheFrameTime) {
  RunningGame& game = RunningGame::Get("Tutorial_03", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  ComponentManagers::Camera_C& camera = CameraOf(game);
  player.Key("PageUp");
  player.Frames(30);
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  // Resting at the right edge, past the wait.
  player.MovePointer(system.width - 2, system.height / 2);
  player.Frames(20);
  struct FrameCase {
    const char* name;
    std::int64_t ticks;
    float step;
  };
  // 300 world units a second of the frame's own time.
  const FrameCase cases[] = {{"60 frames a second", RunningGame::TICKS_PER_FRAME, 5.0f},
                             {"30 frames a second", 2 * RunningGame::TICKS_PER_FRAME, 10.0f},
                             {"60 frames a second again", RunningGame::TICKS_PER_FRAME, 5.0f}};
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    game.ticksPerFrame = c.ticks;
    // The step a frame decides is taken in the next.
    player.Frames(2);
    for (int frame = 0; frame < 3; ++frame) {
      const float before = camera.GetPosition().x;
      game.Frame();
      EXPECT_NEAR(camera.GetPosition().x - before, c.step, 0.01f) << "frame " << frame;
    }
  }
  game.ticksPerFrame = RunningGame::TICKS_PER_FRAME;
  player.MovePointer(system.width / 2, system.height / 2);
  game.ShutDown();
}

TEST(PlayInput, HomeResetsTheViewToTheLevelsStart) {
  RunningGame& game = RunningGame::Get("Prison_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  ComponentManagers::Camera_C& camera = CameraOf(game);
  const float startZoom = camera._zoom;
  const L_Math::Vector2D start = camera.GetPosition();
  // Closer in, elsewhere, and with a character selected.
  player.Key("PageUp");
  player.Key("PageUp");
  player.Key("2");
  player.PushKey("Right", true);
  player.PushKey("Up", true);
  player.Frames(40);
  player.PushKey("Right", false);
  player.PushKey("Up", false);
  player.Frames(8);
  ASSERT_GT(camera._zoom, startZoom);
  ASSERT_GT(std::fabs(camera.GetPosition().x - start.x) + std::fabs(camera.GetPosition().y - start.y), 50.0f);
  player.Key("Home");
  player.Frames(30);
  EXPECT_NEAR(camera._zoom, startZoom, 1e-4f);
  // The pan of a tenth of a second ends on the start.
  EXPECT_EQ(camera.GetPosition().x, start.x);
  EXPECT_EQ(camera.GetPosition().y, start.y);
  game.ShutDown();
}

// The frame's pixel at the window point, as drawn now.
std::uint32_t PixelAt(int x, int y) {
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  ComponentManagers::RendererManager& renderers = ComponentManagers::RendererManager::Get();
  renderers.DrawFrame();
  const L_Shader::FramePixels frame = L_Shader::ReadBackFrame(system.width, system.height);
  renderers.EndFrame();
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(system.width) + static_cast<std::size_t>(x)) * 4;
  return static_cast<std::uint32_t>(frame.rgba[at]) << 16 | static_cast<std::uint32_t>(frame.rgba[at + 1]) << 8 |
         frame.rgba[at + 2];
}

TEST(PlayInput, TheInterfaceIsDrawnOverEveryObjectOfTheWorld) {
  RunningGame& game = RunningGame::Get("Prison_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  ComponentManagers::Camera_C& camera = CameraOf(game);
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  auto* windy = Named(game, "Windy")->GetComponent<ComponentManagers::Transform_C>();
  const L_Math::Vector2D home = windy->_position;
  const L_Math::Vector2D size = windy->_scale;
  struct Spot {
    const char* name;
    int x;
    int y;
    bool paused;
  };
  // Firey's portrait in the character bar, and the middle of the pause menu.
  const Spot spots[] = {{"character bar", 65, 65, false}, {"pause menu", system.width / 2, system.height / 2, true}};
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.name);
    if (spot.paused) player.Key("Escape");
    player.Frames(120);
    const L_Math::Vector2D screen{2.0f * static_cast<float>(spot.x) / static_cast<float>(system.width) - 1.0f,
                                  1.0f - 2.0f * static_cast<float>(spot.y) / static_cast<float>(system.height)};
    const std::uint32_t without = PixelAt(spot.x, spot.y);
    // Windy, large, right under the spot: the interface still shows as it was.
    windy->_position = camera.ScreenToWorld(screen.x, screen.y);
    windy->_scale = {size.x * 4.0f, size.y * 4.0f};
    const std::uint32_t with = PixelAt(spot.x, spot.y);
    windy->_position = home;
    windy->_scale = size;
    EXPECT_EQ(with, without);
  }
  game.ShutDown();
}

TEST(PlayInput, TheQuitQuestionTakesEveryClickUntilAnswered) {
  RunningGame& game = RunningGame::Get("", {.ownTree = true, .fixedSteps = true, .fromStart = true, .draws = false});
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  // Past the logo with a click, to the main menu.
  player.Frames(60);
  player.Click(640, 360, false);
  player.Frames(240);
  ASSERT_EQ(game.Current()->GetName(), "Stage_MainMenu");
  // Quit, then START below the question.
  player.Click(1024, 540, false);
  player.Frames(120);
  auto* question = Named(game, "ConfirmationUI")->GetComponent<ComponentManagers::UI_C>();
  ASSERT_TRUE(question->IsLayerVisible());
  player.Click(640, 641, false);
  player.Frames(240);
  EXPECT_EQ(game.Current()->GetName(), "Stage_MainMenu");
  EXPECT_TRUE(question->IsLayerVisible());
  game.ShutDown();
}

TEST(PlayInput, TheQuitQuestionTakesEveryKeyUntilAnswered) {
  RunningGame& game = RunningGame::Get("", {.ownTree = true, .fixedSteps = true, .fromStart = true, .draws = false});
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  player.Frames(60);
  player.Click(640, 360, false);
  player.Frames(240);
  ASSERT_EQ(game.Current()->GetName(), "Stage_MainMenu");
  auto* menu = Named(game, "MenuUI")->GetComponent<ComponentManagers::UI_C>();
  auto* question = Named(game, "ConfirmationUI")->GetComponent<ComponentManagers::UI_C>();
  auto focusName = [&menu]() {
    const ComponentManagers::UI_Elem* element = menu->ElementFromHandle(menu->focus);
    return element == nullptr ? std::string() : element->GetName();
  };
  // Keyboard mode; the focus starts on START, and the way back from it wraps to QUIT.
  player.Key("Down");
  player.Key("Up");
  ASSERT_EQ(focusName(), "BtnStart");
  player.Key("Up");
  ASSERT_EQ(focusName(), "BtnQuit");
  // QUIT pressed, and at once, while its question comes up, Down to START and Space.
  for (const char* key : {"Space", "Down", "Space"}) {
    player.PushKey(key, true);
    player.PushKey(key, false);
  }
  player.Frames(240);
  ASSERT_EQ(game.Current()->GetName(), "Stage_MainMenu");
  ASSERT_TRUE(question->IsLayerVisible());
  // The keys that move over the menu leave it as it is behind the question.
  for (const char* key : {"Down", "Up", "Tab"}) {
    SCOPED_TRACE(key);
    player.Key(key);
    EXPECT_EQ(focusName(), "BtnQuit");
    EXPECT_TRUE(question->IsLayerVisible());
  }
  // Escape answers No, as Enter and Space do.
  player.Key("Escape");
  player.Frames(120);
  EXPECT_FALSE(question->IsLayerVisible());
  EXPECT_EQ(game.Current()->GetName(), "Stage_MainMenu");
  EXPECT_FALSE(game.HasQuit());
  game.ShutDown();
}

TEST(PlayInput, AMenuButtonShowsItsHoverImageOnThePointersFirstMoveOverIt) {
  RunningGame& game = RunningGame::Get("", {.ownTree = true, .fixedSteps = true, .fromStart = true, .draws = false});
  ASSERT_TRUE(game.ok);
  SolutionPlayer player(game);
  player.Frames(60);
  player.Click(640, 360, false);
  player.Frames(240);
  ASSERT_EQ(game.Current()->GetName(), "Stage_MainMenu");
  auto* menu = Named(game, "MenuUI")->GetComponent<ComponentManagers::UI_C>();
  ComponentManagers::UI_Elem* start = menu->ElementFromHandle(menu->GetElement("BtnStart"));
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start->GetImageName(), "Btn_Start");
  // From beside the button onto it in one move, as a quick hand does.
  WindowInput::Push({WindowInput::Motion(640, 641)});
  player.Frames(2);
  EXPECT_EQ(start->GetImageName(), "Btn_Start_Hover");
  WindowInput::Push({WindowInput::Motion(640, 200)});
  player.Frames(2);
  EXPECT_EQ(start->GetImageName(), "Btn_Start");
  game.ShutDown();
}

}  // namespace
