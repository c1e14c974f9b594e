#include "engine/game_loop.h"

#include <malloc.h>

#include "components/component_system_manager.h"
#include "core/debug_manager.h"
#include "core/game_state.h"
#include "core/input_manager.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "platform/frame_pacer.h"
#include "platform/message_queue.h"
#include "platform/virtual_keys.h"
#include "render/renderer_manager.h"

using EngineManagers::ComponentSystemManager;
using EngineManagers::InputManager;
using EngineManagers::SystemManager;
using EngineManagers::TimeManager;

namespace {

// Whether the frame just run swapped; true where no renderer manager is registered.
bool LastFrameSwapped() {
  const auto* renderers =
      EngineManagers::ComponentSystemManager::Instance().GetComponentManager<ComponentManagers::RendererManager>();
  return renderers == nullptr || renderers->LastFrameSwapped();
}

}  // namespace

bool RunGameFrame(Message& message) {
  GameStateMachine& states = GameStateMachine::Instance();
  SystemManager& system = SystemManager::Instance();

  Message taken;
  if (MessageQueue::Instance().Peek(taken)) {
    message = taken;
    if (message.message == WM_QUIT) return false;
    system.DispatchMessage(message);
  }

  system.Update();
  TimeManager::Instance().Update();
  states.callbacks.update();

  InputManager& input = InputManager::Instance();
  if ((input.IsKeyDown(VK_ESCAPE) && input.IsKeyDown(VK_DELETE)) || !system.IsWindowEnabled()) {
    states.next = GAME_STATE_QUIT;
  }
  input.Update();
  EngineManagers::DebugManager::Instance().Update();
  states.callbacks.draw();
  return true;
}

void InstallStageCallbacks() {
  GameStateMachine& states = GameStateMachine::Instance();
  if (states.current != GAME_STATE_GAME) return;
  states.callbacks = states.gameCallbacks;
}

void EnterGameState() {
  GameStateMachine& states = GameStateMachine::Instance();
  ComponentSystemManager& components = ComponentSystemManager::Instance();
  if (states.current == GAME_STATE_RESTART) {
    states.current = states.next = states.previous;
  } else {
    if (states.current == GAME_STATE_GAME) InstallStageCallbacks();
    components.CallManagersLoad();
    states.callbacks.load();
  }
  states.callbacks.init();
  components.idCounter = 0;
  components.CallManagersInit();
  // Loading frees decoded images and read files; their pages go back to the system instead of
  // staying resident for the rest of the run.
  malloc_trim(0);
  // The first frame's time counts from here, not from the end of the previous state.
  TimeManager::Instance().Update();
}

void LeaveGameState() {
  GameStateMachine& states = GameStateMachine::Instance();
  ComponentSystemManager& components = ComponentSystemManager::Instance();
  states.callbacks.free();
  components.CallManagersFree();
  components.DestroyInitialisedObjects();
  components.idCounter = 0;
  if (states.next != GAME_STATE_RESTART) {
    states.callbacks.unload();
    components.CallManagersUnload();
  }
  states.previous = states.current;
  states.current = states.next;
}

void GameLoop(Message& message) {
  GameStateMachine& states = GameStateMachine::Instance();
  // Only the main loop rests between frames; tests drive RunGameFrame as fast as they can.
  Platform::FramePacer pacer;
  const Platform::GlWindow& window = SystemManager::Instance().window.Gl();
  while (states.current != GAME_STATE_QUIT) {
    EnterGameState();
    while (states.next == states.current) {
      if (!RunGameFrame(message)) break;
      pacer.EndFrame(window.FramePeriod(LastFrameSwapped()));
    }
    LeaveGameState();
  }
}
