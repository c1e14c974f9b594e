/*
 * Checks trigger components and the TriggerManager list they register their areas in. Area and
 * Areas write the JSON list form of rectangular areas, each a square centred on the local origin
 * with a layer and an active flag, and MakeTrigger places one on a transformed object. FindAt is
 * tested for how areas map into world or screen space and which overlapping area wins by layer,
 * draw order and registration order. It is also tested for which areas are skipped. Further cases
 * cover gaps in the list form, re-registration, the manager's free pass and the saved round trip.
 */
#include "world/trigger.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "components/transform.h"
#include "core/json_io.h"
#include "tests/world/round_trip.h"
#include "render/camera_manager.h"
#include "render/graphics_wrapper.h"
#include "render/renderer.h"
#include "tests/world/world_fixture.h"

namespace WorldTest {
namespace {

using ComponentManagers::Trigger_C;
using ComponentManagers::TriggerManager;
using L_Collision::Trigger;

// One area {left, top, right, bottom} in the list form.
std::string Area(int index, int layer, float half, bool active = true) {
  // Left and Bottom are −half while Top and Right are half, so half 0.5 gives a unit square about
  // the origin. The entry key is the element index written as a string.
  std::ostringstream text;
  text << '"' << index << R"(": {"Layer": )" << layer << R"(, "Area": {"Left": )" << -half << R"(, "Top": )" << half
       << R"(, "Right": )" << half << R"(, "Bottom": )" << -half << R"(}, "Active": )" << (active ? "true" : "false")
       << '}';
  return text.str();
}

// Wraps the elements in a _triggerAreas list of the given Size. The extra text is written after
// that list inside the same object, so it must begin with a comma.
std::string Areas(int size, const std::string& elements, const std::string& more = "") {
  std::ostringstream text;
  text << R"({"_triggerAreas": {"Type": "Vector::Trigger", "Size": )" << size << R"(, "Elements": {)" << elements
       << "}}" << more << '}';
  return text.str();
}

class TriggerTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // The managers are initialised before any trigger is made.
    system.CallManagersInit();
  }

  Trigger_C& MakeTrigger(const std::string& transform, const std::string& areas) {
    EngineManagers::GameObject& object = MakeObject({{"Transform_C", transform.c_str()}, {"Trigger_C", areas.c_str()}});
    return *object.GetComponent<Trigger_C>();
  }
  // index is written only when an area is found.
  Trigger_C* Find(float x, float y, int& index) const { return triggers.FindAt({x, y}, index); }

  TriggerManager& triggers = TriggerManager::Get();
};

TEST_F(TriggerTest, AreasAreMappedByTheModelMatrixAndBordersAreOutside) {
  // Scaled by 2 about (10, 5), the half-0.5 area covers x 9–11 and y 4–6. (11, 5) and (9, 4.5) lie
  // on its border and miss, and (8, 5) is outside.
  Trigger_C& trigger = MakeTrigger(Placed(10, 5, 2, 2), Areas(1, Area(0, 0, 0.5f)));
  int index = -7;
  EXPECT_EQ(Find(10.9f, 5.9f, index), &trigger);
  EXPECT_EQ(index, 0);
  index = -7;
  EXPECT_EQ(Find(11.0f, 5.0f, index), nullptr);
  EXPECT_EQ(index, -7) << "left as it was";
  EXPECT_EQ(Find(9.0f, 4.5f, index), nullptr);
  EXPECT_EQ(Find(8.0f, 5.0f, index), nullptr);
}

TEST_F(TriggerTest, TheLowerLayerWinsWhicheverRegisteredFirst) {
  // Layers 1 and 3 are registered in both orders, and the area on layer 1 is found either way.
  // Both objects are released so the next pass starts with an empty list.
  for (bool lowFirst : {true, false}) {
    SCOPED_TRACE(lowFirst);
    Trigger_C* low = nullptr;
    Trigger_C* high = nullptr;
    if (lowFirst) low = &MakeTrigger(Placed(0, 0, 1, 1), Areas(1, Area(0, 1, 2)));
    high = &MakeTrigger(Placed(0, 0, 1, 1), Areas(1, Area(0, 3, 2)));
    if (!lowFirst) low = &MakeTrigger(Placed(0, 0, 1, 1), Areas(1, Area(0, 1, 2)));
    int index = -1;
    EXPECT_EQ(Find(0.5f, 0.5f, index), low);
    low->owner->Release();
    high->owner->Release();
  }
}

TEST_F(TriggerTest, InactiveAreasAndDisabledComponentsAreNeverFound) {
  // under sits on layer 5. The larger areas on layers 0 and 1 would win if active, but being
  // inactive they are skipped.
  Trigger_C& under = MakeTrigger(Placed(0, 0, 1, 1), Areas(1, Area(0, 5, 1)));
  Trigger_C& inactive = MakeTrigger(Placed(0, 0, 1, 1), Areas(2, Area(0, 0, 9, false).append(",").append(Area(1, 1, 9, false))));
  int index = -1;
  EXPECT_EQ(Find(0.1f, 0.1f, index), &under);
  EXPECT_EQ(inactive.FirstActiveArea(), -1);

  // Area 1 of disabled is active on layer 0, so it beats under's layer 5 once the component's
  // switch is on.
  Trigger_C& disabled = MakeTrigger(Placed(0, 0, 1, 1),
                                    Areas(2, Area(0, 0, 9, false).append(",").append(Area(1, 0, 9)), R"(, "_triggersEnabled": false)"));
  EXPECT_EQ(Find(0.1f, 0.1f, index), &under);
  EXPECT_EQ(disabled.FirstActiveArea(), 1) << "still answers while disabled";
  disabled._triggersEnabled = true;
  EXPECT_EQ(Find(0.1f, 0.1f, index), &disabled) << "read at lookup time";
  EXPECT_EQ(index, 1);

  // A component with no areas has no active area either.
  Trigger_C& empty = MakeTrigger(Placed(0, 0, 1, 1), "{}");
  EXPECT_EQ(empty.FirstActiveArea(), -1);
}

TEST_F(TriggerTest, ListGapsTakeTheDefaultElement) {
  // Size 3 with only elements 0 and 2 leaves index 1 to be filled.
  const std::string gapped = Areas(3, Area(0, 4, 1).append(",").append(Area(2, 6, 3)));
  Trigger_C& trigger = MakeTrigger(Placed(0, 0, 1, 1), gapped);
  ASSERT_EQ(trigger._triggerAreas.size(), 3u);
  EXPECT_EQ(trigger._triggerAreas[1], Trigger{}) << "on Load the zero record";
  EXPECT_EQ(trigger._triggerAreas[2].layer, 6);

  // Element 1 is set by hand so the Override below can show that a gap keeps the current value.
  trigger._triggerAreas[1] = Trigger{{-1, 1, 1, -1}, 9, true};
  trigger.Override(ParseJson(Areas(3, Area(0, 7, 1).append(",").append(Area(2, 8, 1)))));
  ASSERT_EQ(trigger._triggerAreas.size(), 3u);
  EXPECT_EQ(trigger._triggerAreas[0].layer, 7);
  EXPECT_EQ(trigger._triggerAreas[1], (Trigger{{-1, 1, 1, -1}, 9, true})) << "on Override the current element";
  EXPECT_EQ(trigger._triggerAreas[2].layer, 8);

  // An override without the key empties the list; the flags keep their values.
  trigger._inWorldSpace = false;
  trigger.Override(ParseJson(R"({"_triggersEnabled": false})"));
  EXPECT_TRUE(trigger._triggerAreas.empty());
  EXPECT_FALSE(trigger._triggersEnabled);
  EXPECT_FALSE(trigger._inWorldSpace);
  // With its areas gone, the component holds no manager entry.
  EXPECT_TRUE(triggers.Entries().empty());
}

TEST_F(TriggerTest, AScreenSpaceComponentTestsThePointThroughTheCamera) {
  // An 800 by 600 design size maps world x 200 to 200 / 800 = 0.25 and world y 150 to 150 / 600 =
  // 0.25.
  EngineManagers::GraphicsWrapper_OpenGL::Instance().SetDesignSize(800, 600);
  // Without a camera the world point (200, 150) is the screen point (0.25, 0.25).
  Trigger_C& trigger = MakeTrigger(Placed(0, 0, 1, 1), Areas(1, Area(0, 0, 0.5f), R"(, "_inWorldSpace": false)"));
  const L_Math::Vector2D screen = ComponentManagers::CameraManager::Get().WorldToScreen(200, 150);
  ASSERT_FLOAT_EQ(screen.x, 0.25f);
  ASSERT_FLOAT_EQ(screen.y, 0.25f);
  int index = -1;
  // The half-0.5 area is tested against the screen point. World x 500 maps to 500 / 800 = 0.625,
  // past 0.5, so it misses.
  EXPECT_EQ(Find(200, 150, index), &trigger);
  EXPECT_EQ(Find(0.25f, 0.25f, index), &trigger) << "near the origin in the world, near the centre on screen";
  EXPECT_EQ(Find(500, 150, index), nullptr);
  // The design size is set back to 0 by 0 for later tests.
  EngineManagers::GraphicsWrapper_OpenGL::Instance().SetDesignSize(0, 0);
}

TEST_F(TriggerTest, EqualLayersKeepTheirOrderPastThirtyTwoEntries) {
  // Eight areas on layer 2 for each of six components give 6 · 8 = 48 entries.
  std::string elements = Area(0, 2, 1);
  for (int i = 1; i < 8; ++i) elements.append(",").append(Area(i, 2, 1));
  std::vector<Trigger_C*> made;
  for (int i = 0; i < 6; ++i) made.push_back(&MakeTrigger(Placed(0, 0, 1, 1), Areas(8, elements)));
  // Each registration re-sorts the whole list; the 48 equal entries stay in the order entered.
  ASSERT_EQ(triggers.Entries().size(), 48u);
  // Entry i belongs to component i / 8 and area i % 8; entry 19, for example, is area 3 of the
  // third component.
  for (std::size_t i = 0; i < triggers.Entries().size(); ++i) {
    EXPECT_EQ(triggers.Entries()[i].component, made[i / 8]) << i;
    EXPECT_EQ(triggers.Entries()[i].areaIndex, static_cast<int>(i % 8)) << i;
  }
  int index = -1;
  // With equal layers, the first entry entered is found.
  EXPECT_EQ(Find(0, 0, index), made[0]);
  EXPECT_EQ(index, 0);
}

// A click goes to what the player sees there: among overlapping areas of one layer, the object
// whose picture is drawn over the others', whichever registered first; a lower layer still comes
// first, and an object not drawn comes after those that are.
TEST_F(TriggerTest, AmongOverlappingAreasOfALayerTheObjectDrawnOnTopIsFound) {
  // Each object gets a renderer whose _defaultZOrder sets where its picture is drawn. An object at
  // −5 is drawn over one at 0, so the −5 object is the front one.
  auto drawn = [&](int zOrder, int layer) -> Trigger_C& {
    const std::string place = Placed(0, 0, 1, 1);
    const std::string picture = R"({"_defaultZOrder": )" + std::to_string(zOrder) + "}";
    const std::string areas = Areas(1, Area(0, layer, 2));
    EngineManagers::GameObject& object =
        MakeObject({{"Transform_C", place.c_str()}, {"Renderer_C", picture.c_str()}, {"Trigger_C", areas.c_str()}});
    return *object.GetComponent<Trigger_C>();
  };
  for (bool frontFirst : {true, false}) {
    SCOPED_TRACE(frontFirst ? "the front one registered first" : "the back one registered first");
    Trigger_C* front = nullptr;
    if (frontFirst) front = &drawn(-5, 0);
    Trigger_C& back = drawn(0, 0);
    if (!frontFirst) front = &drawn(-5, 0);
    int index = -1;
    EXPECT_EQ(Find(0.5f, 0.5f, index), front);
    EXPECT_EQ(index, 0);
    // Its picture hidden, the one behind is what shows.
    front->owner->GetComponent<ComponentManagers::Renderer_C>()->HideLayer("Default");
    EXPECT_EQ(Find(0.5f, 0.5f, index), &back);
    front->owner->GetComponent<ComponentManagers::Renderer_C>()->ShowLayer("Default");
    // Drawn at the same place, the later renderer is drawn last.
    Trigger_C& twin = drawn(-5, 0);
    EXPECT_EQ(Find(0.5f, 0.5f, index), &twin);
    // A lower layer wins however it is drawn.
    Trigger_C& lower = drawn(9, -1);
    EXPECT_EQ(Find(0.5f, 0.5f, index), &lower);
    // All four are released so the other pass starts with no entries.
    for (Trigger_C* made : {front, &back, &twin, &lower}) made->owner->Release();
  }
}

TEST_F(TriggerTest, RegisteringAgainAddsNoDuplicates) {
  // The override that creation applies registers before Init does.
  EngineManagers::GameObject& object = MakeObject({{"Transform_C", "{}"}}, false);
  // AddObjectComponent applies the description and registers both areas. The same areas then
  // arrive again by Override, Initialise and a direct Register, and the list still holds two.
  object.AddObjectComponent("Trigger_C", Areas(2, Area(0, 0, 1).append(",").append(Area(1, 1, 1))));
  Trigger_C& trigger = *object.GetComponent<Trigger_C>();
  trigger.Override(ParseJson(Areas(2, Area(0, 0, 1).append(",").append(Area(1, 1, 1)))));
  object.Initialise();
  triggers.Register(trigger);
  EXPECT_EQ(triggers.Entries().size(), 2u);

  // Replacing the areas by name leaves one entry, for the single new area.
  SetByName(trigger, "_triggerAreas", std::vector<Trigger>{Trigger{{-1, 1, 1, -1}, 0, true}});
  ASSERT_EQ(triggers.Entries().size(), 1u) << "a change by name enters the areas again";

  // Releasing the object takes its entries out.
  object.Release();
  EXPECT_TRUE(triggers.Entries().empty());
}

TEST_F(TriggerTest, TheFreePassEmptiesTheListFirst) {
  // One registered area gives the free pass something to empty.
  MakeTrigger(Placed(0, 0, 1, 1), Areas(1, Area(0, 0, 1)));
  ASSERT_EQ(triggers.Entries().size(), 1u);
  system.CallManagersFree();
  EXPECT_TRUE(triggers.Entries().empty());
}

// An override without areas empties them; the switches stay.
TEST_F(TriggerTest, SavedMembersRoundTrip) {
  // The saved list form of these areas, and of none.
  auto savedAreas = [](int size, const std::string& elements) {
    // The saved list names its type Vector::struct L_Collision::Trigger, unlike the
    // Vector::Trigger the descriptions use, and leaves out Elements when Size is 0.
    return R"({"Type": "Vector::struct L_Collision::Trigger", "Size": )" + std::to_string(size) +
           (elements.empty() ? "" : R"(, "Elements": {)" + elements + "}") + "}";
  };
  auto savedArea = [](int index, int layer, const char* half, bool active) {
    // A saved area lists Active, then Area with its Rect type, then Layer. The half size is given
    // as text, such as "2.0".
    return '"' + std::to_string(index) + R"(": {"Active": )" + (active ? "true" : "false") +
           R"(, "Area": {"Type": "Rect", "Left": -)" + half + R"(, "Top": )" + half + R"(, "Right": )" + half +
           R"(, "Bottom": -)" + half + R"(}, "Layer": )" + std::to_string(layer) + "}";
  };
  auto saved = [&](const std::string& areas, bool enabled, bool worldSpace) {
    // Wraps an areas list together with both switches.
    return R"({"_triggerAreas": )" + areas + R"(, "_triggersEnabled": )" + (enabled ? "true" : "false") +
           R"(, "_inWorldSpace": )" + (worldSpace ? "true" : "false") + "}";
  };
  struct Case {
    std::string description;
    std::string saved;
    std::string afterEmptyOverride;
  };
  // Each case gives a description, its expected save, and the save expected after an override with
  // no areas. In that override the list empties while both switches keep their values, as the
  // third case shows with both false.
  const Case cases[] = {
      {"{}", saved(savedAreas(0, ""), true, true), saved(savedAreas(0, ""), true, true)},
      {Areas(2, Area(0, 3, 0.5f) + ", " + Area(1, -1, 2.0f, false)),
       saved(savedAreas(2, savedArea(0, 3, "0.5", true) + ", " + savedArea(1, -1, "2.0", false)), true, true),
       saved(savedAreas(0, ""), true, true)},
      {Areas(1, Area(0, 0, 1.0f), R"(, "_triggersEnabled": false, "_inWorldSpace": false)"),
       saved(savedAreas(1, savedArea(0, 0, "1.0", true)), false, false), saved(savedAreas(0, ""), false, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    // Each trigger is placed at the origin with scale 1 before the round trip.
    ExpectRoundTrip<Trigger_C>(*MakeTrigger(Placed(0, 0, 1, 1), c.description).owner, c.saved.c_str(),
                               c.afterEmptyOverride.c_str());
  }
}

}  // namespace
}  // namespace WorldTest
