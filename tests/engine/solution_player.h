#pragma once

// A level's recorded solution: a list of timed inputs that a player gives, replayed into the
// game's window as the window system's own key and mouse events.
//
// One step a line; "#" starts a comment.
//   frames N              let N frames pass (1/60 s each on the fixed clock)
//   key NAME              press and release the key (SDL's key name: "1", "Q", "Escape", "PageUp")
//   lclick tile X Y       left click on the centre of the map cell (column X, row Y from the top)
//   rclick tile X Y       right click there
//   lclick object NAME    left click on the level object of that name (its position)
//   rclick object NAME    right click there
//   until STATE N         frames until the level is in the state (playing, won, lost), at most N;
//                         the solution fails when it is not reached
// Before a click the camera is panned with the arrow keys until the target is in the middle of
// the view, as a player brings it on screen.

#include <string>
#include <vector>

#include "tests/engine/running_game.h"

namespace engine_test {

struct SolutionStep {
  int line = 0;
  std::string verb;
  std::vector<std::string> words;
};

// The steps of the text; false with the line and the fault in error when a line is no step.
bool ReadSolution(const std::string& text, std::vector<SolutionStep>& steps, std::string& error);

class SolutionPlayer {
 public:
  explicit SolutionPlayer(RunningGame& running) : game(running) {}

  // Plays every step; false with the step's line and what went wrong in failure.
  bool Play(const std::vector<SolutionStep>& steps, std::string& failure);

  // The window pixel (from the top left) that shows the world point, through the level's camera;
  // false when it is not in the window.
  bool WorldToPixel(float x, float y, int& pixelX, int& pixelY);
  // The world point in screen units (-1..1 across the view, y upward), wherever it lies.
  bool ScreenPoint(float x, float y, L_Math::Vector2D& screen);
  // Pans the camera with the arrow keys, as a player does, until the world point is in the middle
  // of the view; then its pixel. False when the camera does not get there.
  bool BringIntoView(float x, float y, int& pixelX, int& pixelY);
  // A press and release of the button at the window pixel, with the pointer moved there first;
  // the frames run until the window system's events are taken.
  void Click(int pixelX, int pixelY, bool right);
  // The same with any of the mouse's buttons, by SDL's number (SDL_BUTTON_LEFT, _MIDDLE, _RIGHT).
  void ClickWith(int pixelX, int pixelY, int sdlButton);
  // The pointer moved to the window pixel, and the wheel turned by notches (up is positive); the
  // frames run until the window system's event is taken.
  void MovePointer(int pixelX, int pixelY);
  void Wheel(int notches);
  void Key(const std::string& name);
  void PushKey(const std::string& name, bool down);
  void Frames(int count);
  // Where the characters stand and how they are, and the level's state: for a failure's message.
  std::string Describe();

 private:
  bool Step(const SolutionStep& step, std::string& failure);
  // The world point of the step's target: a map cell's centre or an object's position.
  bool TargetPoint(const SolutionStep& step, float& x, float& y, std::string& failure);

  RunningGame& game;
};

}  // namespace engine_test
