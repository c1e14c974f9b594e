/*
 * Checks Transform_C in several ways: its three reflected members, and reading a JSON description
 * with defaults. It also covers writing the component back through Save, merging a patch with
 * Override, and building a model matrix with GetMatrix. Apply maps a local point through that
 * matrix so the matrix tests can compare world positions. The last two tests put Alpha_C and
 * Transform_C on one game object. They check that a member set through its descriptor reaches
 * Alpha_C as one journal line, and that plain assignment and near-miss names reach it with none.
 */
#include "components/transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "components/component_system_manager.h"
#include "core/json_io.h"
#include "probe_components.h"

namespace components_test {

using ComponentManagers::Transform_C;
using L_Math::Vector2D;

// The point (x, y, 0, 1) through the matrix.
Vector2D Apply(const L_Math::Matrix4& m, Vector2D p) {
  // Only the first two rows matter for a 2D point taken as (x, y, 0, 1): column 2 meets z = 0 and
  // drops out, and column 3 adds the translation.
  return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 3), m(1, 0) * p.x + m(1, 1) * p.y + m(1, 3)};
}

Json::Value Parse(const char* text) { return ParseJson(text); }

TEST(Transform, MembersAreRegisteredUnderTheirNames) {
  // The names and tags are compared as whole ordered vectors, so the order in which the member map
  // is walked is part of what this test pins.
  const MemberMap& members = MembersOf<Transform_C>();
  std::vector<std::string> names, tags;
  for (const auto& [name, member] : members) {
    names.push_back(name);
    tags.push_back(member.typeTag);
    EXPECT_EQ(member.className, "Transform_C");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"_position", "_rotation", "_scale"}));
  EXPECT_EQ(tags, (std::vector<std::string>{"Vector2D", "float", "Vector2D"}));
}

TEST(Transform, DescriptionDefaultsAndSaveRoundTrip) {
  Transform_C described(Parse(R"({"_position": {"X": 2, "Y": 3}})"));
  EXPECT_EQ(described._position, (Vector2D{2, 3}));
  EXPECT_EQ(described._scale, (Vector2D{1, 1})) << "a description without _scale gives (1, 1)";
  EXPECT_EQ(described.description["_position"]["X"].asInt(), 2);
  // Both a description lacking _scale and an empty Json::Value give scale (1, 1), while the
  // default constructor at the next line leaves (0, 0); the two constructors differ.
  EXPECT_EQ(Transform_C(Json::Value())._scale, (Vector2D{1, 1}));
  EXPECT_EQ(Transform_C()._scale, (Vector2D{0, 0}));

  described._rotation = 45.5f;
  Json::Value saved;
  described.Save(saved);
  // Save writes every member, including _rotation which the description never named, and each
  // entry carries a Type field.
  EXPECT_EQ(saved.getMemberNames(), (std::vector<std::string>{"_position", "_rotation", "_scale"}));
  EXPECT_EQ(saved["_scale"]["Type"].asString(), "Vector2D");
  // The saved value goes through styled text and is parsed again, so the round trip also covers
  // JSON formatting of a fractional rotation.
  Transform_C loaded(ParseJson(ToStyledJson(saved)));
  EXPECT_EQ(loaded._position, described._position);
  EXPECT_FLOAT_EQ(loaded._rotation, 45.5f);
  EXPECT_EQ(loaded._scale, described._scale);
}

TEST(Transform, OverrideKeepsWhatItDoesNotName) {
  Transform_C transform(Parse(R"({"_position": {"X": 2, "Y": 3}, "_rotation": 10})"));
  Json::Value patch = Parse(R"({"_scale": {"X": 4, "Y": 5}})");
  // Only _scale is named in the patch, so _position and _rotation keep the described values, and
  // overrides ends up equal to the patch itself.
  transform.Override(patch);
  EXPECT_EQ(transform._position, (Vector2D{2, 3}));
  EXPECT_FLOAT_EQ(transform._rotation, 10.0f);
  EXPECT_EQ(transform._scale, (Vector2D{4, 5}));
  EXPECT_EQ(transform.overrides, patch);
}

TEST(Transform, ModelMatrixScalesThenRotatesThenMoves) {
  struct Case {
    const char* what;
    Vector2D position;
    float rotation;
    Vector2D scale;
    Vector2D local;
    Vector2D world;
  };
  // Rotation is in degrees. For "all three", local (0.5, 0) is scaled by (4, 1) to (2, 0), turned
  // 90 degrees to (0, 2), then moved by (2, 3) to (2, 5). For "half turn", (0.5, 0.5) times 2
  // gives (1, 1), turning 180 degrees gives (-1, -1), and adding (1, 1) gives (0, 0).
  const Case cases[] = {
      {"all three", {2, 3}, 90, {4, 1}, {0.5f, 0}, {2, 5}},
      {"identity", {0, 0}, 0, {1, 1}, {0.25f, -0.5f}, {0.25f, -0.5f}},
      {"half turn", {1, 1}, 180, {2, 2}, {0.5f, 0.5f}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A default-constructed transform has scale (0, 0), so every field is assigned from the case
    // before GetMatrix.
    Transform_C transform;
    transform._position = c.position;
    transform._rotation = c.rotation;
    transform._scale = c.scale;
    Vector2D world = Apply(transform.GetMatrix(), c.local);
    EXPECT_NEAR(world.x, c.world.x, 1e-5f);
    EXPECT_NEAR(world.y, c.world.y, 1e-5f);
  }
}

TEST(Transform, MatrixTranslationStandsInTheLastColumn) {
  Transform_C transform;
  transform._position = {2, 3};
  transform._scale = {1, 1};
  L_Math::Matrix4 m = transform.GetMatrix();
  // Translation sits in column 3 rather than row 3; Apply reads it from there, so a transposed
  // layout would fail both matrix tests.
  EXPECT_FLOAT_EQ(m(0, 3), 2.0f);
  EXPECT_FLOAT_EQ(m(1, 3), 3.0f);
  EXPECT_FLOAT_EQ(m(2, 3), 0.0f);
  EXPECT_FLOAT_EQ(m(2, 2), 1.0f);
  EXPECT_FLOAT_EQ(m(3, 3), 1.0f);
}

TEST_F(ObjectsTest, MembersSetByNameTellTheOtherComponents) {
  struct Case {
    const char* member;
    const char* event;
  };
  const Case cases[] = {
      {"_position", "Transform_C:PositionChanged"},
      {"_rotation", "Transform_C:RotationChanged"},
      {"_scale", "Transform_C:ScaleChanged"},
  };
  // Alpha_C is a probe whose journal lines, prefixed with its own name, show each event the
  // transform sends to its object.
  GameObject& object = Make("Mover", true);
  object.AddComponent<Alpha_C>();
  object.AddComponent<Transform_C>();
  Transform_C& transform = *object.GetComponent<Transform_C>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // The journal is cleared per case so each set must produce exactly one line of its own.
    Journal().clear();
    const MemberDescriptor& member = MembersOf<Transform_C>().at(c.member);
    Vector2D vector{6, 7};
    float number = 30.0f;
    // SetMember takes an untyped pointer, so the pointee must match member.typeTag: a float for
    // _rotation and a Vector2D for _position and _scale.
    transform.SetMember(member, member.typeTag == "float" ? static_cast<const void*>(&number) : &vector);
    EXPECT_EQ(Journal(), std::vector<std::string>{std::string("Alpha_C ") + c.event});
    // Setting by descriptor also records the member in overrides, so it is kept apart from the
    // description.
    EXPECT_TRUE(transform.overrides.isMember(c.member));
  }
  EXPECT_EQ(transform._position, (Vector2D{6, 7}));
  EXPECT_FLOAT_EQ(transform._rotation, 30.0f);
}

TEST_F(ObjectsTest, OnlyExactNamesAndReflectionSendEvents) {
  GameObject& object = Make("Quiet", true);
  object.AddComponent<Alpha_C>();
  object.AddComponent<Transform_C>();
  Transform_C& transform = *object.GetComponent<Transform_C>();
  Journal().clear();
  // Names are matched exactly, so _Position differs by case and _other names no member; the direct
  // assignment below bypasses OnMemberChanged entirely, and all three leave the journal empty.
  transform.OnMemberChanged("_Position");
  transform.OnMemberChanged("_other");
  transform._position = {1, 1};
  EXPECT_TRUE(Journal().empty());
}

}  // namespace components_test
