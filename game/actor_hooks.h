#pragma once

namespace GameManagers {

// Points the actor components' level seams (actors/level_hooks.h) and the behaviour trees' one
// (behavior/human_support.h) at the current level, or takes them away again; the level system
// does both when it starts and shuts down.
void InstallActorHooks();
void RemoveActorHooks();

}  // namespace GameManagers
