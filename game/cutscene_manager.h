#pragma once

#include <deque>
#include <set>
#include <string>

#include "core/core_manager.h"

namespace GameManagers {

// Stand-in for the cutscene runner until cutscenes exist. It knows the cutscenes by the names of
// the files in "Cutscenes" and keeps the play queue the levels look at, but plays nothing: the
// cutscene at the head of the queue ends at the next update.
class CutsceneManager final : public EngineManagers::ICoreManager {
 public:
  static CutsceneManager& Instance();

  // Learns the cutscene names. Always 0.
  int StartUp() override;
  // The cutscene at the head of the queue has nothing to play: it leaves the queue.
  void Update() override;
  // Forgets the queue and the names. Always 0.
  int ShutDown() override;

  // Every "xml" file of the folder "Cutscenes", by name.
  void LoadAllCutscenes();
  bool HasCutscene(const std::string& name) const;
  // Queues a known cutscene (after emptying the queue unless keepOthers); false for an unknown
  // name, which changes nothing. Endless cutscenes are not told apart yet.
  bool PlayCutscene(const std::string& name, bool keepOthers, bool endless);
  // The name at the head of the queue; empty when nothing plays.
  std::string GetPlayingCutsceneName() const;
  bool IsAnyCutscenePlaying() const { return !queue.empty(); }
  void StopAllCutscenes() { queue.clear(); }

 private:
  CutsceneManager() = default;

  std::set<std::string> known;
  std::deque<std::string> queue;
};

}  // namespace GameManagers
