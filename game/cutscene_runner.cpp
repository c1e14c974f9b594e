#include "game/cutscene_runner.h"

#include "behavior/cutscene.h"
#include "core/diagnostics.h"

namespace GameManagers {

using L_BehaviorTree::AbortChild;
using L_BehaviorTree::NodeStatus;
using L_BehaviorTree::RunChild;

namespace {

// The finishing tick and the abort, both inside the run: requests of its steps wait too.
void RunToTheEnd(Cutscene& cutscene) {
  cutscene.inRun = true;
  RunChild(*cutscene.root, &cutscene);
  AbortChild(*cutscene.root, nullptr);
  cutscene.inRun = false;
}

// Requests made meanwhile are appended and handled by this same loop. Only a root still Running
// gets a finishing tick, and that tick leaves it Aborted, so the loop ends.
void CarryOutDeferred(Cutscene& cutscene) {
  for (std::size_t i = 0; i < cutscene.deferred.size(); ++i) {
    const CutsceneRequest request = cutscene.deferred[i];
    if (request == CutsceneRequest::Finish) {
      cutscene.running = false;
      if (cutscene.root->status == NodeStatus::Running) RunToTheEnd(cutscene);
    } else {
      AbortChild(*cutscene.root, nullptr);
      cutscene.running = true;
    }
  }
  cutscene.deferred.clear();
}

}  // namespace

void TickCutscene(Cutscene& cutscene) {
  if (cutscene.inRun) return;
  cutscene.inRun = true;
  RunChild(*cutscene.root, &cutscene);
  cutscene.inRun = false;
  if (cutscene.root->status != NodeStatus::Running) {
    Diagnostics::Info("Cutscene") << "Cutscene complete!";
    cutscene.running = false;
  }
  CarryOutDeferred(cutscene);
}

void RestartCutscene(Cutscene& cutscene) {
  if (cutscene.inRun) {
    cutscene.deferred.push_back(CutsceneRequest::Restart);
    return;
  }
  AbortChild(*cutscene.root, nullptr);
  cutscene.running = true;
}

void FinishCutscene(Cutscene& cutscene) {
  cutscene.running = false;
  if (cutscene.inRun) {
    cutscene.deferred.push_back(CutsceneRequest::Finish);
    return;
  }
  RunToTheEnd(cutscene);
  CarryOutDeferred(cutscene);
}

}  // namespace GameManagers
