/*
 * Gives each new cutscene an empty sequence as its root, so root is never null.
 */
#include "behavior/cutscene.h"

#include <utility>

namespace GameManagers {

Cutscene::Cutscene(std::string cutsceneName)
    : name(std::move(cutsceneName)), root(std::make_unique<L_BehaviorTree::TreeSequence>()) {}

}  // namespace GameManagers
