/*
 * Checks how GameObject runs its lifecycle, using probe components that write each Init, event and
 * Shutdown as one line in a shared journal. The tests cover the order in which Init and events
 * reach components, immediate Init on an object that is already live, and release deferred while a
 * handler, an Init pass or a CallScope is running. They also cover cloning, slot-and-generation
 * handles, Release, recorded name and tag changes, and removal by type. Each test builds objects
 * with the fixture's Make and clears Journal() just before the step it checks, so only that step's
 * lines are compared.
 */
#include "components/game_object.h"

#include <gtest/gtest.h>

#include "probe_components.h"

namespace components_test {

using Lines = std::vector<std::string>;

// Splitting is at the first colon only: "A_C:B:C" gives sender "A_C" and event "B:C". Text with no
// colon gives the whole text as both sender and event.
TEST(GameObject, SplitEventName) {
  struct Case {
    const char* text;
    const char* sender;
    const char* event;
  };
  const Case cases[] = {
      {"Transform_C:ScaleChanged", "Transform_C", "ScaleChanged"},
      {"NoColon", "NoColon", "NoColon"},
      {"A_C:B:C", "A_C", "B:C"},
  };
  for (const Case& c : cases) {
    // Names the failing input in the test output, since all cases share one body.
    SCOPED_TRACE(c.text);
    std::string sender, event;
    SplitEventName(c.text, sender, event);
    EXPECT_EQ(sender, c.sender);
    EXPECT_EQ(event, c.event);
  }
}

// Components are attached in the order Alpha, Beta, Gamma, and both Init and the event reach them
// newest first. The event text carries the sender's type, so Alpha's "Ping" arrives everywhere as
// "Alpha_C:Ping".
TEST_F(ObjectsTest, InitAndEventsReachNewestAttachedFirst) {
  GameObject& object = Make("Ordered");
  object.AddComponent<Alpha_C>();
  object.AddComponent<Beta_C>();
  object.AddComponent<Gamma_C>();
  object.Initialise();
  EXPECT_EQ(Journal(), (Lines{"Gamma_C Init", "Beta_C Init", "Alpha_C Init"}));
  EXPECT_TRUE(system.IsValid(object.handle));

  Journal().clear();
  int message = 0;
  object.GetComponent<Alpha_C>()->SendEvent(reinterpret_cast<std::intptr_t>(&message), "Ping");
  EXPECT_EQ(Journal(), (Lines{"Gamma_C Alpha_C:Ping", "Beta_C Alpha_C:Ping", "Alpha_C Alpha_C:Ping"}));
  EXPECT_EQ(reinterpret_cast<int*>(object.GetComponent<Beta_C>()->lastValue), &message);
}

// On an object made already initialised, AddObjectComponent runs Init before returning. An empty
// description leaves Alpha_C with its default value of 7.
TEST_F(ObjectsTest, ComponentAddedToInitialisedObjectIsInitialisedAtOnce) {
  GameObject& object = Make("Live", true);
  object.AddObjectComponent("Alpha_C", "");
  EXPECT_EQ(Journal(), Lines{"Alpha_C Init"});
  EXPECT_TRUE(object.GetComponent<Alpha_C>()->initialised);
  EXPECT_EQ(object.GetComponent<Alpha_C>()->value, 7);
}

// The object was never initialised, so the event's journal holds a single line, from Beta_C, the
// newest component; Alpha_C never logs it.
TEST_F(ObjectsTest, EventToUninitialisedObjectReachesOnlyFirstHandler) {
  GameObject& object = Make("Sleeping");
  object.AddComponent<Alpha_C>();
  object.AddComponent<Beta_C>();
  object.GetComponent<Alpha_C>()->SendEvent(0, "Ping");
  EXPECT_EQ(Journal(), Lines{"Beta_C Alpha_C:Ping"});
}

// Beta destroys the object from inside its handler. Gamma and Beta see the event, Alpha never
// does, and the shutdowns (newest first) run only after Beta's handler has returned.
TEST_F(ObjectsTest, HandlerDestroyingItsObjectStopsTheEventAndReleasesAfterwards) {
  GameObject& object = Make("Doomed");
  object.AddComponent<Alpha_C>();
  object.AddComponent<Beta_C>();
  object.AddComponent<Gamma_C>();
  object.Initialise();
  // The handle is copied first because Release resets object.handle (its slot becomes -1), and the
  // later validity check needs the old value.
  ObjectHandle handle = object.handle;
  object.GetComponent<Beta_C>()->destroyOnEvent = true;
  Journal().clear();

  object.GetComponent<Gamma_C>()->SendEvent(0, "Boom");

  EXPECT_EQ(Journal(), (Lines{"Gamma_C Gamma_C:Boom", "Beta_C Gamma_C:Boom", "Gamma_C Shutdown", "Beta_C Shutdown",
                              "Alpha_C Shutdown"}));
  auto* beta = system.GetComponentManager<Beta_C::Manager>();
  // eventsSeen of 1 and sawSiblingAfterDestroy show that the handler kept running, and could still
  // reach its siblings, after asking for destruction.
  EXPECT_EQ(beta->components.At(0).eventsSeen, 1) << "the handler ran to its end";
  EXPECT_TRUE(beta->components.At(0).sawSiblingAfterDestroy);
  EXPECT_FALSE(system.IsValid(handle));
  EXPECT_FALSE(object.inUse);
  EXPECT_TRUE(object.components.empty());
  EXPECT_EQ(object.eventSignal.SlotCount(), 0u);
  EXPECT_EQ(beta->components.LiveCount(), 0);
}

// The journal has no "Outer" line: the connected slot runs before the components' handlers. Once
// the inner emission destroys the object, the outer one reaches no component, and the shutdowns
// follow the inner lines.
TEST_F(ObjectsTest, NestedEventDestroyingTheObjectWaitsForTheOuterCall) {
  GameObject& object = Make("Nested", true);
  object.AddComponent<Alpha_C>();
  object.AddComponent<Beta_C>();
  ObjectHandle handle = object.handle;
  object.GetComponent<Alpha_C>()->destroyOnEvent = true;
  // Beta handles first and re-sends from within its handler: the inner emission destroys.
  object.eventSignal.Connect(1.0f, &object, [](void* self, const std::string& text, std::intptr_t) {
    if (text == "Beta_C:Outer") static_cast<GameObject*>(self)->GetComponent<Beta_C>()->SendEvent(0, "Inner");
  });
  Journal().clear();
  object.GetComponent<Beta_C>()->SendEvent(0, "Outer");
  EXPECT_EQ(Journal(), (Lines{"Beta_C Beta_C:Inner", "Alpha_C Beta_C:Inner", "Beta_C Shutdown", "Alpha_C Shutdown"}));
  EXPECT_FALSE(system.IsValid(handle));
}

// Inside the scope, a destroy requested by an event already invalidates the handle but leaves the
// object and its components in use. The shutdowns run only when the scope is left.
TEST_F(ObjectsTest, CallScopeHoldsAReleaseAskedForByAnEventUntilTheScopeEnds) {
  GameObject& object = Make("Held", true);
  object.AddComponent<Alpha_C>();
  object.AddComponent<Beta_C>();
  object.GetComponent<Alpha_C>()->destroyOnEvent = true;
  const ObjectHandle handle = object.handle;
  Journal().clear();
  {
    GameObject::CallScope scope(object);
    object.GetComponent<Beta_C>()->SendEvent(0, "Ended");
    // The emission has returned; the sender still works on its own data.
    EXPECT_FALSE(system.IsValid(handle));
    EXPECT_TRUE(object.inUse);
    ASSERT_NE(object.GetComponent<Beta_C>(), nullptr);
    EXPECT_TRUE(object.GetComponent<Beta_C>()->inUse);
    EXPECT_EQ(Journal(), (Lines{"Beta_C Beta_C:Ended", "Alpha_C Beta_C:Ended"}));
  }
  EXPECT_EQ(Journal(),
            (Lines{"Beta_C Beta_C:Ended", "Alpha_C Beta_C:Ended", "Beta_C Shutdown", "Alpha_C Shutdown"}));
  EXPECT_FALSE(object.inUse);
}

// Beta, the newest component, destroys during Init. Alpha is still initialised, and then both shut
// down newest first once the pass ends, leaving initialised false.
TEST_F(ObjectsTest, DestroyInInitReleasesOnceTheInitPassEnds) {
  GameObject& object = Make("ShortLived");
  object.AddComponent<Alpha_C>();
  object.AddComponent<Beta_C>();
  object.GetComponent<Beta_C>()->destroyInInit = true;
  ObjectHandle handle = object.handle;
  object.Initialise();

  EXPECT_EQ(Journal(), (Lines{"Beta_C Init", "Alpha_C Init", "Beta_C Shutdown", "Alpha_C Shutdown"}));
  EXPECT_TRUE(system.GetComponentManager<Beta_C::Manager>()->components.At(0).sawSiblingAfterDestroy);
  EXPECT_FALSE(object.initialised);
  EXPECT_FALSE(object.inUse);
  EXPECT_FALSE(system.IsValid(handle));
}

// The global flag is raised only around adding Beta, so Alpha's earlier Init is untouched. Beta's
// immediate Init destroys the object, and both shutdowns happen before AddComponent returns.
TEST_F(ObjectsTest, DestroyInImmediateInitReleasesBeforeAddReturns) {
  GameObject& object = Make("Live", true);
  object.AddComponent<Alpha_C>();
  ObjectHandle handle = object.handle;
  Journal().clear();
  DestroyInEveryInit() = true;
  object.AddComponent<Beta_C>();
  // Reset because the flag is returned by reference and outlives this test.
  DestroyInEveryInit() = false;
  EXPECT_EQ(Journal(), (Lines{"Beta_C Init", "Beta_C Shutdown", "Alpha_C Shutdown"}));
  EXPECT_FALSE(object.inUse);
  EXPECT_FALSE(system.IsValid(handle));
}

// A clone takes the source's name plus "Clone", and copies its type, layer, component order and
// member values, but not its tag. Its components are new instances owned by the clone and are
// initialised newest first.
TEST_F(ObjectsTest, CloneCopiesComponentsAndInitialisesThem) {
  GameObject& source = Make("Crate");
  source.type = "Box";
  source.layer = 4;
  source.SetObjectTag("Heavy");
  source.AddObjectComponent("Alpha_C", "{\"_value\": 11}");
  source.AddObjectComponent("Beta_C", "{\"_value\": 12}");
  source.Initialise();
  Journal().clear();

  GameObject* clone = system.GetObject(CloneObject(source));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(Journal(), (Lines{"Beta_C Init", "Alpha_C Init"}));
  EXPECT_EQ(clone->name, "CrateClone");
  EXPECT_EQ(clone->type, "Box");
  EXPECT_EQ(clone->tag, "");
  EXPECT_EQ(clone->layer, 4);
  EXPECT_TRUE(clone->initialised);
  ASSERT_EQ(clone->components.size(), 2u);
  EXPECT_EQ(clone->components[0].typeId, ALPHA_TYPE_ID);
  Alpha_C* alpha = clone->GetComponent<Alpha_C>();
  EXPECT_EQ(alpha->value, 11);
  EXPECT_EQ(alpha->owner, clone);
  EXPECT_TRUE(alpha->createdWithOwner) << "OnCreate of a copy sees the source's values";
  EXPECT_NE(alpha, source.GetComponent<Alpha_C>());

  // Cloning a clone appends the suffix again: "Crate" becomes "CrateClone", then
  // "CrateCloneClone".
  GameObject* second = system.GetObject(CloneObject(*clone));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name, "CrateCloneClone");
  EXPECT_EQ(second->GetComponent<Beta_C>()->value, 12);
}

// A handle is a slot plus a generation. Reusing slot 0 gives a new generation, so the old handle
// stays invalid for IsValid and GetObject. NONE_OBJECT is never valid.
TEST_F(ObjectsTest, StaleHandleIsInvalidAfterTheSlotIsReused) {
  ObjectHandle first = system.CreateObject(true, "First", "Probe", "");
  EXPECT_EQ(first.generation, 1);
  DestroyObject(*system.GetObject(first));
  EXPECT_FALSE(system.IsValid(first));
  EXPECT_EQ(system.GetObject(first), nullptr);

  ObjectHandle second = system.CreateObject(true, "Second", "Probe", "");
  EXPECT_EQ(second.slot, first.slot);
  EXPECT_NE(second.generation, first.generation);
  EXPECT_FALSE(system.IsValid(first));
  EXPECT_EQ(system.GetObject(first), nullptr);
  EXPECT_TRUE(system.IsValid(second));
  EXPECT_EQ(system.GetObject(second)->name, "Second");
  EXPECT_FALSE(system.IsValid(NONE_OBJECT));
  EXPECT_EQ(system.GetObject(NONE_OBJECT), nullptr);
}

// Creating and releasing 256 times on slot 0 gives generations 1 to 255, with the 256th wrapping
// back to 1. seen[0] is 1, seen[254] is 255 and seen[255] is 1, so 0 is never handed out.
TEST_F(ObjectsTest, GenerationsRunFromOneTo255AndSkipZero) {
  std::vector<int> seen;
  for (int i = 0; i < 256; ++i) {
    ObjectHandle handle = system.CreateObject(true, "Cycler", "Probe", "");
    ASSERT_EQ(handle.slot, 0);
    seen.push_back(handle.generation);
    system.GetObject(handle)->Release();
  }
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[254], 255);
  EXPECT_EQ(seen[255], 1);
}

// Release clears the slot (-1) and disconnects every signal slot. It keeps the generation, name,
// layer, id and the event signal's combiner.
TEST_F(ObjectsTest, ReleaseFreesSlotButKeepsIdentity) {
  GameObject& object = Make("Kept", true);
  object.AddComponent<Alpha_C>();
  object.layer = 3;
  std::int32_t id = object.id;
  object.Release();
  EXPECT_FALSE(object.inUse);
  EXPECT_EQ(object.handle.slot, -1);
  EXPECT_EQ(object.handle.generation, 1);
  EXPECT_EQ(object.name, "Kept");
  EXPECT_EQ(object.layer, 3);
  EXPECT_EQ(object.id, id);
  EXPECT_EQ(object.initSignal.SlotCount(), 0u);
  EXPECT_EQ(object.eventSignal.SlotCount(), 0u);
  EXPECT_NE(object.eventSignal.combiner.function, nullptr);
}

// Setting the current name, or an empty tag on an untagged object, records nothing. Only a real
// change writes an "ObjectName" or "ObjectTag" entry into overrides.
TEST_F(ObjectsTest, SetNameAndTagRecordOnlyChanges) {
  GameObject& object = Make("Same");
  object.SetName("Same");
  object.SetObjectTag("");
  EXPECT_TRUE(object.overrides.isNull());
  object.SetName("Other");
  object.SetObjectTag("Tagged");
  EXPECT_EQ(object.overrides["ObjectName"].asString(), "Other");
  EXPECT_EQ(object.overrides["ObjectTag"].asString(), "Tagged");
  EXPECT_EQ(object.name, "Other");
}

// Removing Beta shuts down only Beta, keeps the others in their order, empties Beta's manager and
// drops Beta from later events. A second removal of a type no longer attached changes neither the
// list nor the signal's slot count.
TEST_F(ObjectsTest, RemoveComponentTakesOnlyThatTypeAndDisconnectsIt) {
  GameObject& object = Make("Trio", true);
  object.AddComponent<Alpha_C>();
  object.AddComponent<Beta_C>();
  object.AddComponent<Gamma_C>();
  Journal().clear();
  object.RemoveComponent<Beta_C>();
  EXPECT_EQ(Journal(), Lines{"Beta_C Shutdown"});
  EXPECT_FALSE(object.HasComponent<Beta_C>());
  ASSERT_EQ(object.components.size(), 2u);
  EXPECT_EQ(object.components[0].typeId, ALPHA_TYPE_ID);
  EXPECT_EQ(object.components[1].typeId, GAMMA_TYPE_ID);
  EXPECT_EQ(system.GetComponentManager<Beta_C::Manager>()->components.LiveCount(), 0);

  Journal().clear();
  object.GetComponent<Alpha_C>()->SendEvent(0, "Ping");
  EXPECT_EQ(Journal(), (Lines{"Gamma_C Alpha_C:Ping", "Alpha_C Alpha_C:Ping"}));

  std::uint32_t slots = object.eventSignal.SlotCount();
  object.RemoveComponent<Beta_C>();
  EXPECT_EQ(object.components.size(), 2u);
  EXPECT_EQ(object.eventSignal.SlotCount(), slots);
}

// Stray_C is never registered. Every lookup therefore misses, removal is a no-op, both ways of
// adding give nothing (AddComponent returns a none handle), and there is no manager. Beta_C is
// registered but not attached, and it also gives null.
TEST_F(ObjectsTest, UnregisteredTypeIsAbsentEverywhere) {
  GameObject& object = Make("Plain", true);
  object.AddComponent<Alpha_C>();
  EXPECT_EQ(object.GetComponent<Stray_C>(), nullptr);
  EXPECT_FALSE(object.HasComponent<Stray_C>());
  object.RemoveComponent<Stray_C>();
  EXPECT_TRUE(object.AddComponent<Stray_C>().IsNone());
  object.AddObjectComponent("Stray_C", "{}");
  EXPECT_EQ(object.components.size(), 1u);
  EXPECT_EQ(system.GetComponentManager<Stray_C::Manager>(), nullptr);
  EXPECT_EQ(object.GetComponent<Beta_C>(), nullptr) << "registered but not attached";
}

}  // namespace components_test
