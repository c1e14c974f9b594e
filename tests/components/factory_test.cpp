/*
 * Tests the L_Factory::Factory pool and the component managers built on it, using probe components
 * that log their shutdowns to Journal. The factory tests cover capacity (one slot fewer than the
 * capacity is usable), stable addresses, first-free reuse, single shutdown per release, copy
 * creation and in-place construction. The remaining tests check IComponent defaults and a full
 * pool leaving the object untouched. They also cover the manager's separate wrapper and component
 * pools, destruction by address, and the manager's destructor shutting down live components.
 */
#include "components/factory.h"

#include <gtest/gtest.h>

#include "core/json_io.h"
#include "probe_components.h"

namespace components_test {

// Its copy keeps nothing of the source (as some component types keep only part), and is counted.
class Partial_C : public Probe {
 public:
  using Manager = ProbeManager<Partial_C>;
  Partial_C() = default;
  explicit Partial_C(const Json::Value& json) : Probe(json) {}
  // The copy takes nothing from the source, so its value stays at Probe's default. It counts each
  // copy made.
  Partial_C(const Partial_C&) : Probe() { ++copies; }
  Partial_C& operator=(const Partial_C&) = default;

  static inline int copies = 0;
};

TEST(Factory, HoldsAtMostCapacityLessOneAndKeepsAddresses) {
  L_Factory::Factory<Alpha_C> pool(COMPONENT_POOL_CAPACITY);
  ComponentHandle first = pool.Create();
  Alpha_C* firstAddress = &pool.At(first.index);
  // The first Create plus capacity - 2 more fills capacity - 1 slots, which is 1023 here.
  for (int i = 1; i < COMPONENT_POOL_CAPACITY - 1; ++i) ASSERT_FALSE(pool.Create().IsNone());
  EXPECT_EQ(pool.LiveCount(), 1023);
  // The first element has not moved while the pool filled.
  EXPECT_EQ(&pool.At(first.index), firstAddress);

  // The pool is full, so Create returns a none handle with a null pool and leaves both counts
  // unchanged.
  ComponentHandle refused = pool.Create();
  EXPECT_TRUE(refused.IsNone());
  EXPECT_EQ(refused.pool, nullptr);
  EXPECT_EQ(pool.LiveCount(), 1023);
  EXPECT_EQ(pool.Used(), 1023);

  pool.Release({500, &pool});
  ComponentHandle reused = pool.Create();
  // The released slot 500 is taken by the next Create.
  EXPECT_EQ(reused.index, 500);
  EXPECT_EQ(pool.LiveCount(), 1023);
}

TEST(Factory, ReusesFirstFreeElementBeforeGrowing) {
  L_Factory::Factory<Alpha_C> pool(16);
  for (int i = 0; i < 10; ++i) pool.Create();
  pool.At(3).value = 99;
  pool.Release({3, &pool});
  EXPECT_FALSE(pool.At(3).inUse);
  EXPECT_EQ(pool.At(3).value, 99) << "a released element keeps its values until reuse";

  ComponentHandle reused = pool.Create();
  // Index 3 is the first free slot, so it is taken before index 10.
  EXPECT_EQ(reused.index, 3);
  EXPECT_TRUE(pool.At(3).inUse);
  EXPECT_EQ(pool.At(3).value, 7) << "reuse overwrites with a fresh component";
  // Used stays at 10 because the slot was reused rather than added.
  EXPECT_EQ(pool.Used(), 10);
}

TEST(Factory, ReleaseOfDeadElementAndClearKeepCountsRight) {
  Journal().clear();
  L_Factory::Factory<Alpha_C> pool(16);
  pool.Create();
  pool.Create();
  pool.Release({0, &pool});
  // Releasing an already-dead element neither lowers the count nor runs Shutdown again.
  pool.Release({0, &pool});
  EXPECT_EQ(pool.LiveCount(), 1);
  EXPECT_EQ(Journal().size(), 1u) << "Shutdown runs once per release";
  pool.Clear();
  EXPECT_EQ(pool.LiveCount(), 0);
  // Clear shuts down the one remaining live element.
  EXPECT_EQ(Journal().size(), 2u);
}

TEST(Factory, CopyCarriesTheSourceAndOnCreateSeesIt) {
  L_Factory::Factory<Alpha_C> pool(16);
  Alpha_C source;
  GameObject owner;
  source.owner = &owner;
  source.value = 42;
  source.name = "Alpha_C";
  ComponentHandle copy = pool.CreateCopy(source);
  EXPECT_EQ(pool.At(copy.index).value, 42);
  EXPECT_EQ(pool.At(copy.index).name, "Alpha_C");
  // The source had an owner, so the copy was created with one. A plain Create has none.
  EXPECT_TRUE(pool.At(copy.index).createdWithOwner);

  ComponentHandle fresh = pool.Create();
  EXPECT_FALSE(pool.At(fresh.index).createdWithOwner);
}

TEST(Factory, AppendedElementsAreBuiltInPlace) {
  L_Factory::Factory<Partial_C> pool(16);
  Partial_C::copies = 0;
  ComponentHandle described = pool.Create(ParseJson(R"({"_value": 3})"));
  EXPECT_EQ(pool.At(described.index).value, 3);
  // Building from a description happens in place and makes no copy.
  EXPECT_EQ(Partial_C::copies, 0);

  Partial_C source;
  source.value = 5;
  ComponentHandle copy = pool.CreateCopy(source);
  EXPECT_EQ(Partial_C::copies, 1) << "the type's copy constructor runs once";
  // The element gets Probe's default 7, not the source's 5.
  EXPECT_EQ(pool.At(copy.index).value, 7) << "and the element is what it makes";

  pool.Release(described);
  ComponentHandle reused = pool.Create(ParseJson(R"({"_value": 4})"));
  // The released slot is rebuilt from the new description.
  EXPECT_EQ(reused.index, described.index);
  EXPECT_EQ(pool.At(reused.index).value, 4);
}

TEST(Component, DefaultsAndSelfAssignment) {
  Alpha_C component;
  EXPECT_TRUE(component.inUse);
  EXPECT_EQ(component.typeId, 0);
  EXPECT_TRUE(component.name.empty());
  EXPECT_EQ(component.owner, nullptr);
  EXPECT_EQ(component.manager, nullptr);
  EXPECT_TRUE(component.description.isNull());
  EXPECT_TRUE(component.overrides.isNull());

  component.name = "Alpha_C";
  component.typeId = 5;
  Alpha_C& self = component;
  component = self;
  EXPECT_EQ(component.name, "Alpha_C");
  EXPECT_EQ(component.typeId, 5);
  // The base HandleEvent changes nothing for an unknown event string.
  component.IComponent::HandleEvent("Anything:AtAll", 3);
  EXPECT_EQ(component.name, "Alpha_C");
}

TEST_F(ObjectsTest, FullPoolGivesNoneAndWritesNothing) {
  for (int i = 0; i < COMPONENT_POOL_CAPACITY - 1; ++i) {
    GameObject& object = Make("Filler");
    ASSERT_FALSE(object.AddComponent<Alpha_C>().IsNone());
  }
  GameObject& last = Make("Last");
  std::int32_t counter = system.idCounter;
  // Capacity - 1 components already fill the pool, so this add fails.
  EXPECT_TRUE(last.AddComponent<Alpha_C>().IsNone());
  last.AddObjectComponent("Alpha_C", "{\"_value\": 3}");
  EXPECT_TRUE(last.components.empty());
  EXPECT_EQ(last.eventSignal.SlotCount(), 0u);
  EXPECT_EQ(last.initSignal.SlotCount(), 0u);
  // Neither failed add leaves an entry, a signal slot or a consumed object id.
  EXPECT_EQ(system.idCounter, counter);
  auto* manager = system.GetComponentManager<Alpha_C::Manager>();
  EXPECT_EQ(manager->components.LiveCount(), 1023);
  EXPECT_EQ(manager->wrappers.LiveCount(), 1023);
}

TEST_F(ObjectsTest, ManagerHandsOutWrappersAndDestroysByAddress) {
  GameObject& object = Make("Holder");
  object.AddObjectComponent("Beta_C", "{\"_value\": 3}");
  auto* manager = system.GetComponentManager<Beta_C::Manager>();
  ASSERT_EQ(object.components.size(), 1u);
  const ComponentEntry& entry = object.components[0];
  EXPECT_EQ(entry.handle.pool, &manager->wrappers);
  EXPECT_EQ(entry.typeId, BETA_TYPE_ID);
  auto* beta = static_cast<Beta_C*>(manager->GetComponent(entry.handle));
  EXPECT_EQ(beta->value, 3);
  EXPECT_EQ(beta->name, "Beta_C");
  EXPECT_EQ(beta->owner, &object);
  EXPECT_EQ(beta->manager, manager);
  EXPECT_FALSE(beta->createdWithOwner);
  EXPECT_EQ(manager->GetOwners(), std::vector<ObjectHandle>{object.handle});

  Beta_C stranger;
  manager->DestroyComponent(nullptr);
  // DestroyComponent ignores null and any component the manager does not hold.
  manager->DestroyComponent(&stranger);
  EXPECT_EQ(manager->components.LiveCount(), 1);
  manager->DestroyComponent(beta);
  EXPECT_EQ(manager->components.LiveCount(), 0);
  EXPECT_EQ(manager->wrappers.LiveCount(), 0);
  EXPECT_TRUE(manager->GetOwners().empty());
  // The entry and signal slots still refer to the destroyed component, so they are cleared by
  // hand.
  object.components.clear();
  object.eventSignal.DisconnectAll();
  object.initSignal.DisconnectAll();
}

TEST_F(ObjectsTest, WrapperAndComponentIndicesComeFromTwoPools) {
  auto* manager = system.GetComponentManager<Gamma_C::Manager>();
  // A component with no wrapper takes the first component element.
  ComponentHandle loose = manager->components.Create();
  GameObject& object = Make("Holder");
  ComponentHandle wrapper = object.AddComponent<Gamma_C>();
  EXPECT_EQ(wrapper.index, 0);
  // Wrapper 0 therefore points at component 1.
  EXPECT_EQ(manager->wrappers.At(wrapper.index).handle.index, 1);
  EXPECT_EQ(object.GetComponent<Gamma_C>(), &manager->components.At(1));
  manager->components.Release(loose);
}

TEST(ComponentManager, DestructionReleasesLiveWrappersBeforeTheirComponents) {
  Journal().clear();
  // Not registered: deleting it is this test's business.
  auto* manager = new Partial_C::Manager("Partial_C");
  GameObject owner;
  ASSERT_FALSE(manager->CreateComponent(&owner).IsNone());
  delete manager;
  // Deleting the manager shuts down the one live component once, through its wrapper.
  EXPECT_EQ(Journal(), std::vector<std::string>{"Partial_C Shutdown"});
}

}  // namespace components_test
