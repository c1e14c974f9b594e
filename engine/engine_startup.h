#pragma once

// Reads the configuration, lists the resources, makes the window with the core managers and
// leaves the game in state 0 with its callbacks installed. 0 on success; 1 when the window or
// the graphics device could not be made (the user has been told).
int EngineStartUp();
