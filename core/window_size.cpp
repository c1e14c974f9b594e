/*
 * Each side is cut down to the display, then raised to its minimum, so on a smaller display the
 * minimum wins.
 */
#include "core/window_size.h"

#include <algorithm>

#include "core/number_setting.h"

namespace EngineManagers {

WindowSize FitWindowToDisplay(WindowSize saved, WindowSize display) {
  return {std::max(std::min(saved.width, display.width), static_cast<int>(WINDOW_WIDTH_MIN)),
          std::max(std::min(saved.height, display.height), static_cast<int>(WINDOW_HEIGHT_MIN))};
}

}  // namespace EngineManagers
