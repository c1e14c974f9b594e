#include "engine/engine_startup.h"
#include "engine/game_loop.h"
#include "core/system_manager.h"
#include "platform/desktop_window.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

namespace {

// The process ends with this status when an error escapes the game (the system keeps only its
// low eight bits).
constexpr int ESCAPED_ERROR_EXIT_CODE = 328;

[[noreturn]] void EndAfterEscapedError(const char* what) {
  std::cout.flush();
  std::cerr << "Quorvane stopped: " << what << std::endl;
  std::_Exit(ESCAPED_ERROR_EXIT_CODE);
}

}  // namespace

int main() {
#ifdef __SANITIZE_ADDRESS__
  // The leak check at exit cannot see into a graphics driver that was unloaded before it.
  Platform::KeepWindowSystemUntilExit();
#endif
  try {
    Message message;
    if (EngineStartUp() != 0) return EXIT_FAILURE;
    GameLoop(message);
    EngineManagers::SystemManager::Instance().ShutDown();
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    EndAfterEscapedError(error.what());
  } catch (...) {
    EndAfterEscapedError("an unknown error");
  }
}
