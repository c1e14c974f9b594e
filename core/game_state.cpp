/*
 * Holds the shared empty callback and the single machine, created on first use.
 */
#include "core/game_state.h"

void DoNothing() {}

GameStateMachine& GameStateMachine::Instance() {
  static GameStateMachine machine;
  return machine;
}
