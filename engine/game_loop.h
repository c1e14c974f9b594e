#pragma once

#include "platform/messages.h"

// When the current state is 0, the game's six callbacks (GameStateMachine::gameCallbacks) become
// the running ones; for any other state nothing changes.
void InstallStageCallbacks();

// Runs game states and their frames until the state becomes quit. `message` holds the last
// message taken from the queue.
void GameLoop(Message& message);
