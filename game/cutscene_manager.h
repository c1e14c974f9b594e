#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "behavior/cutscene.h"
#include "core/core_manager.h"

namespace GameManagers {

// Played as the manager starts, over the main menu's start screen.
inline const std::string LOGO_CUTSCENE = "LogoCutscene";

// Owns every cutscene of the game, one record per "xml" file of "Cutscenes", and plays them: one
// at a time from the queue, whose first cutscene is the one playing now (interface events wait
// while the queue is not empty), and any number at once from the endless list, each restarted
// whenever it ends. The current level ticks it (Update) once per frame.
class CutsceneManager final : public EngineManagers::ICoreManager {
 public:
  static CutsceneManager& Instance();

  // Loads every cutscene, installs what the interface and the actions ask of it, and queues
  // "LogoCutscene". Always 0.
  int StartUp() override;
  // Without a current level, or while it is loaded but not shown (states 1 and 2), nothing. Else the
  // first queued cutscene is ticked while it runs, and dropped once it does not (the next one is
  // restarted, to tick from the next frame); then every endless cutscene is ticked, and restarted
  // once it ends.
  void Update() override;
  // Deletes every record; the lists keep their names. Removes the installed hooks. Always 0.
  int ShutDown() override;

  // Replaces every record by a new one read from its file. Queued and endless names stay: a
  // queued one whose new record does not run is dropped by the next update, an endless one
  // restarted.
  void LoadAllCutscenes();
  bool HasCutscene(const std::string& name) const;
  // Null when no cutscene of that name is loaded.
  Cutscene* GetCutscene(const std::string& name) const;
  // Starts a loaded cutscene in the queue, or (endless) in the endless list. Without keepOthers
  // every cutscene of that list is finished first and the list holds only this one; with it the
  // name moves to the end of the list, and in the queue it waits for its turn behind the others.
  // False for a name that is not loaded, which changes nothing.
  bool PlayCutscene(const std::string& name, bool keepOthers, bool endless);
  // Finishes a running cutscene and takes it off both lists; false (nothing changed) when it is
  // not loaded or not running.
  bool StopCutscene(const std::string& name);
  // Finishes every queued cutscene, then every endless one, running or not; both lists end empty.
  void StopAllCutscenes();
  // Finishes the cutscene early: its remaining steps are applied at once (a stage switch or a
  // "Play" step ends that). It stays where it is listed; the next update drops or restarts it.
  void FinishCutscene(Cutscene& cutscene);

  // The record of the first queued name; null when the queue is empty.
  Cutscene* GetPlayingCutscene() const;
  // The first queued name; empty when the queue is empty.
  std::string GetPlayingCutsceneName() const;
  bool IsAnyCutscenePlaying() const { return !queue.empty(); }
  const std::deque<std::string>& GetQueue() const { return queue; }
  const std::deque<std::string>& GetEndless() const { return endless; }

 private:
  CutsceneManager() = default;
  void InstallHooks();
  void RemoveHooks();
  // Whether some cutscene's tree is being run now: its records must not be deleted then.
  bool AnyInRun() const;

  std::map<std::string, std::unique_ptr<Cutscene>> cutscenes;
  std::deque<std::string> queue;
  std::deque<std::string> endless;
};

}  // namespace GameManagers
