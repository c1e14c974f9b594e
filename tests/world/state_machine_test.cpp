/*
 * Tests the state component and its manager against a table built by hand. The table has three
 * actions that record every enter, update and exit call, and one machine whose state 1 leaves for
 * state 2 by a transition kind chosen per case. A component holds a machine index, a stack of
 * state indices, a pending-enter flag and its time in state. A step runs the top state's enter
 * when one is pending and its update otherwise. The cases pin what each kind does to the stack,
 * the flag, the timer and the exit call, then check frame-time scaling and indices outside the
 * table.
 */
#include "world/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world/world_fixture.h"

namespace WorldTest {
namespace {

using ComponentManagers::State_C;
using ComponentManagers::StateAction;
using ComponentManagers::StateManager;
using ComponentManagers::StateMachine;
using ComponentManagers::StateRecord;

using Calls = std::vector<std::string>;

// A hand-built table: actions "Base", "Top" and "Next" journal their callbacks; state 1 ("Top")
// leaves for state 2 by the kind under test as soon as `leave` is set.
class StateMachineTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    for (const char* name : {"Base", "Top", "Next"}) {
      const std::string n = name;
      // n and what are captured by value, because the callbacks outlive this loop iteration; this
      // is captured so they can append to the fixture's calls.
      const auto record = [this, n](const char* what) {
        return [this, n, what](State_C&) { calls.push_back(std::string(n).append(" ").append(what)); };
      };
      // Actions are appended as Base, Top and Next, the names the machine's states give below.
      states.actions.push_back({record("enter"), record("update"), record("exit"), n});
    }
  }
  void TearDown() override {
    // The manager is shared across tests, so its machines and actions are emptied before the world
    // is torn down.
    states.machines.clear();
    states.actions.clear();
    WorldFixture::TearDown();
  }

  void BuildMachine(int kind) {
    StateMachine machine;
    machine.name = "Test";
    machine.states.push_back({0, {}, {}, {}, "Base"});
    // State 1 has one condition, one target (state 2) and one transition kind. The condition reads
    // the fixture's leave each time it is called, not its value when the machine is built.
    machine.states.push_back({1, {[this](State_C&) { return leave; }}, {2}, {kind}, "Top"});
    machine.states.push_back({2, {}, {}, {}, "Next"});
    states.machines.push_back(machine);
  }

  StateManager& states = StateManager::Get();
  Calls calls;
  bool leave = false;
};

TEST_F(StateMachineTest, AnEmptyTableChangesNothingFrameAfterFrame) {
  State_C& state = *MakeObject({{"State_C", "{}"}}).GetComponent<State_C>();
  state.stateStack = {0};
  state.enterPending = true;
  // With no machine in the table, three updates leave the stack, the pending flag and the timer as
  // set.
  for (int i = 0; i < 3; ++i) states.OnUpdate();
  EXPECT_EQ(state.stateStack, std::vector<std::int32_t>{0});
  EXPECT_TRUE(state.enterPending);
  EXPECT_EQ(state.timeInState, 0.0);

  Json::Value saved;
  state.Save(saved);
  // The component saves nothing and reflects no members.
  EXPECT_TRUE(saved.isNull());
  EXPECT_TRUE(state.GetMembers()->empty());
}

TEST_F(StateMachineTest, EnterThenUpdatesThenTheTransitionOfEachKind) {
  struct Case {
    int kind;
    Calls calls;
    std::vector<std::int32_t> stack;
    bool enterPending;
    double timeInState;
  };
  // Time in state before the transition: 0.5 s.
  const Case cases[] = {
      {0, {}, {0, 1, 2}, true, 0.5},
      {1, {"Top exit"}, {0, 1, 2}, true, 0.0},
      {2, {"Top exit"}, {0}, false, 0.5},
      {3, {"Top exit"}, {0}, true, 0.0},
      {4, {"Top exit"}, {0, 2}, true, 0.0},
      {5, {}, {0, 2}, true, 0.0},
      {6, {}, {0, 1}, false, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    states.machines.clear();
    BuildMachine(c.kind);
    State_C& state = *MakeObject({{"State_C", "{}"}}).GetComponent<State_C>();
    state.stateStack = {0, 1};
    state.timeInState = 0.5;
    leave = true;
    calls.clear();
    state.Step();
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(state.stateStack, c.stack);
    EXPECT_EQ(state.enterPending, c.enterPending);
    EXPECT_DOUBLE_EQ(state.timeInState, c.timeInState);
  }
}

TEST_F(StateMachineTest, PoppingRunsTheEnterBeneathOnlyWhenItAsks) {
  for (int kind : {2, 3}) {
    SCOPED_TRACE(kind);
    states.machines.clear();
    BuildMachine(kind);
    State_C& state = *MakeObject({{"State_C", "{}"}}).GetComponent<State_C>();
    // Start(0, 0) puts machine 0's state 0 on top. The two steps give Base enter, then Base
    // update, and at the default 0.016 s per frame they add up to 0.032 s.
    state.Start(0, 0);
    leave = false;
    calls.clear();
    state.Step();
    state.Step();
    EXPECT_EQ(calls, (Calls{"Base enter", "Base update"}));
    EXPECT_DOUBLE_EQ(state.timeInState, 0.032);

    // Push the top state by hand, enter it and let it leave.
    state.stateStack.push_back(1);
    state.enterPending = true;
    state.Step();
    leave = true;
    calls.clear();
    state.Step();
    state.Step();
    // After the pop, kind 2 resumes Base with an update only, while kind 3 runs Base's enter
    // again.
    if (kind == 2) {
      EXPECT_EQ(calls, (Calls{"Top exit", "Base update"}));
    } else {
      EXPECT_EQ(calls, (Calls{"Top exit", "Base enter"}));
    }
  }
}

TEST_F(StateMachineTest, StepsUseTheScaledFrameTimeAndSkipBadIndices) {
  BuildMachine(0);
  State_C& state = *MakeObject({{"State_C", "{}"}}).GetComponent<State_C>();
  // Start(0, 2) puts machine 0's state 2 on top.
  state.Start(0, 2);
  PassFrame(0.1);
  states.OnUpdate();
  // The 0.1 s frame counts as 0.064 s.
  EXPECT_DOUBLE_EQ(state.timeInState, 0.064);

  states.machines[0].states[2].actionIndex = 17;
  calls.clear();
  // The action index is now past the three actions, so no callback runs, yet time still advances
  // to 2 x 0.064 = 0.128.
  states.OnUpdate();
  EXPECT_TRUE(calls.empty()) << "an action outside the table calls nothing";
  EXPECT_DOUBLE_EQ(state.timeInState, 0.128);

  // Only machine 0 exists, so -1 and 1 are both outside the table; these updates, and the one with
  // state 9 on top, must leave the timer at 0.128.
  for (std::int32_t machine : {-1, 1}) {
    state.machineIndex = machine;
    states.OnUpdate();
  }
  state.machineIndex = 0;
  state.stateStack = {9};
  states.OnUpdate();
  EXPECT_DOUBLE_EQ(state.timeInState, 0.128);
}

}  // namespace
}  // namespace WorldTest
