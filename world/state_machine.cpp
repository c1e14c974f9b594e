/*
 * Runs each State_C against the machine and action tables that the StateManager owns. OnUpdate
 * calls Step on every active wrapper. Step looks up the top state's record and action, then does
 * one of three things: it runs a pending enter callback, takes the first transition whose
 * condition holds, or runs the update callback. A transition only changes the stack and the flags,
 * so the enter callback of the new state runs on the next Step.
 */
#include "world/state_machine.h"

#include <utility>

#include "components/limits.h"
#include "core/time_manager.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

const std::int32_t STATE_TYPE_ID = RegisterComponentType<State_C>("State_C");

// Calls a callback that may be empty.
void Run(const std::function<void(State_C&)>& callback, State_C& state) {
  if (callback) callback(state);
}

}  // namespace

// Nothing runs here. The enter callback waits for the next Step, so the first Step after Start
// only enters.
void State_C::Start(std::int32_t machine, std::int32_t state) {
  machineIndex = machine;
  stateStack.assign(1, state);
  enterPending = true;
  timeInState = 0.0;
}

void State_C::Step() {
  if (stateStack.empty()) return;
  const StateManager& states = StateManager::Get();
  if (machineIndex < 0 || machineIndex >= static_cast<std::int32_t>(states.machines.size())) return;
  const StateMachine& machine = states.machines[static_cast<std::size_t>(machineIndex)];
  const std::int32_t top = stateStack.back();
  if (top < 0 || top >= static_cast<std::int32_t>(machine.states.size())) return;
  const StateRecord& state = machine.states[static_cast<std::size_t>(top)];
  // An action index outside the table calls nothing.
  const StateAction* action = states.FindAction(state.actionIndex);
  const double dt = TimeManager::Instance().scaledFrameTime;

  // The step that enters tests no condition but still counts its time. After Start and one Step of
  // 1/60 s, timeInState is 1/60.
  if (enterPending) {
    if (action != nullptr) Run(action->enter, *this);
    enterPending = false;
    timeInState += dt;
    return;
  }
  // Only the first condition that holds is taken. A step that transitions runs no update and adds
  // no time.
  for (std::size_t k = 0; k < state.conditions.size(); ++k) {
    if (!state.conditions[k] || !state.conditions[k](*this)) continue;
    // A condition without its target or kind is a fault of the table: the step does nothing.
    if (k >= state.targets.size() || k >= state.kinds.size()) return;
    Transition(state.kinds[k], state.targets[k], action);
    return;
  }
  if (action != nullptr) Run(action->update, *this);
  timeInState += dt;
}

// action is that of the state being left, so exit runs before the stack changes. PUSH and REPLACE
// skip exit, and PUSH keeps timeInState counting from the covered state.
void State_C::Transition(std::int32_t kind, std::int32_t target, const StateAction* action) {
  const auto pop = [this] {
    if (!stateStack.empty()) stateStack.pop_back();
  };
  const auto exitState = [&] {
    if (action != nullptr) Run(action->exit, *this);
  };
  switch (static_cast<TransitionKind>(kind)) {
    case TransitionKind::PUSH:
      stateStack.push_back(target);
      enterPending = true;
      return;
    case TransitionKind::EXIT_AND_PUSH:
      exitState();
      stateStack.push_back(target);
      enterPending = true;
      timeInState = 0.0;
      return;
    // The uncovered state resumes with its update and without enter, and its time is not reset.
    // Popping the last entry empties the stack, after which Step does nothing.
    case TransitionKind::POP:
      exitState();
      pop();
      return;
    case TransitionKind::POP_AND_REENTER:
      exitState();
      pop();
      enterPending = true;
      timeInState = 0.0;
      return;
    case TransitionKind::EXIT_AND_REPLACE:
      exitState();
      pop();
      stateStack.push_back(target);
      enterPending = true;
      timeInState = 0.0;
      return;
    case TransitionKind::REPLACE:
      pop();
      stateStack.push_back(target);
      enterPending = true;
      timeInState = 0.0;
      return;
  }
}

StateManager::StateManager(std::string typeName)
    : ComponentManager_Base<State_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

StateManager& StateManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static StateManager& manager = *ComponentSystemManager::Instance().GetComponentManager<StateManager>();
  return manager;
}

const StateAction* StateManager::FindAction(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(actions.size())) return nullptr;
  return &actions[static_cast<std::size_t>(index)];
}

void StateManager::OnUpdate() {
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive()) wrapper.Component()->Step();
  }
}

}  // namespace ComponentManagers
