/*
 * Tests the engine's system manager as a singleton shared with the other engine managers, so each
 * test starts what it needs and shuts it down before the next test sees it. The tests check the
 * start-up and shut-down order by reading the debug log back from a temporary file. They also
 * drive the static window procedure with hand-made messages to check which ones reach the event
 * channels, the viewport and the input manager. The rest check closing, the window title, full
 * screen and the client area on real windows, or with no window at all.
 */
#include "core/system_manager.h"

#include "core/debug_manager.h"
#include "core/event_manager.h"
#include "core/input_manager.h"
#include "core/resource_manager.h"
#include "render/graphics_wrapper.h"
#include "engine/upper_managers.h"
#include "engine_test_support.h"
#include "platform/messages.h"
#include "tests/platform/temp_folder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace system_manager_test {

using namespace EngineManagers;

// The log's lines without their time stamps and trailing blanks.
std::vector<std::string> LogTexts(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Only the first "] " counts as the end of the stamp, so "[x] TimeManager StartUp  " becomes
    // "TimeManager StartUp"; a line without "] " is dropped rather than kept whole.
    const std::string::size_type stamp = line.find("] ");
    if (stamp == std::string::npos) continue;
    std::string rest = line.substr(stamp + 2);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    lines.push_back(rest);
  }
  return lines;
}

TEST(SystemManager, StartsAndShutsTheManagersDownInOrder) {
  TempFolder folder;
  const std::string logPath = (folder.path / "log.txt").string();
  // The log is opened before any manager starts, so every StartUp line written after this point
  // reaches the file.
  ASSERT_TRUE(DebugManager::Instance().OpenFile(logPath));
  ResourceManager::Instance().SetResourceRoot(RelativeResourcePath());
  ResourceManager::Instance().StartUp();

  SystemManager& system = SystemManager::Instance();
  // Installed before InitWindow so that the window's start-up also starts the managers listed
  // after FontManager in the expected order.
  InstallUpperManagers();
  ASSERT_EQ(system.InitWindow(320, 240, 60), 0);
  EXPECT_TRUE(system.IsWindowEnabled());
  const ClientRect client = system.GetClientRect();
  EXPECT_EQ(client.right - client.left, 320);
  EXPECT_EQ(client.bottom - client.top, 240);
  EXPECT_EQ(system.ShutDown(), 0);
  // After a successful ShutDown the window handle must be gone.
  EXPECT_EQ(system.window.Handle(), nullptr);

  // Shut-down runs in reverse for most managers but not all: TimeManager and DebugManager write no
  // ShutDown line, and ResourceManager's ShutDown comes between InputManager's and EventManager's.
  const std::vector<std::string> expected = {
      "TimeManager StartUp",       "DebugManager StartUp",
      "EventManager StartUp",      "InputManager StartUp",
      "GraphicsWrapper StartUp",   "FontWrapper StartUp",
      "FontManager StartUp",       "EditorManager StartUp",
      "ComponentSystemManager StartUp", "LevelSystem StartUp",
      "CutsceneSystem StartUp",    "CutsceneSystem ShutDown",
      "LevelSystem ShutDown",      "ComponentSystemManager ShutDown",
      "EditorManager ShutDown",    "FontManager ShutDown",
      "FontWrapper ShutDown",      "GraphicsWrapper ShutDown",
      "InputManager ShutDown",     "ResourceManager ShutDown",
      "EventManager ShutDown",
  };
  // Compared as whole lists, so any missing, extra or reordered line fails the test.
  EXPECT_EQ(LogTexts(ReadWholeFile(logPath)), expected);
}

TEST(SystemManager, AMinimisedWindowKeepsTheViewportAndMousePositionsFinite) {
  ResourceManager::Instance().SetResourceRoot(RelativeResourcePath());
  ResourceManager::Instance().StartUp();
  SystemManager& system = SystemManager::Instance();
  InstallUpperManagers();
  ASSERT_EQ(system.InitWindow(320, 240, 60), 0);
  GraphicsWrapper_OpenGL& graphics = GraphicsWrapper_OpenGL::Instance();

  // A minimised size message carries no size; the viewport must keep its last 320 x 240 rather
  // than take that empty size.
  SystemManager::WindowProc(Message{WM_SIZE, SIZE_MINIMIZED, 0});
  EXPECT_EQ(graphics.ViewportWidth(), 320);
  EXPECT_EQ(graphics.ViewportHeight(), 240);
  // 160,120 is the centre of the kept 320 x 240 viewport, and it maps to 0,0 in the input
  // manager's coordinates, which must stay finite.
  SystemManager::WindowProc(Message{WM_MOUSEMOVE, 0, MakeLParam(160, 120)});
  InputManager& input = InputManager::Instance();
  EXPECT_TRUE(std::isfinite(input.mouseX));
  EXPECT_TRUE(std::isfinite(input.mouseY));
  EXPECT_FLOAT_EQ(input.mouseX, 0.0f);
  EXPECT_FLOAT_EQ(input.mouseY, 0.0f);

  // Restoring with a real size does resize the viewport, so the minimised case above is skipped
  // only for the zero size.
  SystemManager::WindowProc(Message{WM_SIZE, SIZE_RESTORED, MakeLParam(640, 480)});
  EXPECT_EQ(graphics.ViewportWidth(), 640);
  EXPECT_EQ(graphics.ViewportHeight(), 480);
  system.ShutDown();
}

TEST(SystemManager, WindowProcedureForwardsOnlyTheChannelMessages) {
  EventManager& events = EventManager::Instance();
  // Shut down first so every channel starts from a known state, and again at the end so the
  // listeners connected here do not outlive the test.
  events.ShutDown();
  // Static because the callbacks are capture-less lambdas given a null context, so they can only
  // reach state that is not local.
  static std::vector<std::uint32_t> seen;
  seen.clear();
  for (Signal<WindowEvent>& channel : events.channels) {
    channel.Connect(0.0f, nullptr, [](void*, WindowEvent event) { seen.push_back(event.message); });
  }
  struct Case {
    std::uint32_t message;
    bool forwarded;
  };
  // Every listed window message is forwarded except the system-key pair and WM_QUIT.
  const Case cases[] = {
      {WM_CLOSE, true},        {WM_DESTROY, true},       {WM_SIZE, true},       {WM_MOVE, true},
      {WM_KEYDOWN, true},      {WM_KEYUP, true},         {WM_MOUSEMOVE, true},  {WM_LBUTTONDOWN, true},
      {WM_RBUTTONUP, true},    {WM_MOUSEWHEEL, true},    {WM_SYSKEYDOWN, false}, {WM_SYSKEYUP, false},
      {WM_QUIT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    seen.clear();
    SystemManager::WindowProc(Message{c.message, 0, 0});
    // Every channel has a listener, so a forwarded message must arrive exactly once, on one
    // channel, and nowhere else.
    EXPECT_EQ(seen, c.forwarded ? std::vector<std::uint32_t>{c.message} : std::vector<std::uint32_t>{});
  }
  events.ShutDown();
}

TEST(SystemManager, MouseMovesReachTheInputManagerFirst) {
  // The input manager's mouse coordinates come from the event manager's viewport size: 400,300 is
  // the centre of 800 x 600 and gives 0,0.
  EventManager::Instance().SetViewportSize(800, 600);
  InputManager& input = InputManager::Instance();
  input.StartUp();
  SystemManager::WindowProc(Message{WM_MOUSEMOVE, 0, MakeLParam(400, 300)});
  EXPECT_FLOAT_EQ(input.mouseX, 0.0f);
  EXPECT_FLOAT_EQ(input.mouseY, 0.0f);
  input.ShutDown();
}

TEST(SystemManager, ClosingDestroysTheWindowForTheGameButKeepsItsContext) {
  TestWindow window;
  ASSERT_TRUE(window.ok) << SDL_GetError();
  static std::vector<std::string> seen;
  seen.clear();
  EventManager& events = EventManager::Instance();
  // Listeners go straight onto the close and destroy channels, so the log shows the order in which
  // one close message fires them.
  events.channels[CHANNEL_CLOSE].Connect(0.0f, nullptr, [](void*, WindowEvent) { seen.push_back("close"); });
  events.channels[CHANNEL_DESTROY].Connect(0.0f, nullptr, [](void*, WindowEvent) { seen.push_back("destroy"); });

  SystemManager& system = SystemManager::Instance();
  // A single WM_CLOSE fires close and then destroy, disables the window and hides it, but keeps
  // both the SDL window and its GL context.
  system.DispatchMessage(Message{WM_CLOSE, 0, 0});
  EXPECT_EQ(seen, (std::vector<std::string>{"close", "destroy"}));
  EXPECT_FALSE(system.IsWindowEnabled());
  EXPECT_NE(system.window.Handle(), nullptr);
  EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
  EXPECT_EQ(SDL_GetWindowFlags(system.window.Handle()) & SDL_WINDOW_SHOWN, 0u);

  // A destroyed window takes no more messages.
  system.DispatchMessage(Message{WM_CLOSE, 0, 0});
  // The second close is not forwarded at all, so neither channel fires again.
  EXPECT_EQ(seen.size(), 2u);
}

TEST(SystemManager, ANewTitleShowsFromTheNextUpdate) {
  TestWindow window;
  ASSERT_TRUE(window.ok) << SDL_GetError();
  SystemManager& system = SystemManager::Instance();
  // The title is only stored here; the window keeps the title the test window was created with
  // until the next Update applies it.
  system.SetWindowTitle(DEBUG_TITLE);
  EXPECT_STREQ(SDL_GetWindowTitle(system.window.Handle()), "Quorvane test");
  system.Update();
  EXPECT_STREQ(SDL_GetWindowTitle(system.window.Handle()), DEBUG_TITLE);
}

TEST(SystemManager, ToggleFullScreenTwiceRestoresTheWindowedPlacement) {
  TestWindow window;
  ASSERT_TRUE(window.ok) << SDL_GetError();
  SystemManager& system = SystemManager::Instance();
  SDL_Window* handle = system.window.Handle();
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(handle, &width, &height);

  // Uses the desktop-sized full-screen flag; toggling it back must return the window to the size
  // it had before.
  system.ToggleFullScreen();
  EXPECT_TRUE(system.fullScreen);
  EXPECT_EQ(SDL_GetWindowFlags(handle) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
  system.ToggleFullScreen();
  EXPECT_FALSE(system.fullScreen);
  EXPECT_EQ(SDL_GetWindowFlags(handle) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  int restoredWidth = 0;
  int restoredHeight = 0;
  SDL_GetWindowSize(handle, &restoredWidth, &restoredHeight);
  EXPECT_EQ(restoredWidth, width);
  EXPECT_EQ(restoredHeight, height);
}

TEST(SystemManager, WithoutAWindowTheClientAreaIsEmptyAndNotEnabled) {
  // No test window exists here, so the client rect must be empty and the window must not count as
  // enabled.
  SystemManager& system = SystemManager::Instance();
  const ClientRect client = system.GetClientRect();
  EXPECT_EQ(client.right - client.left, 0);
  EXPECT_EQ(client.bottom - client.top, 0);
  EXPECT_FALSE(system.IsWindowEnabled());
}

}  // namespace system_manager_test
