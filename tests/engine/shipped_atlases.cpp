// Packs the shipped tree's atlases when it has none, as the game's first start does. CTest runs it
// before every other test, so the tests that start the game on a copy of the tree find the pages
// packed instead of each packing its own, and no two programs pack into one tree at once.

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "core/paths.h"
#include "core/system_manager.h"
#include "engine/engine_startup.h"
#include "platform/desktop_window.h"
#include "tests/platform/temp_folder.h"

int main() {
  // The player's settings go to a home of this program's own.
  TempFolder home;
  setenv("HOME", home.path.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef __SANITIZE_ADDRESS__
  // The leak check at exit cannot see into a graphics driver that was unloaded before it.
  Platform::KeepWindowSystemUntilExit();
#endif
  if (EngineStartUp() != 0) return EXIT_FAILURE;
  EngineManagers::SystemManager::Instance().ShutDown();
  const std::filesystem::path atlases = std::filesystem::path(GetExeFolder()) / ".." / "Holbrax" / "Resources" / "Atlases";
  std::error_code error;
  if (std::filesystem::is_empty(atlases, error) || error) {
    std::cerr << "No atlas pages in " << atlases.string() << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
