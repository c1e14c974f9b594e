/*
 * Tests TimedDestruction_C, which destroys its object when a countdown of capped, scaled frame
 * time runs out, or when Animation_C reports an animation ending and _destroyOnAnimationFinish is
 * set. Each test makes an object through the world fixture, advances time with PassFrame, then
 * calls CountdownAll on the manager and checks the handle with IsValid. The tests also cover how
 * Override and Save treat _startTime and remaining, and the single call of the end callback.
 */
#include "presentation/timed_destruction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json_io.h"
#include "tests/world/world_fixture.h"

namespace PresentationTest {
namespace {

using ComponentManagers::TimedDestruction_C;
using ComponentManagers::TimedDestructionManager;
using EngineManagers::GameObject;
using EngineManagers::ObjectHandle;

class TimedDestructionTest : public WorldTest::WorldFixture {
 protected:
  GameObject& MakeTimed(const std::string& settings) {
    // Every object gets a transform along with the timer, and the JSON settings are passed through
    // to the timer.
    return MakeObject({{"Transform_C", "{}"}, {"TimedDestruction_C", settings.c_str()}});
  }
  TimedDestructionManager& manager = *system.GetComponentManager<TimedDestructionManager>();
};

TEST_F(TimedDestructionTest, TheCountDownFollowsTheCappedScaledTime) {
  struct Case {
    const char* name;
    const char* settings;
    std::vector<double> frames;
    // Frame after which the object is gone; -1 = never within the frames.
    int destroyedAfter;
  };
  // In the last two cases a frame counts at most 0.064 s. A start of 0.1 keeps 0.036 s after the
  // first frame and runs out on the second. A start of 0.064 reaches exactly zero in one frame,
  // and zero is enough to destroy the object. Three frames of 0.5 s count only 0.192 s in all.
  const Case cases[] = {
      {"zero", R"({"_startTime": 0})", {0.016}, 0},
      {"negative", R"({"_startTime": -3})", {0.016}, 0},
      {"default second", "{}", {0.5, 0.5, 0.5}, -1},
      {"a long frame counts as 0.064 s", R"({"_startTime": 0.1})", {0.1, 0.064}, 1},
      {"exactly used up", R"({"_startTime": 0.064})", {1.0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjectHandle handle = MakeTimed(c.settings).handle;
    int gone = -1;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      PassFrame(c.frames[i]);
      manager.CountdownAll();
      // Records the first frame after which the handle no longer resolves, so that a late
      // destruction is told apart from an early one.
      if (gone == -1 && !system.IsValid(handle)) gone = static_cast<int>(i);
    }
    EXPECT_EQ(gone, c.destroyedAfter);
  }
}

TEST_F(TimedDestructionTest, OnlyTheAnimationsEndEventDestroysAndOnlyWhenAsked) {
  struct Case {
    const char* settings;
    const char* sender;
    bool destroyed;
  };
  const Case cases[] = {
      {R"({"_destroyOnAnimationFinish": true})", "Animation_C", true},
      {R"({"_destroyOnAnimationFinish": true})", "Probe_C", false},
      {R"({"_destroyOnAnimationFinish": false})", "Animation_C", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + c.sender);
    GameObject& object = MakeTimed(c.settings);
    const ObjectHandle handle = object.handle;
    const float before = object.GetComponent<TimedDestruction_C>()->remaining;
    // The event name is the sender's component name, a colon, then AnimationEnded. Only the
    // Animation_C sender counts.
    object.EmitEvent(std::string(c.sender) + ":AnimationEnded", 0);
    EXPECT_EQ(!system.IsValid(handle), c.destroyed);
    if (!c.destroyed) {
      // When an event is ignored, the countdown must not change either.
      EXPECT_EQ(object.GetComponent<TimedDestruction_C>()->remaining, before);
    }
  }
}

TEST_F(TimedDestructionTest, RemainingTimeIsReadEveryFrameAndOverridesRestart) {
  GameObject& object = MakeTimed(R"({"_startTime": 5})");
  TimedDestruction_C& timer = *object.GetComponent<TimedDestruction_C>();
  // Setting _startTime by name leaves remaining at 5. The Override that follows then restarts
  // remaining from this new 0.
  SetByName(timer, "_startTime", 0.0f);
  EXPECT_FLOAT_EQ(timer.remaining, 5.0f) << "a change by name does not restart";
  timer.remaining = 2.0f;
  timer.Override(ParseJson(R"({"_destroyOnAnimationFinish": true})"));
  EXPECT_FLOAT_EQ(timer.remaining, 0.0f) << "an override restarts from _startTime";
  EXPECT_TRUE(timer._destroyOnAnimationFinish);

  timer._startTime = 7.0f;
  timer.Override(Json::Value());
  EXPECT_FLOAT_EQ(timer.remaining, 7.0f);
  Json::Value saved;
  timer.Save(saved);
  EXPECT_TRUE(saved["_startTime"].isDouble());
  EXPECT_TRUE(saved["_destroyOnAnimationFinish"].asBool());

  const ObjectHandle handle = object.handle;
  timer.remaining = 0.0f;
  EXPECT_TRUE(system.IsValid(handle));
  // A remaining of zero is destroyed on the next CountdownAll.
  manager.CountdownAll();
  EXPECT_FALSE(system.IsValid(handle));
}

TEST_F(TimedDestructionTest, TheEndCallbackRunsOnceJustBeforeTheDestruction) {
  GameObject& object = MakeTimed(R"({"_startTime": 0.01, "_destroyOnAnimationFinish": true})");
  const ObjectHandle handle = object.handle;
  struct Seen {
    std::vector<ObjectHandle> handles;
    bool validWhenCalled = false;
  } seen;
  object.GetComponent<TimedDestruction_C>()->endCallback = [&](ObjectHandle ended) {
    seen.handles.push_back(ended);
    seen.validWhenCalled = system.IsValid(ended);
  };
  // Destroyed from an event inside the object's own call, and counted down in the same frame.
  {
    // Both the event and the countdown run while the scope holds the object. Either could end it,
    // yet the callback must run only once, while the handle is still valid, and the object must be
    // gone after the scope closes.
    GameObject::CallScope hold(object);
    object.EmitEvent("Animation_C:AnimationEnded", 0);
    manager.CountdownAll();
  }
  ASSERT_EQ(seen.handles.size(), 1u);
  EXPECT_EQ(seen.handles[0], handle);
  EXPECT_TRUE(seen.validWhenCalled);
  EXPECT_FALSE(system.IsValid(handle));
}

}  // namespace
}  // namespace PresentationTest
