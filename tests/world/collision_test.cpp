/*
 * Builds objects with a Transform_C and a Collision_C and checks the bounding rectangle of the
 * collision shape, whose top lies above its bottom. The cases cover how a shape is sized from the
 * transform's scale or from its own size and offset, loading without an object, following a moved
 * object through the manager's update, changing the kind by name or by Override, cloning, a line
 * without a shape, and the saved members' round trip.
 */
#include "world/collision.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "components/transform.h"
#include "core/enum_types.h"
#include "core/json_io.h"
#include "tests/world/round_trip.h"
#include "tests/world/world_fixture.h"

namespace WorldTest {
namespace {

using ComponentManagers::Collision_C;
using ComponentManagers::CollisionManager;
using ComponentManagers::Transform_C;
using L_Math::Rect;

// Compares each edge with float tolerance, so sums such as 5 + 0.5 match.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_FLOAT_EQ(actual.left, expected.left);
  EXPECT_FLOAT_EQ(actual.top, expected.top);
  EXPECT_FLOAT_EQ(actual.right, expected.right);
  EXPECT_FLOAT_EQ(actual.bottom, expected.bottom);
}

class CollisionTest : public WorldFixture {
 protected:
  Collision_C& MakeShape(const std::string& transform, const std::string& collision) {
    EngineManagers::GameObject& object =
        MakeObject({{"Transform_C", transform.c_str()}, {"Collision_C", collision.c_str()}});
    return *object.GetComponent<Collision_C>();
  }
};

TEST_F(CollisionTest, ShapesAfterInitFollowTheScaleOrTheirOwnSize) {
  struct Case {
    const char* name;
    std::string transform;
    std::string collision;
    Rect rect;
  };
  // Placed(10, 5, 2, 1) sits at (10, 5) with scale (2, 1): the box takes half the scale, giving 9
  // to 11 across and 4.5 to 5.5 up, and a negative scale gives the same box. The circle's radius
  // is the larger side, 2, so 8 to 12 and 3 to 7. With its own size the scale is ignored: (4, 2)
  // halves to 2 and 1 around the offset (1, 0), giving -1 to 3 and -1 to 1.
  const Case cases[] = {
      {"box half the scale", Placed(10, 5, 2, 1), "{}", {9, 5.5f, 11, 4.5f}},
      {"mirrored box", Placed(10, 5, -2, 1), "{}", {9, 5.5f, 11, 4.5f}},
      {"circle of the whole larger side", Placed(10, 5, 2, 1),
       R"({"_curShape": {"Enum": "COLLISION_TYPE", "Index": 1, "Value": "CIRCLE"}})", {8, 7, 12, 3}},
      {"own size zero is a point", Placed(10, 5, 2, 1),
       R"({"_ownSize": true, "_offset": {"Type": "Vector2D", "X": 1, "Y": -1}})", {11, 4, 11, 4}},
      {"own size with offset", Placed(0, 0, 8, 8),
       R"({"_ownSize": true, "_shapeSize": {"X": 4, "Y": 2}, "_offset": {"X": 1, "Y": 0}})", {-1, 1, 3, -1}},
      {"line has no shape", Placed(10, 5, 2, 1),
       R"({"_curShape": {"Enum": "COLLISION_TYPE", "Index": 2, "Value": "LINE"}})", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRect(MakeShape(c.transform, c.collision).GetRect(), c.rect);
  }
}

TEST_F(CollisionTest, LoadBuildsTheShapeAtTheOriginFromTheShapeSize) {
  // Without an object the shape sits at the origin and takes the shape size whole: (3, 2) gives -3
  // to 3 and -2 to 2, and the circle's radius is the larger 3.
  Collision_C loaded(ParseJson(R"({"_shapeSize": {"X": 3, "Y": 2}})"));
  ExpectRect(loaded.GetRect(), {-3, 2, 3, -2});
  Collision_C circle(ParseJson(R"({"_curShape": {"Value": "CIRCLE"}, "_shapeSize": {"X": 3, "Y": 2}})"));
  ExpectRect(circle.GetRect(), {-3, 3, 3, -3});
}

TEST_F(CollisionTest, OnlyMovingShapesFollowTheObject) {
  for (bool moving : {true, false}) {
    SCOPED_TRACE(moving);
    // Scale 2 gives half sides of 1; after moving to (5, 0) and one update, only the moving shape
    // recentres to 4 to 6.
    Collision_C& shape = MakeShape(Placed(0, 0, 2, 2), moving ? "{}" : R"({"_moving": false})");
    shape.owner->GetComponent<Transform_C>()->_position = {5, 0};
    system.GetComponentManager<CollisionManager>()->OnUpdate();
    ExpectRect(shape.GetRect(), moving ? Rect{4, 1, 6, -1} : Rect{-1, 1, 1, -1});
  }
}

TEST_F(CollisionTest, ChangingTheKindByNameUsesTheWholeSize) {
  // The shape made by the change takes the whole size (not half of it); a circle hands its
  // radius back as the size.
  Collision_C& circle = MakeShape(Placed(0, 0, 3, 1), "{}");
  SetByName(circle, "_curShape", COLLISION_TYPE_CIRCLE);
  ExpectRect(circle.GetRect(), {-3, 3, 3, -3});
  EXPECT_EQ(circle._shapeSize, (L_Math::Vector2D{3, 3}));

  Collision_C& box = MakeShape(Placed(0, 0, 3, 1), R"({"_curShape": {"Value": "CIRCLE"}})");
  // The box made from the circle takes the scale (3, 1) whole, until UpdateShape halves it.
  SetByName(box, "_curShape", COLLISION_TYPE_AABB);
  ExpectRect(box.GetRect(), {-3, 1, 3, -1});
  // The next per-frame placement sizes it as Init does.
  box.UpdateShape();
  ExpectRect(box.GetRect(), {-1.5f, 0.5f, 1.5f, -0.5f});
}

TEST_F(CollisionTest, OverrideKeepsTheShapeUnlessItNamesTheKind) {
  Collision_C& shape = MakeShape(Placed(0, 0, 2, 2), "{}");
  const L_Math::Col_Shape* before = shape.shape.get();
  shape.Override(ParseJson(R"({"_offset": {"X": 1, "Y": 1}})"));
  // An Override without _curShape keeps the same shape object; one that names the kind replaces it
  // with an L_Math::BC.
  EXPECT_EQ(shape.shape.get(), before);
  EXPECT_EQ(shape._offset, (L_Math::Vector2D{1, 1}));
  shape.Override(ParseJson(R"({"_curShape": {"Value": "CIRCLE"}})"));
  EXPECT_NE(dynamic_cast<L_Math::BC*>(shape.shape.get()), nullptr);

  Json::Value saved;
  shape.Save(saved);
  EXPECT_EQ(saved["_curShape"]["Value"].asString(), "CIRCLE");
  EXPECT_FLOAT_EQ(saved["_offset"]["X"].asFloat(), 1.0f);
  EXPECT_TRUE(saved["_moving"].asBool());
}

TEST_F(CollisionTest, ClonesOwnACopyAndLinesSurviveShutdown) {
  Collision_C& shape = MakeShape(Placed(1, 1, 2, 2), "{}");
  const EngineManagers::ObjectHandle clone = EngineManagers::CloneObject(*shape.owner);
  Collision_C& copy = *system.GetObject(clone)->GetComponent<Collision_C>();
  ASSERT_NE(copy.shape, nullptr);
  // The clone holds a separate shape object with the same rectangle.
  EXPECT_NE(copy.shape.get(), shape.shape.get());
  ExpectRect(copy.GetRect(), shape.GetRect());

  Collision_C& line = MakeShape(Placed(0, 0, 1, 1), R"({"_curShape": {"Value": "LINE"}})");
  EXPECT_EQ(line.shape, nullptr);
  // A line has no shape object, and after Shutdown its rectangle still reads all zeros.
  line.Shutdown();
  ExpectRect(line.GetRect(), {0, 0, 0, 0});
}

TEST_F(CollisionTest, SavedMembersRoundTrip) {
  // Each pair gives the collision JSON the object is made from and the full text expected on
  // saving; the first shows the defaults (AABB at index 0, moving, zero offset and size, no own
  // size), and the line keeps its shape size though it has no shape.
  const std::pair<const char*, const char*> cases[] = {
      {"{}", R"({"_curShape": {"Enum": "COLLISION_TYPE", "Index": 0, "Value": "AABB"}, "_moving": true,
          "_offset": {"Type": "Vector2D", "X": 0.0, "Y": 0.0}, "_ownSize": false,
          "_shapeSize": {"Type": "Vector2D", "X": 0.0, "Y": 0.0}})"},
      {R"({"_curShape": {"Value": "CIRCLE"}, "_offset": {"X": 1, "Y": -2}, "_shapeSize": {"X": 3, "Y": 4},
          "_ownSize": true, "_moving": false})",
       R"({"_curShape": {"Enum": "COLLISION_TYPE", "Index": 1, "Value": "CIRCLE"}, "_moving": false,
          "_offset": {"Type": "Vector2D", "X": 1.0, "Y": -2.0}, "_ownSize": true,
          "_shapeSize": {"Type": "Vector2D", "X": 3.0, "Y": 4.0}})"},
      {R"({"_curShape": {"Value": "LINE"}, "_shapeSize": {"X": 0.5, "Y": 0.25}})", R"({"_curShape": {"Enum": "COLLISION_TYPE", "Index": 2, "Value": "LINE"}, "_moving": true,
          "_offset": {"Type": "Vector2D", "X": 0.0, "Y": 0.0}, "_ownSize": false,
          "_shapeSize": {"Type": "Vector2D", "X": 0.5, "Y": 0.25}})"},
  };
  for (const auto& [description, saved] : cases) {
    SCOPED_TRACE(description);
    ExpectRoundTrip<Collision_C>(*MakeShape(Placed(1, 2, 3, 4), description).owner, saved);
  }
}

}  // namespace
}  // namespace WorldTest
