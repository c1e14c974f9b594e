/*
 * Checks the component system manager against the probe component types: registration before main
 * by name, type and id, the type hash and its collision abort, the sort order of the game's
 * component names, the order each manager pass visits managers, what the Free pass empties, and
 * how objects are created, numbered, found and destroyed. Fixture tests work on the shared system
 * and read the journal that the probe managers write into.
 */
#include "components/component_system_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "probe_components.h"

namespace components_test {

using Lines = std::vector<std::string>;

// Lookup by name, by manager type and by id must all give the same manager, carrying the matching
// id and name.
TEST(ComponentRegistration, TypesRegisteredBeforeMain) {
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  struct Case {
    const char* name;
    std::int32_t typeId;
    ComponentManager_Interface* byType;
  };
  const Case cases[] = {
      {"Alpha_C", ALPHA_TYPE_ID, system.GetComponentManager<Alpha_C::Manager>()},
      {"Beta_C", BETA_TYPE_ID, system.GetComponentManager<Beta_C::Manager>()},
      {"Gamma_C", GAMMA_TYPE_ID, system.GetComponentManager<Gamma_C::Manager>()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentManager_Interface* byName = system.GetManager(c.name);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, c.byType);
    EXPECT_EQ(byName->id, c.typeId);
    EXPECT_EQ(byName->name, c.name);
    EXPECT_EQ(system.FindManagerById(c.typeId), byName);
  }
  EXPECT_EQ(BETA_TYPE_ID, ALPHA_TYPE_ID + 1) << "ids follow construction order";
  EXPECT_EQ(system.GetManager("Nobody_C"), nullptr);
}

// Fixed expected values pin the hash so any change to it shows here; the same type must hash alike
// and distinct types must differ.
TEST(ComponentRegistration, TypeHashIsFnv1aAndStable) {
  EXPECT_EQ(Fnv1a(""), 0x811C9DC5u);
  EXPECT_EQ(Fnv1a("a"), 0xE40C292Cu);
  EXPECT_EQ(Fnv1a("foobar"), 0xBF9CF968u);
  EXPECT_EQ(TypeHash<Alpha_C>(), TypeHash<Alpha_C>());
  EXPECT_NE(TypeHash<Alpha_C>(), TypeHash<Beta_C>());
}

// Registering Alpha_C's hash under another name must abort with a message naming the new class;
// the threadsafe style runs the death test in a freshly started process.
TEST(ComponentRegistrationDeathTest, HashCollisionAbortsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ComponentSystemManager::Instance().RegisterManager(TypeHash<Alpha_C>(), "SomeOtherClass", nullptr),
               "SomeOtherClass have the same type hash");
}

TEST(ComponentOrder, PassOrderOfTheGameTypes) {
  const Lines expected = {"Physics_C",         "Collision_C",    "TileOccupant_C", "Behavior_C",    "Audio_C",
                          "Camera_C",          "Character_C",    "Darkness_C",     "EventHandler_C", "Guard_C",
                          "Interactable_C",    "Item_C",         "ParticleEmitter_C", "State_C",    "Status_C",
                          "Tilemap_C",         "TimedDestruction_C", "Transform_C", "Trigger_C",    "Unit_C",
                          "UI_C",              "Animation_C",    "Renderer_C"};
  // Reversing and then rotating by 7 scramble the list so the sort has real work;
  // CompareComponentOrder must restore the exact listed order.
  Lines shuffled = expected;
  std::reverse(shuffled.begin(), shuffled.end());
  std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
  std::sort(shuffled.begin(), shuffled.end(), CompareComponentOrder);
  EXPECT_EQ(shuffled, expected);
}

TEST_F(ObjectsTest, PassesVisitManagersInOrderWhateverTheRegistrationOrder) {
  struct Case {
    const char* pass;
    void (*run)(ComponentSystemManager&);
  };
  // Plain functions rather than member pointers: GCC's null check at -O1 misreports calls
  // through a member pointer on a reference member.
  const Case cases[] = {
      {"Load", [](ComponentSystemManager& s) { s.CallManagersLoad(); }},
      {"Init pass", [](ComponentSystemManager& s) { s.CallManagersInit(); }},
      {"Update", [](ComponentSystemManager& s) { s.CallManagersUpdate(); }},
      {"Free", [](ComponentSystemManager& s) { s.CallManagersFree(); }},
      {"Unload", [](ComponentSystemManager& s) { s.CallManagersUnload(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pass);
    // Cleared per pass so each pass's expected lines stand alone; every pass must visit Alpha_C,
    // Beta_C and Gamma_C in that order.
    Journal().clear();
    c.run(system);
    const std::string suffix = std::string(" ") + c.pass;
    EXPECT_EQ(Journal(), (Lines{"Alpha_C" + suffix, "Beta_C" + suffix, "Gamma_C" + suffix}));
  }
}

TEST_F(ObjectsTest, FreePassEmptiesObjectsAndPools) {
  GameObject& first = Make("First", true);
  first.AddComponent<Alpha_C>();
  first.AddComponent<Beta_C>();
  GameObject& second = Make("Second", true);
  second.AddComponent<Alpha_C>();
  Journal().clear();

  // Each manager's Free is logged before the shutdowns of the components it owns: two Alpha_C for
  // two objects, one Beta_C, none for Gamma_C.
  system.CallManagersFree();

  EXPECT_EQ(Journal(), (Lines{"Alpha_C Free", "Alpha_C Shutdown", "Alpha_C Shutdown", "Beta_C Free",
                              "Beta_C Shutdown", "Gamma_C Free"}));
  EXPECT_TRUE(first.components.empty());
  EXPECT_TRUE(second.components.empty());
  for (auto* manager : {system.GetComponentManager<Alpha_C::Manager>(), system.GetComponentManager<Alpha_C::Manager>()}) {
    EXPECT_TRUE(manager->GetOwners().empty());
    EXPECT_EQ(manager->components.LiveCount(), 0);
    EXPECT_EQ(manager->wrappers.LiveCount(), 0);
  }
  Journal().clear();
  // With no component left on the object, the event reaches nothing and nothing is logged.
  first.EmitEvent("Alpha_C:Ping", 0);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(ObjectsTest, CreateObjectNumbersAndRecordsTheTag) {
  // The first argument marks the object initialised; ids come from idCounter, 1 then 2, and an
  // empty tag writes no ObjectTag override.
  ObjectHandle plain = system.CreateObject(false, "Plain", "Kind", "");
  ObjectHandle tagged = system.CreateObject(true, "Tagged", "Kind", "Red");
  GameObject* plainObject = system.GetObject(plain);
  GameObject* taggedObject = system.GetObject(tagged);
  EXPECT_EQ(plainObject->id, 1);
  EXPECT_EQ(taggedObject->id, 2);
  EXPECT_FALSE(plainObject->overrides.isMember("ObjectTag"));
  EXPECT_EQ(taggedObject->overrides["ObjectTag"].asString(), "Red");
  EXPECT_FALSE(system.IsValid(plain)) << "not initialised yet";
  EXPECT_TRUE(system.IsValid(tagged));

  taggedObject->AddComponent<Alpha_C>();
  ComponentHandle wrapper = taggedObject->components[0].handle;
  auto* manager = system.GetComponentManager<Alpha_C::Manager>();
  EXPECT_EQ(manager->wrappers.At(wrapper.index).id, 2) << "a wrapper takes the counter before it rises";
  EXPECT_EQ(system.idCounter, 3);
}

TEST_F(ObjectsTest, FullTableGivesNoneAndWritesNothing) {
  // Every slot is filled first; each create must succeed until the table is full.
  for (int i = 0; i < OBJECT_SLOTS; ++i) ASSERT_NE(system.CreateObject(true, "Filler", "Probe", "").slot, -1);
  std::int32_t counter = system.idCounter;
  // The failed create returns NONE_OBJECT without taking an id, and cloning into the full table
  // fails the same way.
  EXPECT_EQ(system.CreateObject(true, "Extra", "Probe", "Tag"), NONE_OBJECT);
  EXPECT_EQ(system.idCounter, counter);
  GameObject& source = *system.GetObject(system.FindObject("Filler"));
  EXPECT_EQ(CloneObject(source), NONE_OBJECT);
}

TEST_F(ObjectsTest, FindObjectSkipsUninitialisedAndTakesLowestSlot) {
  // The uninitialised first Twin is skipped, so the next one, the live object in the lowest slot,
  // wins; names match case-sensitively.
  system.CreateObject(false, "Twin", "Probe", "");
  ObjectHandle firstLive = system.CreateObject(true, "Twin", "Probe", "");
  system.CreateObject(true, "Twin", "Probe", "");
  EXPECT_EQ(system.FindObject("Twin"), firstLive);
  EXPECT_EQ(system.FindObject("twin"), NONE_OBJECT);
}

TEST_F(ObjectsTest, DestroyGoesThroughTheLevelHookWhenInstalled) {
  static std::vector<ObjectHandle> destroyed;
  destroyed.clear();
  // The hook stands in for the default destroy, so it releases each object itself; it must see
  // only the two initialised objects, in creation order, and not Pending.
  system.levelDestroyHook = [](ObjectHandle handle) {
    destroyed.push_back(handle);
    ComponentSystemManager::Instance().GetObject(handle)->Release();
  };
  ObjectHandle first = system.CreateObject(true, "A", "Probe", "");
  ObjectHandle second = system.CreateObject(true, "B", "Probe", "");
  system.CreateObject(false, "Pending", "Probe", "");
  system.DestroyInitialisedObjects();
  system.levelDestroyHook = nullptr;
  EXPECT_EQ(destroyed, (std::vector<ObjectHandle>{first, second}));
  EXPECT_FALSE(system.IsValid(first));
}

}  // namespace components_test
