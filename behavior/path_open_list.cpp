/*
 * Sorting is a full stable sort on every call, so each expansion costs a sort of the whole list;
 * TakeLast is constant time because the best cell sits at the back.
 */
#include "behavior/path_open_list.h"

#include <algorithm>

#include "world/tile.h"

namespace L_BehaviorTree {

void PathOpenList::Sort() {
  std::stable_sort(cells.begin(), cells.end(), [](const ComponentManagers::Tile* a, const ComponentManagers::Tile* b) {
    return a->pathEstimate > b->pathEstimate;
  });
}

ComponentManagers::Tile* PathOpenList::TakeLast() {
  ComponentManagers::Tile* cell = cells.back();
  cells.pop_back();
  return cell;
}

}  // namespace L_BehaviorTree
