#include "engine/upper_managers.h"

#include "components/component_system_manager.h"
#include "core/debug_manager.h"
#include "core/diagnostics.h"
#include "core/system_manager.h"
#include "game/cutscene_manager.h"
#include "game/level_system_manager.h"
#include "platform/message_box.h"
#include "render/font_manager.h"
#include "render/font_wrapper.h"
#include "render/graphics_wrapper.h"

using namespace EngineManagers;

namespace {

void Log(const char* text) { Diagnostics::Report(Diagnostics::Severity::DEBUG, "Start-up", text); }

bool StartUp() {
  SystemManager& system = SystemManager::Instance();
  // The pixel format (double-buffered RGBA, 24 colour and 16 depth bits) was requested with the
  // window's context.
  int clientWidth = 0;
  int clientHeight = 0;
  system.window.Gl().ClientSize(clientWidth, clientHeight);
  if (GraphicsWrapper_OpenGL::Instance().StartUp(system.window.Gl(), 0, 0, clientWidth, clientHeight) == -1) {
    Diagnostics::Failure("Graphics") << "Graphics: no usable OpenGL 3.2 context on the window";
    return false;
  }
  Log("GraphicsWrapper StartUp");
  FontWrapper::Instance().StartUp();
  Log("FontWrapper StartUp");
  Log("FontManager StartUp");
  Log("EditorManager StartUp");
  ComponentSystemManager::Instance().StartUp();
  Log("ComponentSystemManager StartUp");
  GameManagers::LevelSystemManager& levels = GameManagers::LevelSystemManager::Instance();
  if (levels.StartUp() != 0) {
    // Ends the start as a missing window system does; the line is on standard error already.
    Platform::ShowMessageBox(levels.GetStartFailure(), "Quorvane cannot start");
    return false;
  }
  Log("LevelSystem StartUp");
  GameManagers::CutsceneManager::Instance().StartUp();
  Log("CutsceneSystem StartUp");
  return true;
}

void Update() {
  // The renderer's manager updates last and draws the frame.
  ComponentSystemManager::Instance().CallManagersUpdate();
  GameManagers::LevelSystemManager::Instance().Update();
}

void ShutDown() {
  GameManagers::CutsceneManager::Instance().ShutDown();
  Log("CutsceneSystem ShutDown");
  GameManagers::LevelSystemManager::Instance().ShutDown();
  Log("LevelSystem ShutDown");
  ComponentSystemManager::Instance().ShutDown();
  Log("ComponentSystemManager ShutDown");
  Log("EditorManager ShutDown");
  FontManager::Instance().ClearFonts();
  Log("FontManager ShutDown");
  FontWrapper::Instance().ShutDown();
  Log("FontWrapper ShutDown");
  GraphicsWrapper_OpenGL::Instance().ShutDown();
  Log("GraphicsWrapper ShutDown");
}

}  // namespace

void InstallUpperManagers() {
  SystemManager::Instance().upperManagers = UpperManagers{StartUp, Update, ShutDown};
}
