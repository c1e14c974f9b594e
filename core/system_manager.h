#pragma once

#include "core/core_manager.h"
#include "platform/desktop_window.h"
#include "platform/messages.h"

#include <string>

namespace EngineManagers {

// A rectangle of the screen in pixels, right and bottom exclusive.
struct ClientRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

constexpr const char* WINDOW_CLASS_NAME = "Holbrax_Quorvane";
constexpr const char* GAME_TITLE = "Quorvane";
constexpr const char* DEBUG_TITLE = "Quorvane (Debug)";

// The managers above the core ones (graphics, fonts, components, level system, cutscenes). The
// top of the engine hands them over before the window starts, so that this layer need not know
// them.
struct UpperManagers {
  // After the core managers; false when the graphics device could not be made.
  bool (*startUp)() = nullptr;
  // Each frame, after the title.
  void (*update)() = nullptr;
  // First of the shut-down, in their reverse order.
  void (*shutDown)() = nullptr;
};

// Owns the game's one window: makes it, keeps its title, switches it to and from full screen,
// and holds the window procedure that turns its messages into input state and events. Starts
// the core managers once the window exists, then the upper managers, and shuts them down at the
// end; its update is the per-frame engine update.
class SystemManager final : public ICoreManager {
 public:
  static SystemManager& Instance();

  // Answers 0 and does nothing: the window start-up is StartUp(width, height) below.
  int StartUp() override { return 0; }
  // Once per frame: the title, the component managers' update, the level system's update.
  void Update() override;
  // Shuts the managers down in their fixed order and releases the window. Returns 0.
  int ShutDown() override;

  // Brings up the window system and calls StartUp(); 0 on success, 1 on failure (a message box
  // has told the user why). The size is fitted to the display (FitToDisplay).
  int InitWindow(int windowWidth, int windowHeight, int frameRate);
  // The window, then the core managers in their fixed order. False when the window or the
  // graphics device could not be made.
  bool StartUpWindow();

  // Windowed <-> desktop full screen on the window's display; the windowed placement is kept.
  void ToggleFullScreen();
  // The client area on the screen; empty when there is no window.
  ClientRect GetClientRect() const;
  // Shown from the next Update on.
  void SetWindowTitle(const std::string& text) { title = text; }
  // False once the window has been destroyed (closed), and before it exists.
  bool IsWindowEnabled() const { return window.IsEnabled(); }
  // Hands a message taken from the queue to the window procedure.
  void DispatchMessage(const Message& message) { window.Dispatch(message); }

  static void WindowProc(const Message& message);

  Platform::DesktopWindow window;
  // The window's outer size in use, also the game's notion of the screen size: the configured
  // size fitted to the display for this run; the configured one stays in "Config".
  int width = 0;
  int height = 0;
  // DEFAULT_FPS, kept but not used: frames follow each other without waiting.
  int frameRate = 0;
  // Kept in step by game code that hides and shows the system cursor.
  bool cursorVisible = true;
  bool fullScreen = false;
  // The windowed placement, remembered while in full screen.
  bool wasMaximised = false;
  ClientRect savedRect;
  std::string title = GAME_TITLE;
  UpperManagers upperManagers;

 private:
  SystemManager() = default;
  // Shrinks the window so that, with the frame the desktop gives it, its outer size is the
  // configured one; nothing when the desktop reports no frame.
  void FitOuterSize();
  // Fits the size in use to what the display can show (FitWindowToDisplay), for this run only:
  // the saved size is the player's, and the next start may have a larger display.
  void FitToDisplay();

  bool classRegistered = false;
};

}  // namespace EngineManagers
