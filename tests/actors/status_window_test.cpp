// The shipped test room in the game's window: a burning character shows its fire layer animating
// over it, the dark room in the upper left corner lifts while its wall torch burns and comes back
// when the torch goes out, and the characters' bar shows a character's state.

#include <gtest/gtest.h>

#include <string>

#include "actors/character.h"
#include "actors/level_hooks.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "core/time_manager.h"
#include "presentation/animation.h"
#include "presentation/ui_manager.h"
#include "tests/actors/room_window.h"
#include "tests/world/world_fixture.h"
#include "world/darkness.h"
#include "world/tile.h"
#include "world/tile_grid.h"

namespace status_window_test {

using namespace RoomWindow;

// Pixels of the box that are (nearly) black.
int DarkPixels(const L_Shader::FramePixels& frame, Box box) {
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const std::uint8_t* p = frame.At(x, y);
      if (p[0] + p[1] + p[2] < 24) ++count;
    }
  }
  return count;
}

int Area(Box box) { return (box.right - box.left) * (box.bottom - box.top); }

class ElementsInWindow : public RoomWindowTest {
 protected:
  void SetUp() override {
    RoomWindowTest::SetUp();
    WorldTest::Ticks() = 0;
    time.SetClock(WorldTest::FakeCounter, 1'000'000);
    time.timeScale = 1.0;
    time.Update();
  }

  // One frame of the parts that act here, with a frame of that many seconds.
  void Frame(double seconds = 0.016) {
    WorldTest::Ticks() += static_cast<std::int64_t>(seconds * 1'000'000.0 + 0.5);
    time.Update();
    system.GetComponentManager<TilemapManager>()->Update();
    StatusManager::Get().Update();
    DarknessManager::Get().Update();
    system.GetComponentManager<CharacterManager>()->Update();
    AnimationManager::Get().Update();
  }

  TimeManager& time = TimeManager::Instance();
};

TEST_F(ElementsInWindow, ABurningCharacterShowsItsFireAnimatingOverIt) {
  GameObject& sparky = Named("Sparky");
  // The figure's own idle stands still, so that what moves is the fire.
  sparky.GetComponent<Animation_C>()->GetCurrentAnimation("Default")->playing = false;
  // Sparky stands on cell (8, 4) and is a tile and a half tall and wide.
  const Box figure{CellBox(8, 4).left - 15, CellBox(8, 4).top - 30, CellBox(8, 4).right + 15, CellBox(8, 4).bottom};
  Frame();
  const L_Shader::FramePixels before = DrawAndRead("status_before");

  Status_C& status = *sparky.GetComponent<Status_C>();
  status.fireTimer = 1.0;
  Frame();
  const L_Shader::FramePixels burning = DrawAndRead("status_burning");
  EXPECT_GT(ChangedPixels(before, burning, figure), 400) << "the flames are drawn over the figure";
  const AnimData& flames = *sparky.GetComponent<Animation_C>()->GetCurrentAnimation("StatusFire");
  const int firstFrame = flames.frame;
  for (int i = 0; i < 5; ++i) Frame(0.05);
  EXPECT_NE(flames.frame, firstFrame);
  const L_Shader::FramePixels later = DrawAndRead("status_burning_later");
  EXPECT_GT(ChangedPixels(burning, later, figure), 50) << "the flames move";

  while (status.fireTimer > 0.0) Frame(0.05);
  const L_Shader::FramePixels out = DrawAndRead("status_out");
  EXPECT_EQ(ChangedPixels(before, out, figure), 0) << "once the fire is out the figure is as before";
}

TEST_F(ElementsInWindow, TheDarkRoomLiftsWhileItsTorchBurnsAndReturnsWhenItGoesOut) {
  // The dark room covers cells (1..4, 1..4); the torch hangs on cell (3, 3), Firey stands on (2, 4).
  const Box room{CellBox(1, 1).left, CellBox(1, 1).top, CellBox(4, 4).right, CellBox(4, 4).bottom};
  const Box torch = CellBox(3, 3);
  Frame();
  const L_Shader::FramePixels dark = DrawAndRead("dark_room");
  EXPECT_EQ(DarkPixels(dark, room), Area(room)) << "nothing of the room shows, Firey included";
  Darkness_C& area = *Named("DarkRoom").GetComponent<Darkness_C>();
  EXPECT_EQ(area.coveredTiles.size(), 16u);

  Tile& torchCell = *CurrentTilemap()->grid->TileAt(3, 3);
  torchCell.AddStatus({TILE_STATUS_FIRE, 1.0f, 1.0f}, true);
  Frame();
  EXPECT_FALSE(area._darknessOn);
  const L_Shader::FramePixels lit = DrawAndRead("dark_room_lit");
  EXPECT_LT(DarkPixels(lit, room), Area(room) / 4) << "the room shows";
  EXPECT_GT(ChangedPixels(dark, lit, torch), 200) << "the torch shows on its wall";

  while (torchCell.HasStatus(TILE_STATUS_FIRE)) Frame(0.05);
  Frame();
  EXPECT_TRUE(area._darknessOn);
  const L_Shader::FramePixels again = DrawAndRead("dark_room_again");
  EXPECT_EQ(ChangedPixels(dark, again, room), 0) << "the room is dark again";
}

TEST_F(ElementsInWindow, TheCharactersBarShowsEachCharactersState) {
  const L_Shader::FramePixels empty = DrawAndRead("bar_empty");
  const ObjectHandle bar = system.CreateObject(false, "CharacterBar", "CharacterBar", "");
  GameObject& barObject = *system.GetObject(bar);
  barObject.AddComponent<Transform_C>();
  barObject.AddObjectComponent("Renderer_C", "{}");
  barObject.AddObjectComponent("EventHandler_C", "{}");
  barObject.AddObjectComponent("UI_C", R"({"_uiFile": "CharacterBar", "_ignoreTransform": true})");
  barObject.Initialise();
  LevelHooks().mainInterface = [bar] { return bar; };
  UI_C& ui = *barObject.GetComponent<UI_C>();
  const auto part = [&](const std::string& name) -> UI_Elem& { return *ui.ElementFromHandle(ui.GetElement(name)); };
  // The buttons sit along the bottom left, each a fifth of the window wide.
  const auto button = [&](const std::string& name) {
    const UI_Elem& element = part(name);
    const L_Math::Vector2D p = element.GetPosition(false);
    const L_Math::Vector2D s = element.GetScale(false);
    const auto px = [](float x) { return static_cast<int>((x + 1.0f) * 0.5f * WIDTH); };
    const auto py = [](float y) { return static_cast<int>((1.0f - y) * 0.5f * HEIGHT); };
    return Box{px(p.x - s.x * 0.5f), py(p.y + s.y * 0.5f), px(p.x + s.x * 0.5f), py(p.y - s.y * 0.5f)};
  };
  Frame();
  const L_Shader::FramePixels alive = DrawAndRead("bar_alive");
  for (const char* name : {"FireyBtn", "SparkyBtn", "WindyBtn"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(part(name).visible);
    EXPECT_GT(ChangedPixels(empty, alive, button(name)), 1000) << "the portrait shows";
  }
  EXPECT_EQ(ui.ElementFromHandle(part("FireyBtn").FindChild("Image"))->GetImageName(), "Icon_Firey_Idle");

  Named("Windy").GetComponent<Unit_C>()->_health = 0.0f;
  Named("Firey").GetComponent<Status_C>()->fireTimer = 2.0;
  Frame();
  const L_Shader::FramePixels changed = DrawAndRead("bar_changed");
  EXPECT_EQ(ui.ElementFromHandle(part("WindyBtn").FindChild("Image"))->GetImageName(), "Icon_Windy_Dead");
  EXPECT_TRUE(ui.ElementFromHandle(part("WindyBtn").FindChild("Overlay"))->visible);
  EXPECT_TRUE(ui.ElementFromHandle(part("FireyBtn").FindChild("FireEffect"))->visible);
  EXPECT_GT(ChangedPixels(alive, changed, button("WindyBtn")), 500);
  EXPECT_GT(ChangedPixels(alive, changed, button("FireyBtn")), 50);
  EXPECT_EQ(ChangedPixels(alive, changed, button("SparkyBtn")), 0);
}

}  // namespace status_window_test
