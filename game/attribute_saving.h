#pragma once

// The game's writes of the attribute file. Every one goes to the per-user file through
// GlobalAttribManager::Save, which replaces it atomically and never touches the shipped defaults.
namespace GameManagers {

// A switch of the configuration is on when the key exists and reads exactly "true".
bool IsConfigSwitchOn(const char* key);
bool IsAutoSaveOn();
// Writes the file now, with the volumes and mutes playing; a failure is printed each time, with
// what it leaves (the old file whole, or none), and answers false.
bool SaveAttributes();
// SaveAttributes when auto-save is on; true when nothing had to be written.
bool SaveAttributesIfAutoSave();

}  // namespace GameManagers
