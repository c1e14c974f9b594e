#pragma once

// The game-state machine's values and the callbacks of the running state. Other parts change
// the state only by writing `next`; the main loop does the rest.
enum GameStateValue : int {
  GAME_STATE_GAME = 0,
  // Run the previous state again without its load and unload steps; never current in a frame.
  GAME_STATE_RESTART = 1,
  GAME_STATE_QUIT = 2,
};

// A callback that does nothing, for the steps a state leaves empty.
void DoNothing();

struct StageCallbacks {
  void (*load)() = DoNothing;
  void (*init)() = DoNothing;
  void (*update)() = DoNothing;
  void (*draw)() = DoNothing;
  void (*free)() = DoNothing;
  void (*unload)() = DoNothing;
};

class GameStateMachine {
 public:
  static GameStateMachine& Instance();

  // The state whose frames run.
  int current = GAME_STATE_GAME;
  // The state asked for; frames run while it equals current.
  int next = GAME_STATE_GAME;
  // The state that ran before the current one.
  int previous = GAME_STATE_GAME;
  // The running callbacks.
  StageCallbacks callbacks;
  // What entering state 0 installs: the game's own callbacks, set at start-up.
  StageCallbacks gameCallbacks;

 private:
  GameStateMachine() = default;
};
