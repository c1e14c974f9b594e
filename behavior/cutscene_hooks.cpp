/*
 * Returns one process-wide set of hooks, made on first use and empty until owners install theirs.
 */
#include "behavior/cutscene_hooks.h"

namespace GameManagers {

CutsceneHooks& GetCutsceneHooks() {
  static CutsceneHooks hooks;
  return hooks;
}

}  // namespace GameManagers
