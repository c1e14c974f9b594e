#pragma once

// The callbacks of game state 0. A change of level restarts the state, so that GameFree and
// GameInit run around it.

// The graphics viewport fills the window's client area, and that size becomes the design size.
void GameLoad();
// The pending level becomes current and loads; its stage is entered.
void GameInit();
// Developer and cheat keys, then the current stage's frame.
void GameUpdate();
// The current stage is left and its level unloaded.
void GameFree();
// CHEAT_MODE is on.
bool IsCheatMode();
