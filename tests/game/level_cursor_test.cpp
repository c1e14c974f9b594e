// The level's cursor: each kind's sheet and animations, statuses per kind, the custom cursor
// against the desktop's pointer.

#include <gtest/gtest.h>

#include <string>

#include "components/event_handler.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/input_manager.h"
#include "core/system_manager.h"
#include "presentation/animation.h"
#include "presentation/ui_elem.h"
#include "presentation/user_interface.h"
#include "tests/game/level_fixture.h"

namespace game_test {

using namespace GameManagers;

// Test fixture whose helpers look the level's cursor object up again on every call through
// Current().GetCursorObject(), so each check reads the cursor as it stands after the last step.
class LevelCursor : public LevelFixture {
 protected:
  EngineManagers::GameObject& Cursor() { return *system.GetObject(Current().GetCursorObject()); }
  ComponentManagers::UI_C& CursorUI() { return *Cursor().GetComponent<ComponentManagers::UI_C>(); }
  // Image name of the cursor UI's element called "Cursor"; the tests expect it to equal the
  // playing animation's name, such as "Active" after CURSOR_STATUS_ACTIVE.
  std::string ElementImage() {
    return CursorUI().ElementFromHandle(CursorUI().GetElement("Cursor"))->GetImageName();
  }
  // Name of the animation on the "Default" track, or an empty string when none is playing, so a
  // missing animation fails a comparison instead of being dereferenced.
  std::string Playing() {
    const auto* current = Cursor().GetComponent<ComponentManagers::Animation_C>()->GetCurrentAnimation("Default");
    return current == nullptr ? std::string() : current->name;
  }
  // True while the desktop's own pointer is shown, as read from the SystemManager's cursorVisible
  // flag.
  bool SystemCursorShown() const { return EngineManagers::SystemManager::Instance().cursorVisible; }
};

// The status is set once, before the loop, so each change of kind must load that kind's sheet and
// replay the stored status: all six kinds end on "Active", each with its own sheet.
TEST_F(LevelCursor, EachKindTakesItsSheetAndReplaysTheStatus) {
  struct Case {
    const EnumValue* kind;
    const char* sheet;
  };
  const Case cases[] = {
      {&CURSOR_REGULAR, "SS_Cursor_Regular"}, {&CURSOR_FIRE, "SS_Cursor_Fire"},
      {&CURSOR_SPARK, "SS_Cursor_Spark"},     {&CURSOR_WIND, "SS_Cursor_Wind"},
      {&CURSOR_CAMERA, "SS_Cursor_Camera"},   {&CURSOR_INTERACT, "SS_Cursor_Interact"},
  };
  Start();
  Current().SetCursorStatus(CURSOR_STATUS_ACTIVE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    Current().SetCursor(*c.kind);
    EXPECT_EQ(Current().GetCursorKind(), *c.kind);
    EXPECT_EQ(CursorUI().sheet.name, c.sheet);
    EXPECT_EQ(Playing(), "Active");
    EXPECT_EQ(ElementImage(), "Active");
    EXPECT_EQ(Current().GetCursorStatus(), CURSOR_STATUS_ACTIVE);
  }
}

// Move statuses are kept only by the camera kind. On fire or regular a move status plays
// "Inactive" and is stored as CURSOR_STATUS_INACTIVE, while the camera kind plays and stores the
// status as given.
TEST_F(LevelCursor, CameraMovesShowOnlyOnTheCameraCursor) {
  struct Case {
    const char* name;
    const EnumValue* kind;
    const EnumValue* status;
    const char* animation;
    const EnumValue* stored;
  };
  const Case cases[] = {
      {"camera left", &CURSOR_CAMERA, &CURSOR_STATUS_CAM_MOVE_LEFT, "Camera_Left", &CURSOR_STATUS_CAM_MOVE_LEFT},
      {"camera right", &CURSOR_CAMERA, &CURSOR_STATUS_CAM_MOVE_RIGHT, "Camera_Right", &CURSOR_STATUS_CAM_MOVE_RIGHT},
      {"camera up", &CURSOR_CAMERA, &CURSOR_STATUS_CAM_MOVE_UP, "Camera_Up", &CURSOR_STATUS_CAM_MOVE_UP},
      {"camera down", &CURSOR_CAMERA, &CURSOR_STATUS_CAM_MOVE_DOWN, "Camera_Down", &CURSOR_STATUS_CAM_MOVE_DOWN},
      {"camera active", &CURSOR_CAMERA, &CURSOR_STATUS_ACTIVE, "Active", &CURSOR_STATUS_ACTIVE},
      {"fire left", &CURSOR_FIRE, &CURSOR_STATUS_CAM_MOVE_LEFT, "Inactive", &CURSOR_STATUS_INACTIVE},
      {"regular up", &CURSOR_REGULAR, &CURSOR_STATUS_CAM_MOVE_UP, "Inactive", &CURSOR_STATUS_INACTIVE},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Current().SetCursor(*c.kind);
    // The kind is set first and then the status, so the status is judged against the kind just
    // set.
    Current().SetCursorStatus(*c.status);
    EXPECT_EQ(Playing(), c.animation);
    EXPECT_EQ(ElementImage(), c.animation);
    EXPECT_EQ(Current().GetCursorStatus(), *c.stored);
  }
  // From the camera moving up to the regular cursor: the stored status is replayed and dropped.
  Current().SetCursor(CURSOR_CAMERA);
  Current().SetCursorStatus(CURSOR_STATUS_CAM_MOVE_UP);
  Current().SetCursor(CURSOR_REGULAR);
  EXPECT_EQ(Playing(), "Inactive");
  EXPECT_EQ(Current().GetCursorStatus(), CURSOR_STATUS_INACTIVE);
}

// CURSOR_NONE swaps the custom cursor for the desktop pointer without becoming the stored kind. A
// later real kind does not bring the custom cursor back; only ActivateCursor does, and
// DeactivateCursor hides it again.
TEST_F(LevelCursor, NoneShowsTheDesktopPointerUntilTheCustomCursorIsActivatedAgain) {
  Start();
  EXPECT_TRUE(CursorUI().IsLayerVisible()) << "loading activates the cursor";
  EXPECT_FALSE(SystemCursorShown());
  Current().SetCursor(CURSOR_REGULAR);
  Current().SetCursor(CURSOR_NONE);
  EXPECT_FALSE(CursorUI().IsLayerVisible());
  EXPECT_TRUE(SystemCursorShown());
  EXPECT_EQ(Current().GetCursorKind(), CURSOR_REGULAR) << "NONE is not stored";
  Current().SetCursor(CURSOR_REGULAR);
  EXPECT_FALSE(CursorUI().IsLayerVisible());
  EXPECT_TRUE(SystemCursorShown());
  // These are two activations in a row, and the checks below show that the second leaves the
  // custom cursor shown and the desktop pointer hidden.
  Current().ActivateCursor();
  Current().ActivateCursor();
  EXPECT_TRUE(CursorUI().IsLayerVisible());
  EXPECT_FALSE(SystemCursorShown());
  Current().DeactivateCursor();
  EXPECT_FALSE(CursorUI().IsLayerVisible());
  EXPECT_TRUE(SystemCursorShown());
}

// The wind sheet is rewritten before Start, so the first change to wind reads a sheet without the
// "Inactive" frames. An error is printed, yet the sheet name, the element and the stored kind all
// still change.
TEST_F(LevelCursor, AStatusWithoutItsAnimationIsPrintedAndTheElementStillChanges) {
  // A wind sheet that holds none of the animations' frames.
  Write("SpriteSheets/SS_Cursor_Wind.xml",
        R"(<TextureAtlas imagePath="Cursors_Wind.png" width="34" height="34"><sprite n="NoInteract.png" x="2" y="2" w="32" h="32"/></TextureAtlas>)");
  Start();
  // Output is captured only around SetCursor, so whatever is printed belongs to that one call.
  testing::internal::CaptureStdout();
  Current().SetCursor(CURSOR_WIND);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR: Inactive does not exist for cursor"), std::string::npos) << out;
  EXPECT_EQ(CursorUI().sheet.name, "SS_Cursor_Wind");
  EXPECT_EQ(ElementImage(), "") << "changed to a frame the sheet does not have";
  EXPECT_EQ(Current().GetCursorKind(), CURSOR_WIND);
}

// A kind's sheet file is read when the kind changes, not when the same kind is asked for again.
// Repeats of fire keep the frames first read, while going to regular and back to fire reads the
// one-frame file written in between.
TEST_F(LevelCursor, TheFilesOfAKindAreReadOncePerChangeOfKind) {
  Start();
  Current().SetCursor(CURSOR_FIRE);
  ASSERT_EQ(CursorUI().sheet.name, "SS_Cursor_Fire");
  const std::size_t frames = CursorUI().sheet.frames.size();
  // The sheet must start with more than one frame so that the one-frame rewrite below can be told
  // apart by its count.
  ASSERT_GT(frames, 1u);
  // From here on a read of the fire sheet would find one frame and say so.
  Write("SpriteSheets/SS_Cursor_Fire.xml",
        R"(<TextureAtlas imagePath="Cursors_Fire.png" width="34" height="34"><sprite n="NoInteract.png" x="2" y="2" w="32" h="32"/></TextureAtlas>)");
  testing::internal::CaptureStdout();
  for (int frame = 0; frame < 5; ++frame) Current().SetCursor(CURSOR_FIRE);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "") << "the same kind again reads nothing";
  EXPECT_EQ(CursorUI().sheet.frames.size(), frames);
  EXPECT_EQ(Playing(), "Inactive");

  Current().SetCursor(CURSOR_REGULAR);
  EXPECT_EQ(CursorUI().sheet.name, "SS_Cursor_Regular");
  testing::internal::CaptureStdout();
  Current().SetCursor(CURSOR_FIRE);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(CursorUI().sheet.frames.size(), 1u) << "a change of kind reads the kind's files";
  EXPECT_NE(out.find("ERROR: Inactive does not exist for cursor"), std::string::npos) << out;
}

// Asking for the unchanged kind every frame must not restart the animation. After three frames of
// 0.05 s, 0.15 s have passed, beyond the first image's 0.12 s, so the frame index passes 0 while
// "Active" keeps playing.
TEST_F(LevelCursor, TheAnimationRunsOnWhileTheKindIsAskedForEveryFrame) {
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  Current().SetCursor(CURSOR_REGULAR);
  Current().SetCursorStatus(CURSOR_STATUS_ACTIVE);
  // "Active" has two images of 0.12 s; ten frames of 0.05 s, each asking for the same kind, pass
  // beyond the first.
  auto* animation = Cursor().GetComponent<ComponentManagers::Animation_C>();
  bool movedOn = false;
  for (int frame = 0; frame < 10; ++frame) {
    Current().SetCursor(CURSOR_REGULAR);
    Frame();
    // The fixture's frame leaves the component managers to the test.
    EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::Animation_C::Manager>()->Update();
    const ComponentManagers::AnimData* current = animation->GetCurrentAnimation("Default");
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->name, "Active");
    // This latches once any frame shows an index above 0. If each SetCursor restarted the
    // animation, the index would stay at 0 through all ten frames.
    movedOn = movedOn || current->frame > 0;
  }
  EXPECT_TRUE(movedOn) << "started over by each call";
}

// The pointer's coordinates from the InputManager reach the cursor's Transform on the next frame.
// The cursor has an EventHandler that takes no events, and asking for another stage hides both
// pointers.
TEST_F(LevelCursor, TheCursorFollowsThePointerWhileTheLevelRuns) {
  Start();
  ASSERT_TRUE(FramesUntilState(LEVEL_PLAYING));
  auto& input = EngineManagers::InputManager::Instance();
  // The coordinates are set directly on the InputManager, and Frame() must copy them unchanged
  // into the cursor's position.
  input.mouseX = -0.5f;
  input.mouseY = 0.75f;
  Frame();
  EXPECT_EQ(Cursor().GetComponent<ComponentManagers::Transform_C>()->_position, (L_Math::Vector2D{-0.5f, 0.75f}));
  EXPECT_TRUE(Cursor().GetComponent<ComponentManagers::EventHandler_C>() != nullptr);
  EXPECT_FALSE(Cursor().GetComponent<ComponentManagers::EventHandler_C>()->_receiveEvents);
  // Asking for another level hides both pointers for the fade-out.
  ASSERT_TRUE(levels.GoToStage("Stage_MainMenu"));
  EXPECT_FALSE(CursorUI().IsLayerVisible());
  EXPECT_FALSE(SystemCursorShown());
}

}  // namespace game_test
