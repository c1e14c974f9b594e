#pragma once

#include <memory>
#include <string>
#include <vector>

#include "behavior/tree_composites.h"

namespace GameManagers {

// What was asked of a cutscene while its tree was being run; done once that run returns.
enum class CutsceneRequest { Finish, Restart };

// One loaded cutscene: its steps as a tree and whether it plays. Its address is the context of
// every node of its tree, so a record stays where it was made.
struct Cutscene {
  explicit Cutscene(std::string cutsceneName);
  Cutscene(const Cutscene&) = delete;
  Cutscene& operator=(const Cutscene&) = delete;

  // The resource name of its file.
  std::string name;
  // The top-level steps, in file order. Never null: a file that cannot be read gives no steps.
  std::unique_ptr<L_BehaviorTree::TreeSequence> root;
  // Actions read it every tick; false during the one tick that finishes a cutscene early.
  bool running = false;
  // Set by a "WaitForCutsceneAdvance" step, cleared by the interface command "AdvanceCutscene".
  bool waitForAdvance = false;

  // Kept by the runner. A step may finish or restart its own cutscene (a stage switch stops every
  // cutscene); the tree is never entered from inside its own run, so such requests wait here, in
  // order, until the run returns.
  bool inRun = false;
  std::vector<CutsceneRequest> deferred;
};

}  // namespace GameManagers
