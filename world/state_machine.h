#pragma once

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"

namespace ComponentManagers {

class State_C;
class StateManager;

// What a state does on entering, on every frame it stays, and on leaving.
struct StateAction {
  std::function<void(State_C&)> enter;
  std::function<void(State_C&)> update;
  std::function<void(State_C&)> exit;
  std::string name;
};

// How a transition changes the stack; see State_C::Step.
enum class TransitionKind : std::int32_t {
  PUSH = 0,
  EXIT_AND_PUSH = 1,
  POP = 2,
  POP_AND_REENTER = 3,
  EXIT_AND_REPLACE = 4,
  REPLACE = 5,
};

// One state of a machine: its action and its transitions, tested in list order. conditions,
// targets and kinds run in parallel: condition k leads to state targets[k] by kinds[k].
struct StateRecord {
  std::int32_t actionIndex = -1;
  std::vector<std::function<bool(State_C&)>> conditions;
  std::vector<std::int32_t> targets;
  std::vector<std::int32_t> kinds;
  std::string name;
};

struct StateMachine {
  std::vector<StateRecord> states;
  std::string name;
};

// Runs one instance of a table-driven machine on an object: a stack of state indices into the
// machine machineIndex of the manager's table. Nothing of it is serialised; code that builds a
// table gives a component its machine and first state directly.
class State_C : public EngineManagers::ReflectedComponent<State_C> {
 public:
  using Manager = StateManager;

  State_C() = default;
  explicit State_C(const Json::Value&) {}

  void Init(EngineManagers::GameObject*) override {}
  void Shutdown() override {}
  void Load(const Json::Value&) override {}
  void Override(const Json::Value&) override {}
  void Save(Json::Value&) override {}

  // Enters the state: clears the stack, pushes it and asks for its enter callback.
  void Start(std::int32_t machine, std::int32_t state);
  // One step with the scaled frame time: the pending enter callback, else the first transition
  // whose condition holds, else the update callback. Nothing over an empty stack or indices
  // outside the table.
  void Step();

  bool enterPending = false;
  // Seconds since the top state was last entered by a resetting transition.
  double timeInState = 0.0;
  // The last entry is the current state.
  std::vector<std::int32_t> stateStack;
  std::int32_t machineIndex = 0;

 private:
  // The stack change of a transition of that kind to target; nothing for an unknown kind.
  void Transition(std::int32_t kind, std::int32_t target, const StateAction* action);
};

// Owns the machine and action tables, both empty until code fills them.
class StateManager : public EngineManagers::ComponentManager_Base<State_C> {
 public:
  explicit StateManager(std::string typeName);

  // The registered manager.
  static StateManager& Get();

  // The action at that index; null outside the table.
  const StateAction* FindAction(std::int32_t index) const;

  void OnLoad() override {}
  void OnInit() override {}
  // State_C::Step of every live component, in pool order.
  void OnUpdate() override;
  void OnFree() override {}
  void OnUnload() override {}

  std::vector<StateMachine> machines;
  std::vector<StateAction> actions;
};

}  // namespace ComponentManagers
