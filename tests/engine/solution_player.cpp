/*
 * Reads a solution's text into steps and replays them into the running game as window events.
 * ReadSolution turns each line into a verb and its words and checks them against the step forms.
 * Play hands each step to Step, which lets frames pass, presses a key, waits for a level state, or
 * clicks. A click finds its world point (TargetPoint), pans and zooms the camera until the point
 * is inside the click area (BringIntoView), turns it into a window pixel (WorldToPixel), and
 * pushes the pointer's events (Click). Each pushed input is followed by frames, so that the main
 * loop takes it before the next step.
 */
#include "tests/engine/solution_player.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "actors/unit.h"
#include "components/transform.h"
#include "core/global_attrib_manager.h"
#include "core/system_manager.h"
#include "platform/message_queue.h"
#include "render/camera.h"
#include "tests/core/window_input.h"
#include "world/tilemap.h"

namespace engine_test {

namespace {

// Frames after a click before anything else: the next press is a press of its own, never the
// second half of a double click (0.2 s).
constexpr int FRAMES_AFTER_CLICK = 15;
// Frames that a pushed event may wait before the main loop takes it (one message a frame).
constexpr int FRAMES_TO_TAKE_EVENTS = 8;
// Clicks land in the middle of the view (screen units, -1..1): clear of the interface's bars and
// of the edges, where the pointer pans the camera.
constexpr float CLICK_AREA_HALF_WIDTH = 0.6f;
// The area is not even in y: a target may stand up to 0.6 above the centre but only 0.45 below it.
constexpr float CLICK_AREA_TOP = 0.6f;
constexpr float CLICK_AREA_BOTTOM = -0.45f;
// A target outside that area is brought in by holding the arrow keys for a few frames at a time.
constexpr int PAN_FRAMES = 4;
// Each turn costs PAN_FRAMES + FRAMES_TO_TAKE_EVENTS = 12 frames, so one zoom level gets at most
// 2400 frames of panning.
constexpr int PAN_TURNS = 200;
// Page Up presses (zooming in) allowed when panning alone cannot centre a target.
constexpr int MAX_ZOOM_STEPS = 2;

// The words that "until" accepts, mapped to the level's states.
const std::map<std::string, std::int32_t> STATE_NAMES = {
    {"playing", GameManagers::LEVEL_PLAYING}, {"won", GameManagers::LEVEL_WON}, {"lost", GameManagers::LEVEL_LOST}};

// A verb and its number of words. For the two click verbs, 3 is the tile form, and the object form
// takes 2 instead.
struct StepForm {
  const char* verb;
  std::size_t words;
};
const StepForm STEP_FORMS[] = {{"frames", 1}, {"key", 1}, {"lclick", 3}, {"rclick", 3}, {"until", 2}};

}  // namespace

// Steps are appended to whatever the vector already holds. The count in number includes blank and
// comment lines, so an error names the line as it stands in the text.
bool ReadSolution(const std::string& text, std::vector<SolutionStep>& steps, std::string& error) {
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // When there is no '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    SolutionStep step;
    step.line = number;
    // A blank or comment-only line has no verb. It is skipped, but it still counts toward the line
    // number.
    if (!(words >> step.verb)) continue;
    for (std::string word; words >> word;) step.words.push_back(word);
    // Key names may hold a blank ("Page Up").
    if (step.verb == "key" && step.words.size() > 1) {
      std::string joined = step.words[0];
      for (std::size_t i = 1; i < step.words.size(); ++i) joined += " " + step.words[i];
      step.words = {joined};
    }
    bool known = false;
    for (const StepForm& form : STEP_FORMS) {
      if (step.verb != form.verb) continue;
      known = true;
      // "lclick object Firey" has 2 words and "lclick tile 3 4" has 3. Only the number of words is
      // checked here, not whether they are numbers.
      const bool objectForm = form.words == 3 && !step.words.empty() && step.words[0] == "object";
      if (step.words.size() != (objectForm ? 2 : form.words)) {
        error = "line " + std::to_string(number) + ": \"" + step.verb + "\" has the wrong number of words";
        return false;
      }
    }
    if (!known) {
      error = "line " + std::to_string(number) + ": no step \"" + step.verb + "\"";
      return false;
    }
    steps.push_back(step);
  }
  return true;
}

// Stops at the first step that fails. It wraps that step's message with its line, its verb, and a
// Describe snapshot of the game at that moment.
bool SolutionPlayer::Play(const std::vector<SolutionStep>& steps, std::string& failure) {
  // Set to follow a solution step by step while writing it.
  const bool trace = std::getenv("QUORVANE_SOLUTION_TRACE") != nullptr;
  for (const SolutionStep& step : steps) {
    if (trace) std::cerr << "solution line " << step.line << " " << step.verb << ": " << Describe() << "\n";
    if (!Step(step, failure)) {
      failure = "line " + std::to_string(step.line) + " (" + step.verb + "): " + failure + " [" + Describe() + "]";
      return false;
    }
  }
  if (trace) std::cerr << "solution end: " << Describe() << "\n";
  return true;
}

// ReadSolution admits only five verbs, so a step that passes the three checks below is an lclick
// or an rclick.
bool SolutionPlayer::Step(const SolutionStep& step, std::string& failure) {
  if (step.verb == "frames") {
    Frames(std::stoi(step.words[0]));
    return true;
  }
  if (step.verb == "key") {
    // The name is checked here because Key and PushKey pass SDL's scancode on without looking at
    // it.
    if (SDL_GetScancodeFromName(step.words[0].c_str()) == SDL_SCANCODE_UNKNOWN) {
      failure = "no key named " + step.words[0];
      return false;
    }
    Key(step.words[0]);
    return true;
  }
  if (step.verb == "until") {
    auto state = STATE_NAMES.find(step.words[0]);
    if (state == STATE_NAMES.end()) {
      failure = "no level state " + step.words[0];
      return false;
    }
    const int limit = std::stoi(step.words[1]);
    // The state is checked before each frame, so a state that is already reached costs no frames.
    // "until won 0" passes only if the level is already won.
    for (int frame = 0; frame < limit; ++frame) {
      if (game.Current()->GetState() == state->second) return true;
      game.Frame();
    }
    // A last check after the limit catches a state that the final frame brought in.
    if (game.Current()->GetState() == state->second) return true;
    failure = "the level is not " + step.words[0] + " after " + step.words[1] + " frames (state " +
              std::to_string(game.Current()->GetState()) + ")";
    return false;
  }
  float x = 0.0f;
  float y = 0.0f;
  if (!TargetPoint(step, x, y, failure)) return false;
  int pixelX = 0;
  int pixelY = 0;
  if (!BringIntoView(x, y, pixelX, pixelY)) {
    failure = "the camera does not come to the target";
    return false;
  }
  Click(pixelX, pixelY, step.verb == "rclick");
  return true;
}

// Each turn either returns, zooms, or holds the arrows toward the target. A target that is still
// off centre after the zooms but no longer moving is clicked where it stands.
bool SolutionPlayer::BringIntoView(float x, float y, int& pixelX, int& pixelY) {
  L_Math::Vector2D previous;
  int zooms = 0;
  for (int turn = 0; turn < PAN_TURNS; ++turn) {
    L_Math::Vector2D screen;
    if (!ScreenPoint(x, y, screen)) return false;
    const bool centred = std::abs(screen.x) <= CLICK_AREA_HALF_WIDTH && screen.y >= CLICK_AREA_BOTTOM &&
                         screen.y <= CLICK_AREA_TOP;
    // Near the level's edges the camera stops before the target is centred: it is as close as
    // it gets.
    const bool stopped = turn > 0 && std::abs(screen.x - previous.x) < 1e-4f && std::abs(screen.y - previous.y) < 1e-4f;
    // Closer in, the camera has room to bring a target near the edges away from the bars.
    if (stopped && !centred && zooms < MAX_ZOOM_STEPS) {
      // The continue's increment makes turn 1, so the new zoom gets 199 more turns. Because
      // previous is zeroed, the first look after zooming counts as stopped only at the very
      // centre, where the target is already centred.
      ++zooms;
      Key("PageUp");
      turn = 0;
      previous = {};
      continue;
    }
    // A stopped target may lie outside the window; WorldToPixel then returns false and the step
    // fails.
    if (centred || stopped) return WorldToPixel(x, y, pixelX, pixelY);
    previous = screen;
    // The arrow keys move the camera towards the target while they are held.
    std::vector<std::string> arrows;
    // A target off in both x and y gets two arrows held together, so the camera moves diagonally.
    if (screen.x > CLICK_AREA_HALF_WIDTH) arrows.push_back("Right");
    if (screen.x < -CLICK_AREA_HALF_WIDTH) arrows.push_back("Left");
    if (screen.y > CLICK_AREA_TOP) arrows.push_back("Up");
    if (screen.y < CLICK_AREA_BOTTOM) arrows.push_back("Down");
    for (const std::string& arrow : arrows) PushKey(arrow, true);
    Frames(PAN_FRAMES);
    for (const std::string& arrow : arrows) PushKey(arrow, false);
    // The key-up events need frames of their own before the next turn measures the screen point
    // again.
    Frames(FRAMES_TO_TAKE_EVENTS);
  }
  return false;
}

bool SolutionPlayer::TargetPoint(const SolutionStep& step, float& x, float& y, std::string& failure) {
  GameManagers::Level& level = *game.Current();
  // An object must be found by name, be live, and have a Transform; its position is then the
  // target.
  if (step.words[0] == "object") {
    auto* object = ComponentSystemManager::Instance().GetLiveObject(level.FindObjectByName(step.words[1]));
    auto* transform = object == nullptr ? nullptr : object->GetComponent<ComponentManagers::Transform_C>();
    if (transform == nullptr) {
      failure = "no live object " + step.words[1] + " with a place";
      return false;
    }
    x = transform->_position.x;
    y = transform->_position.y;
    return true;
  }
  if (step.words[0] != "tile") {
    failure = "a click is on a tile or an object";
    return false;
  }
  ComponentManagers::Tilemap_C* map = level.GetTilemap();
  if (map == nullptr) {
    failure = "the level has no map";
    return false;
  }
  // Column and row are read with std::stoi only at this point.
  const L_Math::Vector2D centre = map->TileToWorld(std::stoi(step.words[1]), std::stoi(step.words[2]));
  x = centre.x;
  y = centre.y;
  return true;
}

bool SolutionPlayer::ScreenPoint(float x, float y, L_Math::Vector2D& screen) {
  // Returns false when the level's camera object is not live or has no Camera_C.
  auto* camera = ComponentSystemManager::Instance().GetLiveObject(game.Current()->GetCameraObject());
  auto* view = camera == nullptr ? nullptr : camera->GetComponent<ComponentManagers::Camera_C>();
  if (view == nullptr) return false;
  screen = view->WorldToScreen(x, y);
  return true;
}

bool SolutionPlayer::WorldToPixel(float x, float y, int& pixelX, int& pixelY) {
  L_Math::Vector2D screen;
  if (!ScreenPoint(x, y, screen)) return false;
  const EngineManagers::SystemManager& system = EngineManagers::SystemManager::Instance();
  // Screen units run from -1 to 1 with y upward; pixels count from the top left. In a 1280×720
  // window, screen (0,0) maps to pixel (640,360). Screen (1,1) maps to (1280,0), which fails the
  // width test below.
  pixelX = static_cast<int>(std::lround((screen.x + 1.0f) * 0.5f * static_cast<float>(system.width)));
  pixelY = static_cast<int>(std::lround((1.0f - screen.y) * 0.5f * static_cast<float>(system.height)));
  return pixelX >= 0 && pixelY >= 0 && pixelX < system.width && pixelY < system.height;
}

void SolutionPlayer::Click(int pixelX, int pixelY, bool right) {
  ClickWith(pixelX, pixelY, right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
}

void SolutionPlayer::ClickWith(int pixelX, int pixelY, int sdlButton) {
  // The motion comes first so the press lands where the pointer is. The frames after the click
  // keep the next press from pairing with this one.
  const auto button = static_cast<Uint8>(sdlButton);
  WindowInput::Push({WindowInput::Motion(pixelX, pixelY), WindowInput::ButtonEvent(pixelX, pixelY, true, button),
                     WindowInput::ButtonEvent(pixelX, pixelY, false, button)});
  Frames(FRAMES_AFTER_CLICK);
}

void SolutionPlayer::MovePointer(int pixelX, int pixelY) {
  WindowInput::Push({WindowInput::Motion(pixelX, pixelY)});
  Frames(FRAMES_TO_TAKE_EVENTS);
}

void SolutionPlayer::Wheel(int notches) {
  WindowInput::Push({WindowInput::WheelEvent(notches)});
  Frames(FRAMES_TO_TAKE_EVENTS);
}

void SolutionPlayer::PushKey(const std::string& name, bool down) {
  // Only pushes the event. Callers run the frames that let the main loop take it.
  WindowInput::Push({WindowInput::KeyEvent(SDL_GetScancodeFromName(name.c_str()), down)});
}

void SolutionPlayer::Key(const std::string& name) {
  PushKey(name, true);
  PushKey(name, false);
  Frames(FRAMES_TO_TAKE_EVENTS);
}

std::string SolutionPlayer::Describe() {
  GameManagers::Level& level = *game.Current();
  std::string text = "level state " + std::to_string(level.GetState());
  // Whole frames of play on the fixed clock, the time a player's result counts.
  text += ", played " + std::to_string(static_cast<int>(std::lround(level.GetPlayTime() * 60.0f))) + " frames";
  if (auto* selected = ComponentSystemManager::Instance().GetLiveObject(level.selectedCharacter)) {
    text += ", " + selected->name + " selected";
  }
  // A character that is missing or no longer live is left out of the text.
  for (const char* name : {"Firey", "Sparky", "Windy"}) {
    auto* object = ComponentSystemManager::Instance().GetLiveObject(level.FindObjectByName(name));
    if (object == nullptr) continue;
    const auto* occupant = object->GetComponent<ComponentManagers::TileOccupant_C>();
    const auto* unit = object->GetComponent<ComponentManagers::Unit_C>();
    text += std::string("; ") + name;
    if (occupant != nullptr) text += " at " + std::to_string(occupant->_curr.x) + "," + std::to_string(occupant->_curr.y);
    if (unit != nullptr) {
      text += " health " + std::to_string(unit->_health) + " doing " + unit->GetActionState().GetName();
    }
  }
  return text;
}

// A count of zero or less runs no frames.
void SolutionPlayer::Frames(int count) {
  for (int frame = 0; frame < count; ++frame) game.Frame();
}

}  // namespace engine_test
