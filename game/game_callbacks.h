#pragma once

// The callbacks of game state 0.

// The graphics viewport fills the window's client area, and that size becomes the design size.
void GameLoad();
// Stand-ins until levels and stages exist: no level to start or free; the update starts the
// menu music.
void GameInit();
void GameUpdate();
void GameFree();
