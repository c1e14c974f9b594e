#include "world/cell_holders.h"

#include <algorithm>
#include <vector>

namespace ComponentManagers {

namespace {

// Made on first use: managers add theirs while the statics are being built.
std::vector<CellsReplacedListener>& Listeners() {
  static std::vector<CellsReplacedListener> listeners;
  return listeners;
}

}  // namespace

void AddCellsReplacedListener(CellsReplacedListener listener) {
  std::vector<CellsReplacedListener>& listeners = Listeners();
  if (listener == nullptr || std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) return;
  listeners.push_back(listener);
}

void RemoveCellsReplacedListener(CellsReplacedListener listener) { std::erase(Listeners(), listener); }

void NotifyCellsReplaced(Tilemap_C& map) {
  // A copy: a listener may add or remove listeners.
  const std::vector<CellsReplacedListener> listeners = Listeners();
  for (const CellsReplacedListener listener : listeners) listener(map);
}

}  // namespace ComponentManagers
