// The level's pointer events over its tiles, the objects whose trigger areas lie under the
// pointer and an interface that blocks events, in the order a player's moves and clicks give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/messages.h"
#include "tests/game/level_fixture.h"

namespace game_test {

using namespace GameManagers;
using EngineManagers::NONE_OBJECT;
using EngineManagers::ObjectHandle;

// The level: the 20 x 12 map of Tutorial_01 (30 world units a tile, centred on the origin, so
// x -300..300 and y -180..180), a guard whose trigger area is the tile (13, 7), and a panel that
// blocks events over the window's upper left (-0.7..-0.3 across, 0.3..0.7 up). The camera shows
// a world unit per pixel: a pointer x in -1..1 is 640 world units, a y 360.
const char* const POINTER_LEVEL = R"({"Level": {"LevelName": "Tutorial_01"},
    "g": {"ObjectType": "Thing", "ObjectName": "Guard", "Components": {
      "Transform_C": {"_position": {"Type": "Vector2D", "X": 105, "Y": -45},
                      "_scale": {"Type": "Vector2D", "X": 30, "Y": 30}},
      "Trigger_C": {"_triggerAreas": {"Type": "Vector::Trigger", "Size": 1, "Elements": {"0": {"Layer": 0,
          "Area": {"Type": "Rect", "Left": -0.5, "Top": 0.5, "Right": 0.5, "Bottom": -0.5}, "Active": true}}}}}},
    "p": {"ObjectType": "Thing", "ObjectName": "Panel", "Components": {
      "Transform_C": {"_scale": {"Type": "Vector2D", "X": 1, "Y": 1}},
      "Renderer_C": {}, "EventHandler_C": {}, "UI_C": {"_uiFile": "TestPanel"}}}})";

struct Point {
  float x, y;
};

// The centre of a tile as a pointer position.
Point TilePoint(int column, int row) { return {(-285.0f + 30.0f * column) / 640.0f, (165.0f - 30.0f * row) / 360.0f}; }

constexpr Point GUARD{105.0f / 640.0f, -45.0f / 360.0f};
constexpr Point OFF_MAP{0.9f, 0.9f};
// Over the panel and over the map's tile (2, 1).
constexpr Point PANEL{-0.35f, 0.4f};

class LevelPointer : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Write("UI/TestPanel.xml",
          R"~(<TestPanel Scale="(0.5,0.5)" BlocksEvents="true"><Block Position="(-0.5,0.5)" Scale="(0.4,0.4)")~"
          R"~( Visible="true" ReceiveEvents="true"/></TestPanel>)~");
    WriteLevel("Tutorial_01", POINTER_LEVEL);
    SetConfig("STARTING_LEVEL", "Tutorial_01");
    Start();
    EXPECT_TRUE(FramesUntilState(LEVEL_PLAYING));
    guard = Current().FindObjectByName("Guard");
    ListenToPointerEvents();
  }

  // A pointer move, handled by the next frame.
  void MoveTo(Point p) {
    Message(WM_MOUSEMOVE, p.x, p.y);
    Frame();
  }
  std::vector<std::int32_t> Kinds() const {
    std::vector<std::int32_t> kinds;
    for (const SeenEvent& event : seen) kinds.push_back(event.kind);
    return kinds;
  }
  std::vector<std::int32_t> TakeKinds() {
    std::vector<std::int32_t> kinds = Kinds();
    seen.clear();
    return kinds;
  }

  ObjectHandle guard;
};

TEST_F(LevelPointer, MovingFromTileToTileEntersTheNewTileBeforeLeavingTheOld) {
  MoveTo(TilePoint(5, 5));
  EXPECT_EQ(TakeKinds(), (std::vector<std::int32_t>{POINTER_TILE_ENTERED, POINTER_MAP_ENTERED}));
  MoveTo(TilePoint(6, 5));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, POINTER_TILE_ENTERED);
  EXPECT_EQ(seen[0].x, 6.0f);
  EXPECT_EQ(seen[0].y, 5.0f);
  EXPECT_EQ(seen[1].kind, POINTER_TILE_EXITED);
  EXPECT_EQ(seen[1].x, 5.0f);
  EXPECT_EQ(seen[1].y, 5.0f);
  EXPECT_EQ(seen[1].target, NONE_OBJECT);
  seen.clear();
  MoveTo(TilePoint(6, 5));
  EXPECT_TRUE(seen.empty()) << "a move within the tile changes nothing";
}

TEST_F(LevelPointer, LeavingTheMapAndComingBack) {
  MoveTo(TilePoint(0, 0));
  seen.clear();
  MoveTo(OFF_MAP);
  EXPECT_EQ(TakeKinds(), (std::vector<std::int32_t>{POINTER_TILE_EXITED, POINTER_MAP_EXITED}));
  MoveTo(TilePoint(19, 11));
  EXPECT_EQ(TakeKinds(), (std::vector<std::int32_t>{POINTER_TILE_ENTERED, POINTER_MAP_ENTERED}));
}

TEST_F(LevelPointer, TheObjectUnderThePointerIsEnteredAndLeft) {
  MoveTo(TilePoint(5, 5));
  seen.clear();
  MoveTo(GUARD);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].kind, POINTER_OBJECT_ENTERED);
  EXPECT_EQ(seen[0].target, guard);
  EXPECT_EQ(seen[0].code, 0) << "the area index";
  EXPECT_NEAR(seen[0].x, 105.0f, 1e-3f);
  EXPECT_NEAR(seen[0].y, -45.0f, 1e-3f);
  EXPECT_EQ(seen[1].kind, POINTER_TILE_EXITED);
  seen.clear();
  MoveTo(GUARD);
  EXPECT_TRUE(seen.empty()) << "still the same object";
  MoveTo(TilePoint(5, 5));
  // The tile under the guard counted as hovered all along.
  EXPECT_EQ(Kinds(), (std::vector<std::int32_t>{POINTER_TILE_ENTERED, POINTER_OBJECT_EXITED, POINTER_TILE_EXITED}));
  EXPECT_EQ(seen[1].target, guard);
  EXPECT_EQ(seen[2].x, 13.0f);
  EXPECT_EQ(seen[2].y, 7.0f);
}

TEST_F(LevelPointer, HoldingAButtonOverAnObjectSendsOnePressThenAHeldEventEachFrame) {
  MoveTo(GUARD);
  seen.clear();
  Message(WM_LBUTTONDOWN, GUARD.x, GUARD.y);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, POINTER_OBJECT_PRESSED);
  EXPECT_EQ(seen[0].target, guard);
  EXPECT_EQ(seen[0].code, ComponentManagers::BUTTON_LEFT);
  EXPECT_EQ(seen[0].area, 0);
  seen.clear();
  Frame();
  Frame();
  Current().SetState(LEVEL_PAUSED);
  Frame();
  EXPECT_EQ(Kinds(), (std::vector<std::int32_t>{POINTER_OBJECT_HELD, POINTER_OBJECT_HELD, POINTER_OBJECT_HELD}));
  EXPECT_EQ(seen.back().area, 0);
  seen.clear();
  Message(WM_LBUTTONUP, GUARD.x, GUARD.y);
  Frame();
  EXPECT_EQ(Kinds(), (std::vector<std::int32_t>{POINTER_OBJECT_RELEASED}));
}

TEST_F(LevelPointer, APressOverABlockingInterfaceSendsNothingButItsReleaseDoes) {
  MoveTo(PANEL);
  seen.clear();
  Message(WM_RBUTTONDOWN, PANEL.x, PANEL.y);
  Frame();
  EXPECT_TRUE(seen.empty());
  Message(WM_RBUTTONUP, PANEL.x, PANEL.y);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, POINTER_TILE_RELEASED);
  EXPECT_EQ(seen[0].code, ComponentManagers::BUTTON_RIGHT);
  EXPECT_EQ(seen[0].x, 2.0f);
  EXPECT_EQ(seen[0].y, 1.0f);
}

TEST_F(LevelPointer, ADoubleClickOnATileIsAPressThenARepeatedPress) {
  const Point tile = TilePoint(3, 8);
  Message(WM_LBUTTONDOWN, tile.x, tile.y);
  Message(WM_LBUTTONUP, tile.x, tile.y);
  Message(WM_LBUTTONDOWN, tile.x, tile.y);
  Message(WM_LBUTTONUP, tile.x, tile.y);
  EXPECT_EQ(Kinds(), (std::vector<std::int32_t>{POINTER_TILE_PRESSED, POINTER_TILE_RELEASED, POINTER_TILE_HELD,
                                                POINTER_TILE_RELEASED}));
  EXPECT_EQ(seen[2].x, 3.0f);
  EXPECT_EQ(seen[2].y, 8.0f);
  // Over an object after the double-click time: a first press, then a repeated one.
  Frame(0.3);
  seen.clear();
  Message(WM_LBUTTONDOWN, GUARD.x, GUARD.y);
  Message(WM_LBUTTONUP, GUARD.x, GUARD.y);
  Message(WM_LBUTTONDOWN, GUARD.x, GUARD.y);
  EXPECT_EQ(Kinds(), (std::vector<std::int32_t>{POINTER_OBJECT_PRESSED, POINTER_OBJECT_RELEASED, POINTER_OBJECT_HELD}));
  EXPECT_EQ(seen[2].target, guard);
}

TEST_F(LevelPointer, AFirstPressOverNothingIsReportedWithItsWorldPoint) {
  Message(WM_MBUTTONDOWN, OFF_MAP.x, OFF_MAP.y);
  Message(WM_MBUTTONUP, OFF_MAP.x, OFF_MAP.y);
  Message(WM_MBUTTONDOWN, OFF_MAP.x, OFF_MAP.y);
  ASSERT_EQ(seen.size(), 1u) << "a repeated press over nothing, and the releases, send nothing";
  EXPECT_EQ(seen[0].kind, POINTER_NOTHING_PRESSED);
  EXPECT_EQ(seen[0].code, ComponentManagers::BUTTON_MIDDLE);
  EXPECT_NEAR(seen[0].x, 576.0f, 1e-3f);
  EXPECT_NEAR(seen[0].y, 324.0f, 1e-3f);
}

}  // namespace game_test
