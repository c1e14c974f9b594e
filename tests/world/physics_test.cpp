/*
 * Tests one step of the physics component. Horizontal motion is velocity x 30 x dt, vertical
 * motion happens only while falling, and a long frame counts as 0.064 s. Gravity is read from the
 * configuration once, at construction. Each table case builds a body with a transform, may take
 * resting steps first, then passes one frame through the manager and checks displacement, position
 * change and velocity. The last tests cover the falling speed limit and the saved and loaded form.
 */
#include "world/physics.h"

#include <gtest/gtest.h>

#include <utility>

#include "components/transform.h"
#include "core/json_io.h"
#include "tests/world/round_trip.h"
#include "tests/world/world_fixture.h"

namespace WorldTest {
namespace {

using ComponentManagers::Physics_C;
using ComponentManagers::PhysicsManager;
using ComponentManagers::Transform_C;
using L_Math::Vector2D;

class PhysicsTest : public WorldFixture {
 protected:
  EngineManagers::GameObject& MakeBody(const char* physics = "{}") {
    return MakeObject({{"Transform_C", "{}"}, {"Physics_C", physics}});
  }
  // Looked up in the world's component system when the fixture is constructed.
  PhysicsManager& manager = *system.GetComponentManager<PhysicsManager>();
};

TEST_F(PhysicsTest, StepsRestingFallingAndCapped) {
  struct Case {
    const char* name;
    double frameSeconds;
    // Resting steps of 0.016 s taken before the measured one.
    int restingStepsBefore;
    bool falling;
    Vector2D velocity;
    Vector2D displacement;
    Vector2D velocityAfter;
  };
  constexpr float G = -20.0f;
  constexpr float DT = 0.016f;
  // With G -20 and DT 0.016, a resting step leaves velocity.y at -0.32. The first fall then moves
  // (-20 - 0.32) x 30 x 0.016 = -9.7536 and leaves velocity.y at -0.32 x 0.5 ... i.e. (-0.64) x
  // 0.5 + (-0.32) x 0.5 = -0.48. The capped frame moves 30 x 0.064 = 1.92 and leaves velocity.y at
  // -1.28.
  const Case cases[] = {
      // Not falling: no vertical move whatever velocity.y holds, which becomes dt x g.
      {"resting", 0.016, 0, false, {1.0f, 5.0f}, {30.0f * DT, 0.0f}, {1.0f, DT * G}},
      // The first fall moves by (g + the dt x g the resting step left) x 30 x dt.
      {"first falling step", 0.016, 1, true, {0.0f, 0.0f}, {0.0f, (G + DT * G) * 30.0f * DT},
       {0.0f, (DT * G + DT * G) * 0.5f + (DT * G) * 0.5f}},
      // A frame of 0.1 s counts as 0.064 s.
      {"capped frame", 0.1, 0, false, {1.0f, 0.0f}, {30.0f * 0.064f, 0.0f}, {1.0f, 0.064f * G}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineManagers::GameObject& object = MakeBody();
    Physics_C& body = *object.GetComponent<Physics_C>();
    Transform_C& transform = *object.GetComponent<Transform_C>();
    body.velocity = c.velocity;
    for (int i = 0; i < c.restingStepsBefore; ++i) {
      // PassFrame sets the frame time that Step reads. The warm-up steps call Step directly, while
      // the measured step below goes through the manager's StepAll.
      PassFrame(0.016);
      body.Step();
    }
    const Vector2D before = transform._position;
    body.falling = c.falling;
    PassFrame(c.frameSeconds);
    manager.StepAll();
    EXPECT_FLOAT_EQ(body.displacement.x, c.displacement.x);
    EXPECT_FLOAT_EQ(body.displacement.y, c.displacement.y);
    EXPECT_FLOAT_EQ(transform._position.x - before.x, c.displacement.x);
    EXPECT_FLOAT_EQ(transform._position.y - before.y, c.displacement.y);
    EXPECT_FLOAT_EQ(body.velocity.x, c.velocityAfter.x);
    EXPECT_FLOAT_EQ(body.velocity.y, c.velocityAfter.y);
  }
}

TEST_F(PhysicsTest, FallingSpeedSettlesAtTwiceTheStepPull) {
  Physics_C& body = *MakeBody().GetComponent<Physics_C>();
  body.falling = true;
  for (int i = 0; i < 60; ++i) {
    PassFrame(0.016);
    body.Step();
  }
  // By the first-fall case, each falling step leaves velocity at (v + dt g) x 0.5 + dt g x 0.5 =
  // v/2 + dt g. The fixed point of that is 2 dt g = -0.64, and 60 halvings bring v within 1e-5 of
  // it.
  EXPECT_NEAR(body.velocity.y, 2.0f * 0.016f * -20.0f, 1e-5f);
}

TEST_F(PhysicsTest, HorizontalVelocityAndMagnitudeLeaveTheMotionAlone) {
  EngineManagers::GameObject& object = MakeBody(R"({"_magnitude": 9.5})");
  Physics_C& body = *object.GetComponent<Physics_C>();
  body.velocity.x = -2.0f;
  for (int i = 0; i < 3; ++i) {
    PassFrame(0.016);
    body.Step();
    EXPECT_FLOAT_EQ(body.velocity.x, -2.0f);
  }
  // Three steps of -2 x 30 x 0.016 = -0.96 each give -2.88 in all; a magnitude of 9.5 changes
  // neither velocity nor position.
  EXPECT_FLOAT_EQ(object.GetComponent<Transform_C>()->_position.x, 3 * (-2.0f * 30.0f * 0.016f));
}

TEST_F(PhysicsTest, GravityComesFromTheConfigurationAtConstruction) {
  EngineManagers::GameObject& object = MakeBody(R"({"_magnitude": 2})");
  Physics_C& body = *object.GetComponent<Physics_C>();
  // The configured gravity, -20, is copied into both the gravity force and acceleration.y when the
  // component is built.
  EXPECT_FLOAT_EQ(body._gravityForce, -20.0f);
  EXPECT_FLOAT_EQ(body.acceleration.y, -20.0f);
  EngineManagers::GlobalAttribManager::Instance().SetAttribute<float>("GRAVITY", -5.0f, "Config");
  EXPECT_FLOAT_EQ(body._gravityForce, -20.0f) << "a later change does not reach existing components";

  body.Override(ParseJson(R"({"_gravityForce": -3})"));
  EXPECT_FLOAT_EQ(body._gravityForce, -3.0f);
  EXPECT_FLOAT_EQ(body._magnitude, 2.0f);
  Json::Value saved;
  body.Save(saved);
  // The magnitude is saved as a double, even though it was loaded from the integer 2.
  EXPECT_TRUE(saved["_magnitude"].isDouble());
  EXPECT_FLOAT_EQ(saved["_gravityForce"].asFloat(), -3.0f);
  EXPECT_EQ(body.GetMembers()->count("_gravityForce"), 0u) << "loaded and saved, not settable by name";
}

TEST_F(PhysicsTest, SavedMembersRoundTrip) {
  // An empty load saves the defaults. The integer -3 comes back as -3.0, and members save in
  // sorted key order.
  const std::pair<const char*, const char*> cases[] = {
      {"{}", R"({"_gravityForce": -20.0, "_magnitude": 0.0})"},
      {R"({"_magnitude": 2.5, "_gravityForce": -3})", R"({"_gravityForce": -3.0, "_magnitude": 2.5})"},
  };
  for (const auto& [description, saved] : cases) {
    SCOPED_TRACE(description);
    ExpectRoundTrip<Physics_C>(MakeBody(description), saved);
  }
}

}  // namespace
}  // namespace WorldTest
