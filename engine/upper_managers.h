#pragma once

// Hands the system manager the start-up, per-frame update and shut-down of the managers above the
// core ones: graphics, fonts, components, the level system and cutscenes. Called before the
// window starts.
void InstallUpperManagers();
