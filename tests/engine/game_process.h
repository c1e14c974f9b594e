#pragma once

// The real game program run by a test: a process in a temporary home, and the test's own
// connection to the X server to find, look at, type into and close the game's window.

#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

// After the test framework: Xlib's macros (None, Bool, Status ...) would break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace game_process {

using namespace std::chrono_literals;

// Generous: the sanitizer build on a busy machine starts slowly. Nothing is measured against it:
// it only ends a wait for something that never comes.
constexpr auto PATIENCE = 120s;

// Polls until the condition holds; false when it does not within the patience. A busy machine
// makes the wait longer, never the test red.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds poll = 20ms) {
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

inline int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// What LeakSanitizer prints when its tracer crashes, and when it finds leaks.
constexpr const char* TRACER_CRASH = "Tracer caught signal";
constexpr const char* LEAKS_FOUND = "ERROR: LeakSanitizer: detected memory leaks";

// The game program in a temporary home, its output kept in files there.
class GameProcess {
 public:
  // Variables to set (a value) or remove (nullopt) on top of this process's environment.
  explicit GameProcess(const std::map<std::string, std::optional<std::string>>& changes = {}) {
    std::map<std::string, std::optional<std::string>> environment = {
        {"HOME", home.path.string()}, {"XDG_CONFIG_HOME", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}};
    for (const auto& [name, value] : changes) environment[name] = value;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (environment.count(text.substr(0, text.find('='))) == 0) variables.push_back(text);
    }
    for (const auto& [name, value] : environment) {
      if (value) variables.push_back(name + "=" + *value);
    }
  }
  ~GameProcess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // Writes the per-user attribute file the game reads first.
  void WriteUserConfig(const std::string& contents) const {
    home.Write("Documents/Quorvane/Config.xml", contents);
  }

  bool Start() {
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, OutPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, ErrPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0;
  }

  // The exit status, or nullopt when the program neither ended nor crashed in time. A game that
  // failed only because the leak checker crashed at its exit ends this test program here (see
  // EndIfOnlyTheLeakCheckerCrashed).
  std::optional<int> Wait() {
    const std::optional<int> status = WaitForExit();
    EndIfOnlyTheLeakCheckerCrashed(status);
    return status;
  }
  // Wait without that check, for a caller with something to undo first.
  std::optional<int> WaitForExit() {
    int status = 0;
    if (!WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; })) return std::nullopt;
    pid = 0;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 1000 + WTERMSIG(status);
  }
  // When LeakSanitizer's tracer crashed as the game ended ("Tracer caught signal") and reported no
  // leak, the game's status is the checker's, and no leak check was made: the run tells nothing.
  // Unless the test has already failed, this test program then ends at once, unfinished, with the
  // crash in its output and no failed test case: the sanitizer run (scripts/run_ctest.py) runs such
  // a program once more and names it in the log.
  void EndIfOnlyTheLeakCheckerCrashed(std::optional<int> status) {
    if (status.value_or(0) == 0 || testing::Test::HasFailure()) return;
    const std::string err = Err();
    if (err.find(TRACER_CRASH) == std::string::npos || err.find(LEAKS_FOUND) != std::string::npos) return;
    std::cout << "The game ended with status " << *status << " only because its leak checker crashed (\""
              << TRACER_CRASH << "\"); this test program stops here. The game's errors:\n"
              << err << std::endl;
    std::error_code error;
    std::filesystem::remove_all(home.path, error);
    std::_Exit(EXIT_FAILURE);
  }

  std::string Out() const { return ReadWholeFile(OutPath()); }
  // How often the cutscene has run to its end: its last step's line, then the manager's
  // "Cutscene complete!" (one cutscene runs at a time).
  int CutsceneEnds(const std::string& cutscene) const {
    const std::string out = Out();
    const std::string complete = "\nCutscene complete!\n";
    int ends = 0;
    for (std::size_t at = out.find(complete); at != std::string::npos; at = out.find(complete, at + 1)) {
      const std::size_t lineStart = at == 0 ? std::string::npos : out.rfind('\n', at - 1);
      if (out.compare(lineStart == std::string::npos ? 0 : lineStart + 1, cutscene.size() + 1, cutscene + ":") == 0) {
        ++ends;
      }
    }
    return ends;
  }
  // Waits until the cutscene has ended that many times in all; false when it has not within the
  // patience.
  bool WaitForCutsceneEnds(const std::string& cutscene, int ends) const {
    return WaitUntil([&] { return CutsceneEnds(cutscene) >= ends; });
  }
  std::string Err() const { return ReadWholeFile(ErrPath()); }
  // The per-user attribute file as the game left it.
  std::string UserConfig() const { return ReadWholeFile((home.path / "Documents" / "Quorvane" / "Config.xml").string()); }

  pid_t pid = 0;
  // The program started: the game, or a stand-in of a test of this helper.
  std::string program = QUORVANE_EXECUTABLE;

 private:
  std::string OutPath() const { return (home.path / "out.txt").string(); }
  std::string ErrPath() const { return (home.path / "err.txt").string(); }

  TempFolder home;
  std::vector<std::string> variables;
};

// The test's own connection to the X server, to find, look at and close the game's window.
class XConnection {
 public:
  // A game that ends while its window is looked at must fail the test, not end it: Xlib's own
  // handler exits on the error about the vanished window.
  // The server named (":1"), by default the one of DISPLAY.
  explicit XConnection(const char* name = nullptr) : display(XOpenDisplay(name)) {
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  }
  ~XConnection() {
    if (display != nullptr) XCloseDisplay(display);
  }

  // The top-level window that the process owns, waiting for it to appear.
  Window FindWindowOf(pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window found = 0;
    WaitUntil(
        [&] {
          Window root = 0;
          Window parent = 0;
          Window* children = nullptr;
          unsigned count = 0;
          if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
            for (unsigned i = 0; i < count && found == 0; ++i) {
              if (WindowPid(children[i], pidAtom) == pid && IsMapped(children[i])) found = children[i];
            }
            if (children != nullptr) XFree(children);
          }
          return found != 0;
        },
        50ms);
    return found;
  }

  // Red, green and blue of one pixel of the window, 0-255 each.
  std::optional<std::array<int, 3>> Pixel(Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const std::array<int, 3> rgb = {Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                                    Channel(pixel, image->blue_mask)};
    XDestroyImage(image);
    return rgb;
  }

  // Waits until the pixel has exactly the colour; the last colour seen. Exactly: the last steps of
  // a fade (the menu fading in after the logo) come within one step of it.
  std::optional<std::array<int, 3>> WaitForPixel(Window window, int x, int y, std::array<int, 3> colour) {
    std::optional<std::array<int, 3>> seen;
    WaitUntil(
        [&] {
          seen = Pixel(window, x, y);
          return seen && *seen == colour;
        },
        50ms);
    return seen;
  }

  void Size(Window window, int& width, int& height) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    width = attributes.width;
    height = attributes.height;
  }

  // What the close button does: asks the window to close through the desktop protocol.
  void Close(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
  }

  ::Display* display;

 private:
  static int Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    return static_cast<int>((pixel & mask) >> shift);
  }

  pid_t WindowPid(Window window, Atom pidAtom) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    pid_t result = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
      if (count == 1 && format == 32) result = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
      XFree(data);
    }
    return result;
  }

  bool IsMapped(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
  }
};

// An X server of the test's own, with one screen of the given size ("300x200x24").
class OwnXServer {
 public:
  explicit OwnXServer(const std::string& screen) {
    int ready[2];
    if (pipe(ready) != 0) return;
    // The server writes its display number on this pipe once it takes connections.
    std::string fd = std::to_string(ready[1]);
    // It ends when its last client leaves, so it never outlives the test program, which may end
    // early (see GameProcess::EndIfOnlyTheLeakCheckerCrashed); the test's own connection is open
    // for as long as the server is used.
    std::vector<std::string> words = {"Xvfb", "-screen", "0", screen, "-displayfd", fd, "-nolisten", "tcp", "-terminate"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    // Nor does it hold the test's output open: CTest waits for that to close.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    // A server that cannot start ends, and the pipe with it: the read then finds no number.
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) name = ":" + number;
  }
  ~OwnXServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;

  // Empty when the server did not start.
  std::string name;

 private:
  pid_t pid = 0;
};

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

// The most resident memory a process has held so far (its VmHWM), in bytes; -1 when it cannot be
// read.
inline std::int64_t PeakResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  }
  return -1;
}

// Over the game's double-click time (0.2 s, counted by the frames' clock).
constexpr auto CLICK_SPACING = 300ms;

// Clicks the left button at a point of the window, as a player does. Called once the previous
// click's effect has been seen: the spacing then counts from a frame the game has run, and the
// pointer's move (one pixel aside first, so that it always moves) is an event, and so a frame, of
// its own before the press. However slowly the game runs, the press is no double click.
inline void ClickAt(Window window, int x, int y) {
  std::this_thread::sleep_for(CLICK_SPACING);
  const std::string move = "mousemove --window " + std::to_string(window) + " ";
  EXPECT_EQ(Shell("xdotool " + move + std::to_string(x + 1) + " " + std::to_string(y) + " " + move +
                  std::to_string(x) + " " + std::to_string(y) + " click 1"),
            0)
      << "xdotool is missing: run scripts/install-deps";
}

// Holds Escape and Delete on the game's window; the game's exit status.
inline std::optional<int> QuitWithEscapeAndDelete(GameProcess& game, Window window) {
  const std::string id = std::to_string(window);
  EXPECT_EQ(Shell("xdotool windowfocus --sync " + id + " keydown Escape keydown Delete"), 0)
      << "xdotool is missing: run scripts/install-deps";
  const std::optional<int> status = game.WaitForExit();
  Shell("xdotool keyup Delete keyup Escape");
  game.EndIfOnlyTheLeakCheckerCrashed(status);
  return status;
}

}  // namespace game_process
