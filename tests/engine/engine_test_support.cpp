#include "engine_test_support.h"

#include "core/event_manager.h"
#include "core/input_manager.h"
#include "core/paths.h"
#include "core/system_manager.h"
#include "engine/upper_managers.h"
#include "platform/desktop_window.h"
#include "platform/message_queue.h"

#include <filesystem>

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

TestWindow::TestWindow() {
  using namespace EngineManagers;
  std::string error;
  if (!Platform::RegisterWindowClass(error)) return;
  InstallUpperManagers();
  SystemManager& system = SystemManager::Instance();
  if (!system.window.Create("Quorvane test", 160, 120, SystemManager::WindowProc)) return;
  EventManager::Instance().StartUp();
  InputManager::Instance().StartUp();
  MessageQueue::Instance().Clear();
  ok = true;
}

TestWindow::~TestWindow() {
  using namespace EngineManagers;
  InputManager::Instance().ShutDown();
  EventManager::Instance().ShutDown();
  SystemManager::Instance().window.Release();
  Platform::UnregisterWindowClass();
  MessageQueue::Instance().Clear();
}

std::string RelativeResourcePath() {
  const std::filesystem::path resources = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax" / "Resources";
  std::string text = "/";
  text += std::filesystem::relative(resources, GetExeFolder()).string();
  text += "/";
  return text;
}
