#pragma once

#include "platform/messages.h"

// When the current state is 0, the game's six callbacks (GameStateMachine::gameCallbacks) become
// the running ones; for any other state nothing changes.
void InstallStageCallbacks();

// One frame of the running state: at most one message from the queue, the managers, the clock,
// the state's update, the input's end of frame and the state's drawing. False when a WM_QUIT was
// taken: the state's frames end at once.
bool RunGameFrame(Message& message);

// The start of the current state (a restart runs the previous state again without its load) and
// its end, handing over to the next state, as the main loop runs them.
void EnterGameState();
void LeaveGameState();

// Runs game states and their frames until the state becomes quit. `message` holds the last
// message taken from the queue.
void GameLoop(Message& message);
