/*
 * Tests Behavior_C and the BehaviorManager blackboard: which tree a type gets, how Init rewrites
 * an object's entries and notifies its listeners, the line printed on destruction, overrides,
 * ticking, cloning, and an owner destroyed inside its own tick. SetUp registers factories for
 * "Character", "Guard" and "TNT" that build RecordingLeaf subclasses writing into one shared
 * journal, and keeps the value each registration returns. TearDown frees the managers and destroys
 * the objects with output collected, restarts the system, then registers those kept values again
 * so later tests see the factories they had before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behavior/behavior.h"
#include "behavior/behavior_trees.h"
#include "components/component_system_manager.h"
#include "components/event_handler.h"
#include "components/game_object.h"
#include "recording_leaf.h"
#include "tests/core/collected_lines.h"

namespace behavior_test {

using namespace EngineManagers;
using namespace ComponentManagers;

// A function-local static, so every leaf built in a test appends to the same journal; SetUp and
// TearDown clear it so one test's entries never reach the next.
Journal& TreeJournal() {
  static Journal journal;
  return journal;
}

// Stand-ins for the game's trees, which register themselves under the same names.
class HumanStandIn : public RecordingLeaf {
 public:
  // Each leaf answers Running, so a root ticked twice stays entered; the name passed here prefixes
  // every journal line, as in "Human enter".
  HumanStandIn() : RecordingLeaf(TreeJournal(), "Human", {NodeStatus::Running}) {}
};
class TntStandIn : public RecordingLeaf {
 public:
  TntStandIn() : RecordingLeaf(TreeJournal(), "TNT", {NodeStatus::Running}) {}
};
// Each call builds a new node, so two objects of one type never share a root.
NodePtr MakeHuman() { return std::make_unique<HumanStandIn>(); }
NodePtr MakeTnt() { return std::make_unique<TntStandIn>(); }

// One blackboard notification as a listener saw it.
struct Notice {
  ObjectHandle object;
  std::int32_t code;
  // "(none)" for an event without data.
  std::string key;
};

// Listener callback: the first argument is the opaque pointer given to AddListener, here a
// vector<Notice>. The event data is read as a std::string key, and a null pointer is recorded as
// "(none)"; returning true is what each test listener answers.
bool RecordNotice(void* notices, ObjectHandle, InputEvent event) {
  auto* key = static_cast<std::string*>(event.data);
  static_cast<std::vector<Notice>*>(notices)->push_back({event.object, event.code, key ? *key : "(none)"});
  return true;
}

class BehaviorTest : public testing::Test {
 protected:
  void SetUp() override {
    system.StartUp();
    // Ids come out as counter plus one, so resetting to 0 makes the first object of a test id 1,
    // as one test asserts; another test sets 11 to get id 12.
    system.idCounter = 0;
    TreeJournal().clear();
    for (const char* type : {"Character", "Guard"}) {
      savedFactories.push_back({type, RegisterBehaviorTree(type, MakeHuman)});
    }
    savedFactories.push_back({"TNT", RegisterBehaviorTree("TNT", MakeTnt)});
  }
  void TearDown() override {
    // Output is collected before freeing and then thrown away, so destruction lines printed during
    // teardown do not reach the test log.
    CollectLines();
    system.CallManagersFree();
    system.DestroyInitialisedObjects();
    CollectedLines();
    system.StartUp();
    // Puts back what each SetUp registration returned, restoring the factories that were in place
    // before this test.
    for (const auto& [type, factory] : savedFactories) RegisterBehaviorTree(type, factory);
    TreeJournal().clear();
  }

  // An initialised object, with an event handler when asked.
  GameObject& MakeObject(const std::string& name, bool withEventHandler = false) {
    GameObject* object = system.GetObject(system.CreateObject(true, name, "Test", ""));
    EXPECT_NE(object, nullptr);
    if (withEventHandler) object->AddComponent<EventHandler_C>();
    return *object;
  }
  // Goes through the JSON route with only _behaviorType set, the same path loaded objects take,
  // and returns the component that route created.
  Behavior_C& AddBehavior(GameObject& object, const std::string& type) {
    Json::Value description;
    description["_behaviorType"] = type;
    object.AddObjectComponentJson("Behavior_C", description);
    return *object.GetComponent<Behavior_C>();
  }
  // Reads the raw blackboard map, whose keys have the form "<id>:<key>" such as "12:Type";
  // "(absent)" tells a missing key from one holding an empty value.
  std::string Entry(const std::string& key) {
    auto found = manager.blackboard.Entries().find(key);
    return found == manager.blackboard.Entries().end() ? "(absent)" : found->second;
  }

  ComponentSystemManager& system = ComponentSystemManager::Instance();
  BehaviorManager& manager = BehaviorManager::Get();
  std::vector<std::pair<std::string, BehaviorTreeFactory>> savedFactories;
};

TEST_F(BehaviorTest, TheTypeChoosesTheTreeExactly) {
  struct Case {
    const char* type;
    const char* tree;
  };
  // Lookup is exact: "guard" and "Tnt" differ from registered names only in case and still get no
  // tree from these factories, like the empty type.
  const Case cases[] = {{"Character", "Human"}, {"Guard", "Human"}, {"TNT", "TNT"},
                        {"guard", "none"},      {"Tnt", "none"},    {"", "none"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Behavior_C& behavior = AddBehavior(MakeObject("Actor"), c.type);
    std::string tree = "none";
    // "none" means the root is neither leaf class, so a null root and a root from some other
    // factory both count as "none".
    if (dynamic_cast<HumanStandIn*>(behavior.root.get()) != nullptr) tree = "Human";
    if (dynamic_cast<TntStandIn*>(behavior.root.get()) != nullptr) tree = "TNT";
    EXPECT_EQ(tree, c.tree);
  }
}

TEST_F(BehaviorTest, InitErasesTheObjectsEntriesThenRecordsItsTypeTellingItsListeners) {
  system.idCounter = 11;
  GameObject& object = MakeObject("Firey", true);
  ASSERT_EQ(object.id, 12);
  std::vector<Notice> notices;
  object.GetComponent<EventHandler_C>()->AddListener(INPUT_BLACKBOARD_CHANGED, 0, {&notices, RecordNotice});
  // Mood is written before the behavior exists and the notice it raises is cleared, so only the
  // notices of Init are counted below.
  manager.blackboard.Set(object, "Mood", "Grumpy");
  notices.clear();

  AddBehavior(object, "Character");

  EXPECT_EQ(Entry("12:Type"), "Character");
  EXPECT_EQ(Entry("12:Mood"), "(absent)");
  ASSERT_EQ(notices.size(), 2u);
  // Init's erase raises one notice with no data, then recording the type raises one keyed "Type";
  // both carry code -1 and the object's handle.
  EXPECT_EQ(notices[0].key, "(none)");
  EXPECT_EQ(notices[1].key, "Type");
  for (const Notice& notice : notices) {
    EXPECT_EQ(notice.object, object.handle);
    EXPECT_EQ(notice.code, -1);
  }
}

TEST_F(BehaviorTest, ErasingOneObjectLeavesTheEntriesOfIdsThatOnlyBeginAlike) {
  GameObject& first = MakeObject("First");
  system.idCounter = 11;
  GameObject& twelfth = MakeObject("Twelfth");
  // With ids 1 and 12 the keys are "1:Type" and "12:Type", which begin with the same character;
  // erasing object 1 must leave "12:Type" in place.
  ASSERT_EQ(first.id, 1);
  manager.blackboard.Set(first, "Type", "Guard");
  manager.blackboard.Set(twelfth, "Type", "TNT");

  manager.blackboard.EraseObject(first);

  std::string value;
  EXPECT_FALSE(manager.blackboard.Get(first, "Type", value));
  EXPECT_TRUE(manager.blackboard.Get(twelfth, "Type", value));
  EXPECT_EQ(value, "TNT");
}

TEST_F(BehaviorTest, BlackboardOfAnObjectWithoutEventHandlerWorksSilently) {
  GameObject& object = MakeObject("Plain");
  Behavior_C& behavior = AddBehavior(object, "Guard");
  std::string value;
  EXPECT_TRUE(manager.blackboard.Get(object, "Type", value));
  EXPECT_EQ(value, "Guard");
  EXPECT_NE(behavior.root, nullptr);
}

TEST_F(BehaviorTest, DestroyingAnObjectPrintsItsRecordedType) {
  struct Case {
    const char* type;
    const char* line;
  };
  const Case cases[] = {{"TNT", "TNT has been destroyed.\n"},
                        {"Unknown", " has been destroyed.\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    GameObject& object = MakeObject("Doomed");
    AddBehavior(object, c.type);
    CollectLines();
    DestroyObject(object);
    EXPECT_EQ(CollectedLines(), c.line);
  }
}

TEST_F(BehaviorTest, AnOverrideWithTheSameTypeBuildsAFreshTree) {
  GameObject& object = MakeObject("Bomb");
  Behavior_C& behavior = AddBehavior(object, "TNT");
  manager.TickBehaviorTrees();
  ASSERT_EQ(behavior.root->status, NodeStatus::Running);
  // The journal is cleared after the first tick, so only what the override does is compared.
  TreeJournal().clear();

  Json::Value same;
  same["_behaviorType"] = "TNT";
  behavior.Override(same);

  // Overriding with the same type deletes the old tree with no exit line and builds a new one that
  // has not been ticked yet.
  EXPECT_EQ(TreeJournal(), (Journal{"TNT deleted"}));
  ASSERT_NE(behavior.root, nullptr);
  EXPECT_EQ(behavior.root->status, NodeStatus::Fresh);
  Json::Value saved;
  behavior.Save(saved);
  EXPECT_EQ(saved["_behaviorType"].asString(), "TNT");
}

TEST_F(BehaviorTest, TreesTickOncePerPassWithTheirOwnersHandleAndARunningRootIsNotEnteredAgain) {
  GameObject& guard = MakeObject("Guard");
  GameObject& bomb = MakeObject("Bomb");
  Behavior_C& guardBehavior = AddBehavior(guard, "Guard");
  AddBehavior(bomb, "TNT");
  // "Crate" has no factory here, so that object adds nothing to the journal.
  AddBehavior(MakeObject("Crate"), "Crate");

  manager.TickBehaviorTrees();
  manager.TickBehaviorTrees();

  // Each leaf is entered only on the first pass and ticked on both, in creation order; the context
  // passed is the address of the owner's handle.
  EXPECT_EQ(TreeJournal(), (Journal{"Human enter", "Human tick", "TNT enter", "TNT tick", "Human tick", "TNT tick"}));
  EXPECT_EQ(static_cast<RecordingLeaf&>(*guardBehavior.root).lastContext, &guard.handle);
}

TEST_F(BehaviorTest, ACloneBuildsItsOwnTree) {
  GameObject& original = MakeObject("Guard");
  Behavior_C& behavior = AddBehavior(original, "Guard");
  GameObject* clone = system.GetObject(CloneObject(original));
  ASSERT_NE(clone, nullptr);
  Behavior_C* copy = clone->GetComponent<Behavior_C>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->_behaviorType, "Guard");
  ASSERT_NE(copy->root, nullptr);
  EXPECT_NE(copy->root.get(), behavior.root.get());
}

TEST_F(BehaviorTest, ATreeWhoseOwnerDiesInItsTickIsFreedOnceTheTickReturns) {
  GameObject& bomb = MakeObject("Bomb");
  Behavior_C& behavior = AddBehavior(bomb, "TNT");
  auto& leaf = static_cast<RecordingLeaf&>(*behavior.root);
  // Answering Success ends the tick, so the tree exits with status 0 and is deleted once the tick
  // returns, after the owner has already been destroyed.
  leaf.answers = {NodeStatus::Success};
  GameObject* replacement = nullptr;
  leaf.action = [&](void* context) {
    GameObject& owner = *system.GetObject(*static_cast<ObjectHandle*>(context));
    DestroyObject(owner);
    // The freed slots are taken again at once, by an object with a tree of its own.
    replacement = system.GetObject(system.CreateObject(true, "Debris", "Test", ""));
    // The new object gets its own Human tree even though it may reuse the destroyed object's slot,
    // and the test checks that tree survives the freeing of the old one.
    AddBehavior(*replacement, "Guard");
  };

  CollectLines();
  manager.TickBehaviorTrees();
  EXPECT_EQ(CollectedLines(), "TNT has been destroyed.\n");

  EXPECT_EQ(TreeJournal(), (Journal{"TNT enter", "TNT tick", "TNT exit 0", "TNT deleted"}));
  ASSERT_NE(replacement, nullptr);
  Behavior_C* fresh = replacement->GetComponent<Behavior_C>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(dynamic_cast<HumanStandIn*>(fresh->root.get()), nullptr);
}

}  // namespace behavior_test
