// The play interface's bars over the view, played on a copy of the shipped tree on the fixed clock:
// every level starts with the team clear of them, and the camera can bring every floor cell clear
// of them. Each test runs in a program of its own (one game a program).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "components/game_object.h"
#include "components/transform.h"
#include "game/level_state.h"
#include "presentation/ui_elem.h"
#include "render/camera.h"
#include "tests/engine/played_game.h"
#include "tests/engine/played_screen.h"
#include "tests/engine/running_game.h"
#include "world/tile.h"
#include "world/tile_grid.h"
#include "world/tile_occupant.h"
#include "world/tilemap.h"

// A namespace of its own: the program's files are compiled as one.
namespace interface_bars_test {

using EngineManagers::GameObject;
using engine_test::Box;
using engine_test::ElementBox;
using engine_test::GameElement;
using engine_test::Named;
using engine_test::OnEveryPlayLevel;
using engine_test::PLAYED_FROM_THE_START;
using engine_test::RunningGame;
using engine_test::ScreenBox;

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
TEST(InterfaceBars, EveryLevelStartsWithTheTeamClearOfTheBarsAndEveryFloorCellCanBeBroughtClear) {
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


}  // namespace interface_bars_test
