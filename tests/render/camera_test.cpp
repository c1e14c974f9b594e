/*
 * Tests the camera component and its manager against an 800 x 600 window. The fixture drives the
 * time manager from a tick counter that the test sets, points the manager's level-limits hook at a
 * fixed rect, and builds camera objects from JSON; each initialised camera becomes the active one.
 * The cases cover conversion between world, screen and view space, timed pans, clamping and
 * fitting to the level, edge panning under the mouse, shaking, checks on a loaded zoom, the
 * hand-over of the active camera, and hiding the interface layer.
 */
#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "components/transform.h"
#include "core/global_attrib_manager.h"
#include "core/input_manager.h"
#include "core/json_io.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "render/camera_manager.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "tests/core/collected_lines.h"
#include "tests/render/component_fixture.h"

namespace RenderTest {

using ComponentManagers::Camera_C;
using ComponentManagers::CameraManager;
using ComponentManagers::Transform_C;
using EngineManagers::GameObject;
using L_Math::Vector2D;

namespace {

// The test's clock, in milliseconds.
std::int64_t ticks = 0;
// This is the clock handed to SetClock, so the time the manager sees is whatever AdvanceTo last
// stored in ticks.
std::int64_t ReadTicks() { return ticks; }

// The interface component's stand-in where no real one is linked: only its presence matters.
class UiProbe_C : public EngineManagers::ReflectedComponent<UiProbe_C> {
 public:
  // A manager that does nothing; it is registered under "UI_C" only when no manager of that name
  // exists yet, so that an object can carry an interface component the camera can find.
  class Manager : public EngineManagers::ComponentManager_Base<UiProbe_C> {
   public:
    explicit Manager(std::string typeName)
        : ComponentManager_Base(std::move(typeName), EngineManagers::COMPONENT_POOL_CAPACITY) {}
    void OnLoad() override {}
    void OnInit() override {}
    void OnUpdate() override {}
    void OnFree() override {}
    void OnUnload() override {}
  };
  void Init(GameObject*) override {}
  void Shutdown() override {}
  void Load(const Json::Value&) override {}
  void Override(const Json::Value&) override {}
  void Save(Json::Value&) override {}
};

void RegisterUiStandIn() {
  auto& system = EngineManagers::ComponentSystemManager::Instance();
  if (system.GetManager("UI_C") == nullptr) EngineManagers::RegisterComponentType<UiProbe_C>("UI_C");
}

L_Math::Rect levelLimits;
// A level hook that always reports a level, with the limits that SetLevel stored last.
bool HaveLevel(L_Math::Rect& limits) {
  limits = levelLimits;
  return true;
}

}  // namespace

// Design and window size 800 x 600, a clock the test moves, no level.
class CameraTest : public ComponentFixture {
 protected:
  // The design size goes to the graphics device and the window size to the system manager, which
  // the camera's view follows; the clock, hook and active camera are reset because these
  // singletons outlive each test.
  void SetUp() override {
    ComponentFixture::SetUp();
    device.SetDesignSize(800, 600);
    EngineManagers::SystemManager::Instance().width = 800;
    EngineManagers::SystemManager::Instance().height = 600;
    ticks = 0;
    time.SetClock(ReadTicks, 1000);
    time.Update();
    cameras.levelLimitsHook = nullptr;
    cameras.activeCamera = -1;
  }
  // The hook is cleared first so that no later test sees a level it did not set.
  void TearDown() override {
    cameras.levelLimitsHook = nullptr;
    ComponentFixture::TearDown();
  }

  // An initialised camera object at the position with the zoom; it becomes the active camera.
  Camera_C& MakeCamera(float x, float y, float zoom = 1.0f) {
    // Numbers go through to_string, so a zoom of 2 is written as 2.000000, which is still valid
    // JSON.
    const std::string transform = R"({"_position": {"Type": "Vector2D", "X": )" + std::to_string(x) + R"(, "Y": )" +
                                  std::to_string(y) + "}}";
    const std::string camera = R"({"_zoom": )" + std::to_string(zoom) + "}";
    GameObject& object = MakeObject({{"Transform_C", transform.c_str()}, {"Camera_C", camera.c_str()}});
    return *object.GetComponent<Camera_C>();
  }
  void AdvanceTo(double seconds) {
    // Rounds rather than truncates, so 1.02 s becomes 1020 ticks even where the product falls just
    // below it.
    ticks = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    time.Update();
  }
  void SetLevel(float left, float top, float right, float bottom) {
    levelLimits = {left, top, right, bottom};
    cameras.levelLimitsHook = HaveLevel;
  }

  EngineManagers::GraphicsWrapper_OpenGL& device = EngineManagers::GraphicsWrapper_OpenGL::Instance();
  EngineManagers::TimeManager& time = EngineManagers::TimeManager::Instance();
  CameraManager& cameras = CameraManager::Get();
};

void ExpectNear(Vector2D actual, Vector2D expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// With no camera the view is the window placed at the origin: WorldToScreen divides by 800 and
// 600, so (400, -300) becomes (0.5, -0.5), and ScreenToWorld(1, 1) gives the window corner.
TEST_F(CameraTest, WithoutCameraTheDefaultsConvert) {
  EXPECT_EQ(cameras.GetActiveCamera(), nullptr);
  ExpectNear(cameras.WorldToScreen(400, -300), {0.5f, -0.5f});
  ExpectNear(cameras.ScreenToWorld(1, 1), {800, 600});
  EXPECT_FLOAT_EQ(cameras.GetProjectionMatrix()(0, 0), 1.0f / 800);
  EXPECT_FLOAT_EQ(cameras.GetProjectionMatrix()(2, 2), -0.002f);
  EXPECT_EQ(cameras.GetViewMatrix()(2, 3), 0.0f);
}

// Zoom 2 halves the seen width to 400: (500 - 100) / 400 = 1 on screen, and 0.5 on screen lies 200
// units from the centre.
TEST_F(CameraTest, ActiveCameraConverts) {
  Camera_C& camera = MakeCamera(100, 50, 2);
  ASSERT_EQ(cameras.GetActiveCamera(), &camera);
  EXPECT_FLOAT_EQ(cameras.GetProjectionMatrix()(0, 0), 1.0f / 400);
  EXPECT_FLOAT_EQ(cameras.GetViewMatrix()(2, 3), -2.0f);
  ExpectNear(cameras.WorldToScreen(500, 50), {1, 0});
  ExpectNear(cameras.ScreenToWorld(1, 0), {500, 50});
  ExpectNear(cameras.ScreenToViewSpace(0.5f, 0), {200, 0});
  ExpectNear(camera.WorldToScreen(500, 50), {1, 0});
}

// The result depends only on the screen point and the zoom, not on the camera being at (30, 40).
TEST_F(CameraTest, ScreenToViewSpaceIsTheOffsetFromTheCentre) {
  MakeCamera(30, 40);
  ExpectNear(cameras.ScreenToViewSpace(0.5f, 0), {400, 0});
}

// Going from (0, 0) to (100, 40) over 1 s, a quarter of the time covers a quarter of the way: (25,
// 10).
TEST_F(CameraTest, PanIsLinearInTimeAndEndsOnItsTarget) {
  Camera_C& camera = MakeCamera(0, 0);
  camera.PanTo(1.0, 100, 40);
  AdvanceTo(0.25);
  camera.Update();
  ExpectNear(camera.GetPosition(), {25, 10});
  AdvanceTo(0.75);
  camera.Update();
  ExpectNear(camera.GetPosition(), {75, 30});
  // The frame past the end, not on it, still arrives.
  AdvanceTo(1.02);
  camera.Update();
  EXPECT_EQ(camera.GetPosition(), (Vector2D{100, 40}));
  EXPECT_FALSE(camera.panning);
}

// A zero duration must not divide into NaN; the first update lands on the target.
TEST_F(CameraTest, PanOfNoDurationArrivesAtOnce) {
  Camera_C& camera = MakeCamera(0, 0);
  camera.PanTo(0.0, 100, 40);
  camera.Update();
  const Vector2D position = camera.GetPosition();
  EXPECT_FALSE(std::isnan(position.x) || std::isnan(position.y));
  EXPECT_EQ(position, (Vector2D{100, 40}));
  EXPECT_FALSE(camera.panning);
}

// With a level from -1000 to 1000 the target is kept 800 inside the left and right edges and 600
// inside the top and bottom, so 900 becomes 200 in x and 400 in y.
TEST_F(CameraTest, PanTargetStaysInsideTheLevelUnlessUnbounded) {
  Camera_C& camera = MakeCamera(0, 0);
  SetLevel(-1000, 1000, 1000, -1000);
  struct Case {
    const char* name;
    Vector2D target;
    Vector2D expected;
  };
  const Case cases[] = {
      {"inside", {100, -100}, {100, -100}},
      {"past the right and top", {900, 900}, {200, 400}},
      {"past the left and bottom", {-900, -900}, {-200, -400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera.PanTo(1.0, c.target.x, c.target.y);
    EXPECT_EQ(camera.panTarget, c.expected);
  }
  SetLevel(0, 100, 100, 0);
  camera.PanTo(1.0, 50, 50);
  EXPECT_EQ(camera.panTarget, (Vector2D{800, 600})) << "a level smaller than the view lines up left and bottom";
  camera.unbounded = true;
  camera.PanTo(1.0, 5000, 5000);
  EXPECT_EQ(camera.panTarget, (Vector2D{5000, 5000}));
  cameras.levelLimitsHook = nullptr;
  camera.unbounded = false;
  camera.PanTo(1.0, 5000, 5000);
  EXPECT_EQ(camera.panTarget, (Vector2D{5000, 5000})) << "without a level the target is not clamped";
}

// Clamping moves the camera itself, and (900, -900) goes to (200, -400), within the same limits
// the pan target uses.
TEST_F(CameraTest, ClampKeepsTheViewInsideTheLevel) {
  Camera_C& camera = MakeCamera(900, -900);
  camera.ClampToLevel();
  EXPECT_EQ(camera.GetPosition(), (Vector2D{900, -900})) << "no level, no change";
  SetLevel(-1000, 1000, 1000, -1000);
  camera.ClampToLevel();
  EXPECT_EQ(camera.GetPosition(), (Vector2D{200, -400}));
  SetLevel(0, 100, 100, 0);
  camera.ClampToLevel();
  EXPECT_EQ(camera.GetPosition(), (Vector2D{-700, -500})) << "a level smaller than the view lines up right and top";
}

// The expected 2.7 matches the larger of 1600 / 600 ≈ 2.67 and 1200 / 800 = 1.5, rounded up to a
// tenth, and the fitted 0.2 matches 1600 / 10000 = 0.16 rounded up the same way.
TEST_F(CameraTest, FitZoomTakesTheNextTenth) {
  Camera_C& camera = MakeCamera(0, 0);
  camera.FitZoom();
  EXPECT_EQ(camera._zoom, 1.0f) << "no level, no change";
  SetLevel(-300, 400, 300, -400);
  camera.FitZoom();
  EXPECT_FLOAT_EQ(camera._zoom, 2.7f);
  SetLevel(-5000, 5000, 5000, -5000);
  camera.FitZoom();
  EXPECT_FLOAT_EQ(camera._zoom, 2.7f) << "a view that fits is left alone";
  EXPECT_FLOAT_EQ(camera.FittedZoom(), 0.2f) << "the zoom at which the view just fits, whatever the zoom now";
}

TEST_F(CameraTest, HalfViewFollowsTheWindowTheSystemManagerHolds) {
  // A configured size changed during the run (for the next start) does not move the view.
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  attributes.SetAttribute<int>("WIN_SIZE_WIDTH", 1600);
  attributes.SetAttribute<int>("WIN_SIZE_HEIGHT", 1200);
  Camera_C& camera = MakeCamera(0, 0);
  SetLevel(-300, 400, 300, -400);
  camera.FitZoom();
  EXPECT_FLOAT_EQ(camera._zoom, 2.7f);
}

TEST_F(CameraTest, EdgePanStepsTowardTheMouseOutsideTheBorder) {
  Camera_C& camera = MakeCamera(0, 0);
  auto& input = EngineManagers::InputManager::Instance();
  // Frame time and the mouse are singleton state, so they are saved here and restored at the end
  // for later tests.
  const double frame = time.frameTime;
  struct Case {
    const char* name;
    Vector2D mouseWorld;
    double frameTime;
    bool panning;
    Vector2D step;
  };
  // 300 world units a second of the frame's own time: 5 a frame at 60 frames a second.
  const Case cases[] = {
      {"x outside only", {700, 100}, 1.0 / 60, true, {5, 0}},
      {"inside", {600, 400}, 1.0 / 60, false, {0, 0}},
      {"both outside", {-700, -500}, 1.0 / 60, true, {-5 * 0.813733f, -5 * 0.581238f}},
      {"a frame twice as long", {700, 100}, 1.0 / 30, true, {10, 0}},
      {"a slow frame", {700, 100}, 0.1, true, {30, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    time.frameTime = c.frameTime;
    // Mouse positions are given in world units and divided by the window size, since the camera
    // sits at the origin with zoom 1; in the diagonal case (-700, -500) has length about 860.2, so
    // the 5-unit step splits as 700 / 860.2 and 500 / 860.2.
    input.mouseX = c.mouseWorld.x / 800;
    input.mouseY = c.mouseWorld.y / 600;
    camera.UpdateEdgePan();
    EXPECT_EQ(camera.edgePanning, c.panning);
    ExpectNear(camera.edgeStep, c.step);
  }
  time.frameTime = 1.0 / 60;
  input.mouseX = 700.0f / 800;
  input.mouseY = 0;
  camera.UpdateEdgePan();
  // UpdateEdgePan only works out the step; Update then moves the camera by it.
  camera.Update();
  ExpectNear(camera.GetPosition(), {5, 0});
  input.mouseX = input.mouseY = 0;
  time.frameTime = frame;
}

TEST_F(CameraTest, EdgePanWaitsForThePointerToRestInTheBorder) {
  Camera_C& camera = MakeCamera(0, 0);
  auto& input = EngineManagers::InputManager::Instance();
  const double frame = time.frameTime;
  time.frameTime = 0.1;
  camera.edgePanDelay = 0.25;
  input.mouseX = 700.0f / 800;
  input.mouseY = 0;
  // With 0.1 s frames against a 0.25 s delay, the pointer has rested 0.1 s and then 0.2 s over the
  // first two updates and 0.3 s on the third, so panning starts on the third.
  const bool expected[] = {false, false, true, true};
  for (bool panning : expected) {
    camera.UpdateEdgePan();
    EXPECT_EQ(camera.edgePanning, panning);
  }
  // Leaving the border starts the wait again.
  input.mouseX = 0;
  camera.UpdateEdgePan();
  EXPECT_FALSE(camera.edgePanning);
  input.mouseX = 700.0f / 800;
  camera.UpdateEdgePan();
  EXPECT_FALSE(camera.edgePanning);
  input.mouseX = input.mouseY = 0;
  time.frameTime = frame;
}

// A 0.5 s shake with 0.1 s scaled frames takes five updates; the cap of 10 stops a shake that
// never ends, and 1e-7 allows for a remainder left by float subtraction.
TEST_F(CameraTest, ShakeStaysNearTheCentreAndEndsOnIt) {
  Camera_C& camera = MakeCamera(10, 20);
  time.scaledFrameTime = 0.1;
  camera.Shake(0.5f);
  int updates = 0;
  while (camera.shakeTime > 1e-7f && updates < 10) {
    camera.Update();
    ++updates;
    if (camera.shakeTime > 0) {
      const Vector2D p = camera.GetPosition();
      EXPECT_TRUE(p.x >= -10 && p.x <= 29 && p.y >= 0 && p.y <= 39) << p.x << ", " << p.y;
    }
  }
  EXPECT_EQ(updates, 5);
  EXPECT_EQ(camera.GetPosition(), (Vector2D{10, 20}));
  // A shakeTime of -1 marks the shake as over.
  EXPECT_EQ(camera.shakeTime, -1.0f);
}

// A zoom of 0 from content is replaced with 1 at load, while an override with a bad zoom keeps the
// current 1.5; each of these prints one line.
TEST_F(CameraTest, ZoomFromContentMustBeAboveZero) {
  CollectLines();
  Camera_C& camera = MakeCamera(0, 0, 0.0f);
  std::string output = CollectedLines();
  EXPECT_EQ(camera._zoom, 1.0f);
  EXPECT_EQ(output, "Camera_C: _zoom 0 is not above 0; using 1\n");

  camera.Override(ParseJson(R"({"_zoom": 1.5})"));
  EXPECT_EQ(camera._zoom, 1.5f);
  CollectLines();
  camera.Override(ParseJson(R"({"_zoom": -2})"));
  output = CollectedLines();
  EXPECT_EQ(camera._zoom, 1.5f);
  EXPECT_EQ(output, "Camera_C: _zoom -2 is not above 0; using 1.5\n");

  Json::Value saved;
  camera.Save(saved);
  EXPECT_EQ(saved, ParseJson(R"({"_zoom": 1.5})"));
}

// 1e39 overflows a float to inf and 1e-50 underflows to 0, so both are caught once converted. Each
// case prints two lines: the constructor from JSON falls back to 1, and the override falls back to
// the camera's 1.5.
TEST_F(CameraTest, ZoomFromContentMustBeAFiniteNumberAboveZero) {
  auto zoomOf = [](double value) {
    Json::Value json;
    json["_zoom"] = value;
    return json;
  };
  struct Case {
    const char* label;
    Json::Value json;
    const char* shown;
  };
  const Case cases[] = {
      {"1e39, infinite as a float", ParseJson(R"({"_zoom": 1e39})"), "inf is not a finite number above 0"},
      {"-1e39", ParseJson(R"({"_zoom": -1e39})"), "-inf is not a finite number above 0"},
      {"infinity", zoomOf(std::numeric_limits<double>::infinity()), "inf is not a finite number above 0"},
      {"NaN", zoomOf(std::numeric_limits<double>::quiet_NaN()), "nan is not a finite number above 0"},
      {"too small for a float", ParseJson(R"({"_zoom": 1e-50})"), "0 is not above 0"},
  };
  Camera_C& camera = MakeCamera(0, 0, 1.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CollectLines();
    const Camera_C loaded(c.json);
    camera.Override(c.json);
    const std::string output = CollectedLines();
    EXPECT_EQ(loaded._zoom, 1.0f);
    EXPECT_EQ(camera._zoom, 1.5f);
    EXPECT_EQ(output, "Camera_C: _zoom " + std::string(c.shown) + "; using 1\nCamera_C: _zoom " +
                          std::string(c.shown) + "; using 1.5\n");
  }
}

// Destroying the active camera's object hands over to the camera made before it; with none left,
// the conversions fall back to the window defaults.
TEST_F(CameraTest, LastInitialisedCameraIsActiveAndAnotherTakesOver) {
  Camera_C& first = MakeCamera(1, 1);
  Camera_C& second = MakeCamera(2, 2);
  EXPECT_EQ(cameras.GetActiveCamera(), &second);
  EngineManagers::DestroyObject(*second.owner);
  EXPECT_EQ(cameras.GetActiveCamera(), &first);
  EngineManagers::DestroyObject(*first.owner);
  EXPECT_EQ(cameras.GetActiveCamera(), nullptr);
  ExpectNear(cameras.WorldToScreen(400, 0), {0.5f, 0});
}

TEST_F(CameraTest, CameraCarryingTheInterfaceHidesItsInterfaceLayer) {
  RegisterUiStandIn();
  // Without UI_C the camera leaves its renderer's UI layer visible.
  GameObject& plain = MakeObject({{"Transform_C", "{}"}, {"Renderer_C", R"({"R_UI": 0})"}, {"Camera_C", "{}"}});
  EXPECT_TRUE(plain.GetComponent<ComponentManagers::Renderer_C>()->IsLayerVisible("UI"));
  // As an object file lists them (by name), the interface is attached last and so initialised
  // first; it keeps the object's other layers drawn.
  GameObject& withUi = MakeObject({{"Transform_C", "{}"},
                                   {"Renderer_C", R"({"R_UI": 0})"},
                                   {"Camera_C", "{}"},
                                   {"UI_C", R"({"_onlyRenderUI": false})"}});
  auto* renderer = withUi.GetComponent<ComponentManagers::Renderer_C>();
  EXPECT_FALSE(renderer->IsLayerVisible("UI"));
  EXPECT_TRUE(renderer->IsLayerVisible("Default"));
}

TEST_F(CameraTest, PanBorderComesFromTheConfiguration) {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  attributes.SetAttribute<float>("PAN_BORDER", 0.25f);
  // The border is one minus PAN_BORDER, floored at 0: 0.25 gives 0.75 and 1.5 gives 0.
  EXPECT_FLOAT_EQ(MakeCamera(0, 0).edgeBorder, 0.75f);
  attributes.SetAttribute<float>("PAN_BORDER", 1.5f);
  EXPECT_EQ(MakeCamera(0, 0).edgeBorder, 0.0f);
  // PAN_BORDER is left at 0.2 so that later tests read that value.
  attributes.SetAttribute<float>("PAN_BORDER", 0.2f);
}

TEST_F(CameraTest, ObjectsArePannedToSnappedToAndClampedOntoTheScreen) {
  Camera_C& camera = MakeCamera(0, 0);
  GameObject& far = MakeObject({{"Transform_C", R"({"_position": {"Type": "Vector2D", "X": 2000, "Y": 300}})"}});
  // An object past the right edge clamps to 1 in x, while its y of 300 / 600 = 0.5 is kept.
  ExpectNear(camera.WorldToScreenClamped(far.handle), {1, 0.5f});
  camera.PanToObject(1.0, far.handle);
  EXPECT_EQ(camera.panTarget, (Vector2D{2000, 300}));
  camera.SnapToObject(far.handle);
  EXPECT_EQ(camera.GetPosition(), (Vector2D{2000, 300}));
  // Once the camera is snapped onto the object, the object sits at the screen centre.
  ExpectNear(camera.WorldToScreenClamped(far.handle), {0, 0});
}

}  // namespace RenderTest
