/*
 * Exercises EventHandler_C and the manager's dispatch directly through SendInput. The tests cover
 * priority ordering, consumption, components with events switched off, and objects that are
 * destroyed or not yet initialised. They also cover adding, removing and nested dispatch from
 * inside callbacks, rejection of out-of-range kinds, id numbering, component shutdown and clones,
 * and DeliverToOwner. The last tests check the JSON description, override, save and member-map
 * handling of _receiveEvents.
 */
#include "components/event_handler.h"

#include "core/json_io.h"
#include "event_handler_fixture.h"

namespace event_handler_test {

using Names_ = std::vector<std::string>;

constexpr std::int32_t GAME_KIND = INPUT_FIRST_GAME_KIND;

// Sets only kind; every other field keeps its default.
InputEvent GameEvent(std::int32_t kind = GAME_KIND) {
  InputEvent event;
  event.kind = kind;
  return event;
}

TEST_F(EventHandlerTest, ListenersRunInAscendingPriorityNewestFirstAmongEquals) {
  GameObject& object = MakeObject("Ordered");
  Listen(object, GAME_KIND, 5, "five");
  Listen(object, GAME_KIND, -1, "minus one");
  Listen(object, GAME_KIND, 0, "zero, older");
  Listen(object, GAME_KIND, 0, "zero, newer");
  handlers.SendInput(GAME_KIND, GameEvent());
  // Order is ascending priority, and among equal priorities the newest listener comes first.
  EXPECT_EQ(Names(), (Names_{"minus one", "zero, newer", "zero, older", "five"}));
}

TEST_F(EventHandlerTest, ConsumedEventStopsAndSilencedComponentIsPassedOver) {
  GameObject& silenced = MakeObject("Silenced");
  GameObject& object = MakeObject("Active");
  Listen(silenced, GAME_KIND, 0, "silenced", false);
  Listen(object, GAME_KIND, 1, "consumer", false);
  Listen(object, GAME_KIND, 2, "after");
  // The silenced listener would consume first at priority 0, but it is skipped, so the consumer at
  // priority 1 stops the event.
  Handler(silenced)._receiveEvents = false;

  handlers.SendInput(GAME_KIND, GameEvent());

  EXPECT_EQ(Names(), Names_{"consumer"});
  EXPECT_EQ(handlers.Listeners(GAME_KIND).size(), 3u) << "skipped, never removed";
}

TEST_F(EventHandlerTest, ListenerDestroyedByAnEarlierListenerIsNotCalled) {
  GameObject& first = MakeObject("First");
  GameObject& doomed = MakeObject("Doomed");
  Listen(first, GAME_KIND, 0, "first").action = [&] { DestroyObject(doomed); };
  Listen(doomed, GAME_KIND, 1, "doomed");
  Listen(first, GAME_KIND, 2, "last");

  handlers.SendInput(GAME_KIND, GameEvent());

  EXPECT_EQ(Names(), (Names_{"first", "last"}));
  // The destroyed object's listener is gone from the list once the dispatch ends.
  EXPECT_EQ(handlers.Listeners(GAME_KIND).size(), 2u);
}

TEST_F(EventHandlerTest, ListenerOfAnObjectThatIsNotInitialisedIsPassedOver) {
  // An object being destroyed from inside one of its own calls is in this state until the call ends.
  GameObject& object = *system.GetObject(system.CreateObject(false, "Waiting", "Test", ""));
  object.AddComponent<EventHandler_C>();
  Listen(object, GAME_KIND, 0, "waiting");
  handlers.SendInput(GAME_KIND, GameEvent());
  // The listener is kept while the object is not initialised and is reached once Initialise runs.
  EXPECT_TRUE(calls.empty());
  object.Initialise();
  handlers.SendInput(GAME_KIND, GameEvent());
  EXPECT_EQ(Names(), Names_{"waiting"});
}

TEST_F(EventHandlerTest, CallbacksMayAddRemoveAndDispatchTheSameKindAgain) {
  GameObject& object = MakeObject("Busy");
  Listener& first = Listen(object, GAME_KIND, 0, "A");
  // Ids are read back from the handler's registrations so the action can remove A and B.
  std::int32_t firstId = Handler(object).registrations.back().id;
  Listen(object, GAME_KIND, 1, "B");
  std::int32_t secondId = Handler(object).registrations.back().id;
  Listen(object, GAME_KIND, 2, "C");
  first.action = [&] {
    // The running listener removes itself, so a purge inside the nested dispatch would free the
    // record the outer dispatch stands on.
    for (std::int32_t id : {firstId, secondId}) {
      handlers.RemoveListener(&Handler(object), GAME_KIND, id);
      Handler(object).ForgetListener(id);
    }
    // Lands behind the running listener, so this dispatch reaches it.
    Listen(object, GAME_KIND, 1, "D");
    handlers.SendInput(GAME_KIND, GameEvent());
  };

  handlers.SendInput(GAME_KIND, GameEvent());

  // Trace: A runs, removes A and B, adds D at priority 1, and dispatches again, which calls D then
  // C. The outer dispatch then goes on past A, finds B gone, and calls D and C. Only D and C
  // remain.
  EXPECT_EQ(Names(), (Names_{"A", "D", "C", "D", "C"}));
  EXPECT_EQ(handlers.Listeners(GAME_KIND).size(), 2u);
}

TEST_F(EventHandlerTest, ListenerAddedInFrontOfTheRunningOneWaitsForTheNextDispatch) {
  GameObject& object = MakeObject("Late");
  Listener& running = Listen(object, GAME_KIND, 5, "running");
  bool added = false;
  running.action = [&] {
    // The guard limits the add to the first call, so each dispatch adds no more listeners.
    if (added) return;
    added = true;
    Listen(object, GAME_KIND, 0, "early");
  };
  handlers.SendInput(GAME_KIND, GameEvent());
  handlers.SendInput(GAME_KIND, GameEvent());
  // Early sits at priority 0, ahead of running, so the second dispatch calls it first.
  EXPECT_EQ(Names(), (Names_{"running", "early", "running"}));
}

TEST_F(EventHandlerTest, KindOutsideTheListsIsIgnored) {
  GameObject& object = MakeObject("Range");
  for (std::int32_t kind : {-1, static_cast<int>(INPUT_NONE), 1000}) {
    SCOPED_TRACE(kind);
    // Kinds -1, INPUT_NONE and 1000 are refused with -1, and the dispatch, removal and delivery
    // that follow change nothing.
    EXPECT_EQ(Handler(object).AddListener(kind, 0, {nullptr, Record}), -1);
    handlers.SendInput(kind, GameEvent(kind));
    handlers.RemoveListener(&Handler(object), kind, 1);
    Handler(object).DeliverToOwner(GameEvent(kind));
  }
  EXPECT_TRUE(Handler(object).registrations.empty());
  // INPUT_KIND_COUNT - 1 is the last accepted kind. It gets id 1 because nothing was registered
  // before it.
  EXPECT_EQ(Handler(object).AddListener(INPUT_KIND_COUNT - 1, 0, {nullptr, Record}), 1);
}

TEST_F(EventHandlerTest, IdsCountFromOneAgainAfterTheFreeAndLoadHooks) {
  GameObject& object = MakeObject("Counted");
  EXPECT_EQ(Handler(object).AddListener(GAME_KIND, 0, {nullptr, Record}), 1);
  // Ids keep counting across kinds, so the second registration gets 2.
  EXPECT_EQ(Handler(object).AddListener(INPUT_TICK, 0, {nullptr, Record}), 2);
  handlers.OnFree();
  for (std::int32_t kind = 0; kind < INPUT_KIND_COUNT; ++kind) EXPECT_TRUE(handlers.Listeners(kind).empty());
  // OnFree emptied every list and restarted the ids at 1; Unload followed by Load does the same.
  EXPECT_EQ(Handler(object).AddListener(GAME_KIND, 0, {nullptr, Record}), 1);
  handlers.Unload();
  handlers.Load();
  EXPECT_EQ(Handler(object).AddListener(GAME_KIND, 0, {nullptr, Record}), 1);
}

TEST_F(EventHandlerTest, ShutdownRemovesTheComponentsListenersOnly) {
  GameObject& leaving = MakeObject("Leaving");
  GameObject& staying = MakeObject("Staying");
  Listen(leaving, GAME_KIND, 0, "leaving");
  Listen(leaving, INPUT_TICK, 0, "leaving tick");
  Listen(staying, GAME_KIND, 1, "staying");
  // Removing the component drops both of its listeners, on both kinds.
  leaving.RemoveComponent<EventHandler_C>();
  handlers.SendInput(GAME_KIND, GameEvent());
  handlers.SendInput(INPUT_TICK, GameEvent(INPUT_TICK));
  EXPECT_EQ(Names(), Names_{"staying"});
  // Removing what is no longer there does nothing.
  handlers.RemoveListener(&Handler(staying), GAME_KIND, 99);
  EXPECT_EQ(handlers.Listeners(GAME_KIND).size(), 1u);
}

TEST_F(EventHandlerTest, ShuttingDownACloneLeavesTheSourcesListeners) {
  GameObject& source = MakeObject("Source");
  Listen(source, GAME_KIND, 0, "source");
  GameObject* clone = system.GetObject(CloneObject(source));
  ASSERT_NE(clone, nullptr);
  // The clone copies the source's registration.
  EXPECT_EQ(Handler(*clone).registrations.size(), 1u);
  DestroyObject(*clone);
  handlers.SendInput(GAME_KIND, GameEvent());
  EXPECT_EQ(Names(), Names_{"source"});
  // The remaining call belongs to the source, so the clone's shutdown removed only its own
  // listener.
  EXPECT_EQ(calls[0].owner, source.handle);
}

TEST_F(EventHandlerTest, DeliverToOwnerReachesEveryListenerOfThatObjectWhateverTheyAnswer) {
  GameObject& object = MakeObject("Owner");
  GameObject& other = MakeObject("Other");
  Listen(object, GAME_KIND + 14, 0, "consumer", false);
  Listen(other, GAME_KIND + 14, 1, "other");
  Listen(object, GAME_KIND + 14, 2, "after");
  Listen(object, GAME_KIND, 0, "other kind");
  InputEvent event = GameEvent(GAME_KIND + 14);
  event.object = object.handle;
  Handler(object).DeliverToOwner(event);
  // Only this object's listeners for this kind are called, and consumer's false answer does not
  // stop after from running.
  EXPECT_EQ(Names(), (Names_{"consumer", "after"}));
  EXPECT_EQ(calls[0].event.object, object.handle);
}

TEST_F(EventHandlerTest, ReceiveEventsComesFromTheDescription) {
  GameObject& object = *system.GetObject(system.CreateObject(true, "Described", "Test", ""));
  object.AddObjectComponent("EventHandler_C", R"({"_receiveEvents": false})");
  EventHandler_C& handler = Handler(object);
  EXPECT_FALSE(handler._receiveEvents);
  // The description is read into the field and then dropped.
  EXPECT_TRUE(handler.description.isNull()) << "the description is not kept";
  // An empty override leaves the field as it is.
  handler.Override(Json::Value(Json::objectValue));
  EXPECT_FALSE(handler._receiveEvents);
  handler.Override(ParseJson(R"({"_receiveEvents": true})"));
  Json::Value saved;
  handler.Save(saved);
  EXPECT_TRUE(saved["_receiveEvents"].asBool());

  GameObject& plain = MakeObject("Plain");
  // With no description the field defaults to true.
  EXPECT_TRUE(Handler(plain)._receiveEvents);

  MemberMap& members = *handler.GetMembers();
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members.at("_receiveEvents").typeTag, "bool");
  bool off = false;
  // SetMember writes the field and also records the value in overrides.
  handler.SetMember(members.at("_receiveEvents"), &off);
  EXPECT_FALSE(handler._receiveEvents);
  EXPECT_FALSE(handler.overrides["_receiveEvents"].asBool());
}

TEST(EventHandlerMembers, SavedMembersReadBackAsTheyWereWritten) {
  struct Case {
    const char* description;
    bool receiveEvents;
  };
  for (const Case& c : {Case{"{}", true}, {R"({"_receiveEvents": false})", false},
                        {R"({"_receiveEvents": true, "Other": 3})", true}}) {
    SCOPED_TRACE(c.description);
    EventHandler_C handler(ParseJson(c.description));
    EXPECT_EQ(handler._receiveEvents, c.receiveEvents);
    Json::Value saved;
    handler.Save(saved);
    // Saving writes only _receiveEvents, so the unknown Other key is dropped.
    EXPECT_EQ(saved, ParseJson(c.receiveEvents ? R"({"_receiveEvents": true})" : R"({"_receiveEvents": false})"));

    EventHandler_C read(saved);
    Json::Value again;
    read.Save(again);
    EXPECT_EQ(again, saved);
    EventHandler_C copy(handler);
    Json::Value copied;
    copy.Save(copied);
    EXPECT_EQ(copied, saved);
    // An override of nothing keeps everything.
    handler.Override(ParseJson("{}"));
    Json::Value kept;
    handler.Save(kept);
    EXPECT_EQ(kept, saved);
  }
}

}  // namespace event_handler_test
