// What a second newcomer's play met, played through the window system's own key and mouse events
// on a copy of the shipped tree, on the fixed clock. Each test runs in a program of its own (one
// game a program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/interactable.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "game/level_state.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/frame_readback.h"
#include "render/renderer.h"
#include "tests/core/window_input.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_screen.h"
#include "tests/engine/running_game.h"
#include "tests/engine/solution_player.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

namespace {

using EngineManagers::ComponentSystemManager;
using EngineManagers::GameObject;
using engine_test::Box;
using engine_test::DrawnFrame;
using engine_test::ElementBox;
using engine_test::Named;
using engine_test::OnEveryPlayLevel;
using engine_test::Play;
using engine_test::PLAYED_FROM_THE_START;
using engine_test::PLAYED_GAME;
using engine_test::RunningGame;
using engine_test::ScreenBox;
using engine_test::SolutionPlayer;

ComponentManagers::UI_Elem* GameElement(RunningGame& game, const std::string& name) {
  GameObject* ui = Named(game, "GameUI");
  auto* interface = ui == nullptr ? nullptr : ui->GetComponent<ComponentManagers::UI_C>();
  return interface == nullptr ? nullptr : interface->ElementFromHandle(interface->GetElement(name));
}

std::vector<GameObject*> Prisoners() {
  std::vector<GameObject*> found;
  auto& units = ComponentManagers::UnitManager::Get();
  for (const EngineManagers::ObjectHandle handle : units.GetUnitsOfTeam(TEAM_PRISONER)) {
    if (GameObject* object = ComponentSystemManager::Instance().GetLiveObject(handle)) found.push_back(object);
  }
  return found;
}

TEST(SecondPlay, FreedPrisonersAreDrawnInFrontOfTheirOpenCellsAndStepOutOfThem) {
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

TEST(SecondPlay, NoHintButtonOnALevelWithoutAHint) {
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

TEST(SecondPlay, EscapeClosesTheHintCardAsItsOwnButtonDoes) {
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

// The objects drawn with the hover's highlight (and their names and icons) now.
std::vector<std::string> Highlighted() {
  std::vector<std::string> names;
  auto& interactables = ComponentManagers::InteractableManager::Get();
  for (int i = 0; i < interactables.wrappers.Used(); ++i) {
    auto& wrapper = interactables.wrappers.At(i);
    if (!wrapper.IsActive()) continue;
    const ComponentManagers::Interactable_C* interactable = wrapper.Component();
    if (interactable->hovered && interactable->owner != nullptr) names.push_back(interactable->owner->name);
  }
  return names;
}

TEST(SecondPlay, AHighlightLastsOnlyWhileThePointerIsOverItsObject) {
  RunningGame& game = RunningGame::Get("Prison_01", PLAYED_GAME);
  ASSERT_TRUE(game.ok);
  // Sparky walks under the pointer left on the floor, the skill is armed there and cast on the
  // mains.
  Play(game, "key 3\nrclick tile 6 4\nframes 120\nkey Q\nlclick object Mains1\nframes 240\n");
  // The pointer off to an empty corner of the cell.
  SolutionPlayer player(game);
  const ComponentManagers::Tilemap_C& map = *game.Current()->GetTilemap();
  const L_Math::Vector2D corner = map.TileToWorld(2, 2);
  int pixelX = 0;
  int pixelY = 0;
  ASSERT_TRUE(player.WorldToPixel(corner.x, corner.y, pixelX, pixelY));
  player.MovePointer(pixelX, pixelY);
  player.Frames(10);
  EXPECT_EQ(Highlighted(), std::vector<std::string>{});
  game.ShutDown();
}

// The interface's bars, across the view: at the top down to the lowest of the character bar and
// the restart and hint buttons, at the bottom up to the pop-up's top. A hint button hidden for
// good (a level without a hint) reaches down nowhere.
std::vector<Box> Bars(RunningGame& game) {
  float topEdge = 1.0f;
  for (const std::string name : {"MenuArea", "RetryBtn", "HintBtn"}) {
    ComponentManagers::UI_Elem* element = GameElement(game, name);
    if (element != nullptr && (name != "HintBtn" || element->visible)) topEdge = std::min(topEdge, ElementBox(*element).bottom);
  }
  ComponentManagers::UI_Elem* popup = GameElement(game, "PopupArea");
  const float bottomEdge = popup == nullptr ? -1.0f : ElementBox(*popup).top;
  return {{-1.0f, topEdge, 1.0f, 1.0f}, {-1.0f, -1.0f, 1.0f, bottomEdge}};
}

bool ClearOf(const Box& box, const std::vector<Box>& bars) {
  return box.InView() && std::none_of(bars.begin(), bars.end(), [&](const Box& bar) { return bar.Overlaps(box); });
}

// The camera's centres along one axis that panning reaches at the zoom: the level's limits less
// the half view, sampled every few world units; one centre where the view is as wide as the level.
std::vector<float> Reach(float low, float high, float half) {
  constexpr float STEP = 5.0f;
  // As the camera clamps it: a level narrower than the view lines up with its right and top edges.
  if (high - low <= 2.0f * half) return {high - half};
  std::vector<float> centres;
  for (float at = low + half; at < high - half; at += STEP) centres.push_back(at);
  centres.push_back(high - half);
  return centres;
}

// The view and the interface keep the proportions of the window the game starts with (the
// configured 1280 x 720) in any window and in full screen, the only other window the options
// offer: what is clear of the bars is the same at every size.
TEST(SecondPlay, EveryLevelStartsWithTheTeamClearOfTheBarsAndEveryFloorCellCanBeBroughtClear) {
  RunningGame& game = RunningGame::Get("", PLAYED_FROM_THE_START);
  ASSERT_TRUE(game.ok);
  ASSERT_NO_FATAL_FAILURE(OnEveryPlayLevel(game, [&] {
    ComponentManagers::Camera_C& camera = *game.Current()->GetCamera();
    const ComponentManagers::Tilemap_C& map = *game.Current()->GetTilemap();
    const std::vector<Box> bars = Bars(game);

    // Where the characters stand as play begins; and the union of their pictures about the centre
    // of the cell each stands on, in world units, to stand them on every other floor cell.
    Box around{0.0f, 0.0f, 0.0f, 0.0f};
    for (const char* name : {"Firey", "Windy", "Sparky"}) {
      GameObject* character = Named(game, name);
      if (character == nullptr) continue;
      const Box box = ScreenBox(game, *character);
      EXPECT_TRUE(ClearOf(box, bars)) << name << " starts at screen " << box.left << ".." << box.right << ", "
                                      << box.bottom << ".." << box.top;
      const auto* transform = character->GetComponent<ComponentManagers::Transform_C>();
      const L_Math::IVector2D cell = character->GetComponent<ComponentManagers::TileOccupant_C>()->_curr;
      const L_Math::Vector2D centre = map.TileToWorld(cell.x, cell.y);
      const float halfW = std::abs(transform->_scale.x) / 2.0f;
      const float halfH = std::abs(transform->_scale.y) / 2.0f;
      around.left = std::min(around.left, transform->_position.x - halfW - centre.x);
      around.right = std::max(around.right, transform->_position.x + halfW - centre.x);
      around.bottom = std::min(around.bottom, transform->_position.y - halfH - centre.y);
      around.top = std::max(around.top, transform->_position.y + halfH - centre.y);
    }

    // Every open cell on a floor, at some centre the camera pans to at the start's zoom.
    const float halfW = camera.HalfWidth();
    const float halfH = camera.HalfHeight();
    const L_Math::Vector2D middle = camera.GetPosition();
    const L_Math::Vector2D corner = camera.WorldToScreen(middle.x + halfW, middle.y + halfH);
    ASSERT_NEAR(corner.x, 1.0f, 1e-3f);
    ASSERT_NEAR(corner.y, 1.0f, 1e-3f);
    const L_Math::Rect limits = game.Current()->GetLimits();
    const std::vector<float> columns = Reach(limits.left, limits.right, halfW);
    const std::vector<float> rows = Reach(limits.bottom, limits.top, halfH);
    std::string hidden;
    for (std::uint32_t y = 0; y < map.grid->height; ++y) {
      for (std::uint32_t x = 0; x < map.grid->width; ++x) {
        const ComponentManagers::Tile* tile = map.grid->TileAt(x, y);
        const auto solid = [](const ComponentManagers::Tile* t) { return t != nullptr && (t->CollisionID & 1) != 0; };
        if (solid(tile) || !solid(tile->down)) continue;
        const L_Math::Vector2D centre = map.TileToWorld(static_cast<int>(x), static_cast<int>(y));
        const Box world = around.Shifted(centre.x, centre.y);
        bool clear = false;
        for (const float cx : columns) {
          for (const float cy : rows) {
            const Box screen{(world.left - cx) / halfW, (world.bottom - cy) / halfH, (world.right - cx) / halfW,
                             (world.top - cy) / halfH};
            clear = clear || ClearOf(screen, bars);
          }
        }
        if (!clear) hidden += " " + std::to_string(x) + "," + std::to_string(y);
      }
    }
    EXPECT_EQ(hidden, "") << "floor cells the camera cannot bring clear of the bars";
  }));
  game.ShutDown();
}

}  // namespace
