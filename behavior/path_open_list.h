#pragma once

#include <cstddef>
#include <vector>

namespace ComponentManagers {
struct Tile;
}

namespace L_BehaviorTree {

// The search's open list. Cells are pushed unsorted; Sort orders them by their estimate, highest
// first, so that the last entry (the next one taken) has the lowest. Equal estimates keep the order
// they were pushed in at any length, so the most recently pushed of them is taken first. A cell may
// be on the list more than once.
class PathOpenList {
 public:
  void Reserve(std::size_t count) { cells.reserve(count); }
  void Push(ComponentManagers::Tile* cell) { cells.push_back(cell); }
  void Sort();
  // The last entry, removed; the list must not be empty.
  ComponentManagers::Tile* TakeLast();
  bool Empty() const { return cells.empty(); }
  const std::vector<ComponentManagers::Tile*>& Cells() const { return cells; }

 private:
  std::vector<ComponentManagers::Tile*> cells;
};

}  // namespace L_BehaviorTree
