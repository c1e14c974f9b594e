/*
 * Runs GameLoop with recording stage callbacks and a recording component manager, all of which
 * append to the shared Journal, and compares the journal with expected sequences of entry, frame
 * and end lines. Update counts frames and calls onFrame, which each test uses to change the next
 * state, press keys or push SDL events at a chosen frame. SetUp resets the state machine, the
 * callbacks, the keys and the journal, so it must run before every loop. RunLoop then expects the
 * loop to have ended in GAME_STATE_QUIT.
 */
#include "engine/game_loop.h"

#include "components/component_system_manager.h"
#include "core/event_manager.h"
#include "core/game_state.h"
#include "core/input_manager.h"
#include "core/system_manager.h"
#include "engine_test_support.h"
#include "platform/virtual_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game_loop_test {

using namespace EngineManagers;
using Lines = std::vector<std::string>;

// Frames of the running state, counted by the update callback.
int frames = 0;
// Called by the update callback with the frame number.
std::function<void(int)> onFrame;
// The current state as each update saw it.
std::vector<int> statesSeen;

void Load() { Journal().push_back("load"); }
// Init resets the frame count, so every entry or restart numbers its frames from 1 again.
void Init() {
  frames = 0;
  Journal().push_back("init");
}
// The state is recorded before the count goes up, so the first frame reaches onFrame as 1 and
// statesSeen holds one entry per frame.
void Update() {
  Journal().push_back("update");
  statesSeen.push_back(GameStateMachine::Instance().current);
  ++frames;
  if (onFrame) onFrame(frames);
}
void Draw() { Journal().push_back("draw"); }
void Free() { Journal().push_back("free"); }
void Unload() { Journal().push_back("unload"); }

// Records the component system's passes.
struct PassRecorder : ComponentManager_Interface {
  PassRecorder() : ComponentManager_Interface("PassRecorder_C") {}
  ComponentHandle CloneComponent(GameObject*, ComponentHandle) override { return {}; }
  IComponent* GetComponent(ComponentHandle) override { return nullptr; }
  ComponentHandle CreateComponent(GameObject*, const Json::Value&) override { return {}; }
  ComponentHandle CreateComponent(GameObject*) override { return {}; }
  void DestroyComponent(IComponent*) override {}
  std::vector<ObjectHandle> GetOwners() override { return {}; }
  void Load() override { Journal().push_back("managers load"); }
  void Init() override { Journal().push_back("managers init"); }
  void Update() override { Journal().push_back("managers update"); }
  void Free() override { Journal().push_back("managers free"); }
  void Unload() override { Journal().push_back("managers unload"); }
  const L_Factory::Factory_Base* WrapperPool() const override { return nullptr; }
};

// One frame as the journal shows it.
Lines Frames(int count) {
  Lines lines;
  for (int i = 0; i < count; ++i) lines.insert(lines.end(), {"managers update", "update", "draw"});
  return lines;
}

Lines Join(std::initializer_list<Lines> parts) {
  Lines lines;
  for (const Lines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// The journal without its frames, for tests where the number of frames depends on the queue.
Lines WithoutFrames() {
  Lines lines;
  for (const std::string& line : Journal()) {
    if (line != "managers update" && line != "update" && line != "draw") lines.push_back(line);
  }
  return lines;
}

// In the entry the managers load before the game but init after it; the full end runs the game's
// free and unload before the managers' own.
const Lines FULL_ENTRY = {"managers load", "load", "init", "managers init"};
const Lines RESTART_ENTRY = {"init", "managers init"};
const Lines FULL_END = {"free", "managers free", "unload", "managers unload"};
const Lines RESTART_END = {"free", "managers free"};

class GameLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.ok) << SDL_GetError();
    // The component system is a singleton that outlives each test, so the recorder is registered
    // only once per process, while StartUp still runs on every SetUp.
    static bool recorderRegistered = false;
    if (!recorderRegistered) {
      ComponentSystemManager::Instance().RegisterManager(0x5EC0DE, "PassRecorder_C", new PassRecorder);
      recorderRegistered = true;
    }
    ComponentSystemManager::Instance().StartUp();
    GameStateMachine& states = GameStateMachine::Instance();
    // Setting previous as well lets the first test check that the quit left GAME_STATE_GAME
    // recorded as the previous state.
    states.current = states.next = states.previous = GAME_STATE_GAME;
    states.gameCallbacks = StageCallbacks{Load, Init, Update, Draw, Free, Unload};
    // The active callbacks are cleared because the loop installs them from gameCallbacks when it
    // enters GAME_STATE_GAME.
    states.callbacks = StageCallbacks{};
    InputManager::Instance().ResetKeys();
    Journal().clear();
    statesSeen.clear();
    onFrame = nullptr;
  }

  void RunLoop() {
    Message message;
    GameLoop(message);
    EXPECT_EQ(GameStateMachine::Instance().current, GAME_STATE_QUIT);
  }

  TestWindow window;
};

TEST_F(GameLoopTest, FirstStartRunsTheFullEntryFramesAndTheFullEnd) {
  onFrame = [](int frame) {
    if (frame == 3) GameStateMachine::Instance().next = GAME_STATE_QUIT;
  };
  RunLoop();
  EXPECT_EQ(Journal(), Join({FULL_ENTRY, Frames(3), FULL_END}));
  EXPECT_EQ(GameStateMachine::Instance().previous, GAME_STATE_GAME);
}

TEST_F(GameLoopTest, RestartRunsFreeAndInitAgainWithoutLoadOrUnload) {
  int run = 0;
  // Init resets frames, so frame 1 marks each run's start. At frame 2 the first run asks for a
  // restart and the second asks to quit, giving four updates that all saw GAME_STATE_GAME.
  onFrame = [&run](int frame) {
    if (frame == 1) ++run;
    if (frame == 2) GameStateMachine::Instance().next = run == 1 ? GAME_STATE_RESTART : GAME_STATE_QUIT;
  };
  RunLoop();
  EXPECT_EQ(Journal(), Join({FULL_ENTRY, Frames(2), RESTART_END, RESTART_ENTRY, Frames(2), FULL_END}));
  EXPECT_EQ(statesSeen, std::vector<int>(4, GAME_STATE_GAME));
}

TEST_F(GameLoopTest, OnlyEscapeAndDeleteTogetherQuitAtTheEndOfThatFrame) {
  struct Case {
    const char* name;
    bool escape;
    bool del;
    int framesRun;
  };
  // With both keys pressed during frame 2 the loop quits once that frame ends, giving 2 frames;
  // either key alone leaves the quit to frame 5, giving 5.
  const Case cases[] = {
      {"Escape alone", true, false, 5},
      {"Delete alone", false, true, 5},
      {"both", true, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Calling SetUp again clears the journal, the keys and the state left by the previous case.
    SetUp();
    onFrame = [&c](int frame) {
      if (frame == 2) {
        if (c.escape) InputManager::Instance().Key(VK_ESCAPE).state = KEY_PRESSED;
        if (c.del) InputManager::Instance().Key(VK_DELETE).state = KEY_PRESSED;
      }
      if (frame == 5) GameStateMachine::Instance().next = GAME_STATE_QUIT;
    };
    RunLoop();
    // The quitting frame still draws.
    EXPECT_EQ(Journal(), Join({FULL_ENTRY, Frames(c.framesRun), FULL_END}));
  }
}

TEST_F(GameLoopTest, ClosingTheWindowEndsTheGameAfterTheFullEnd) {
  EventManager& events = EventManager::Instance();
  events.channels[CHANNEL_CLOSE].Connect(0.0f, nullptr, [](void*, WindowEvent) { Journal().push_back("close"); });
  events.channels[CHANNEL_DESTROY].Connect(0.0f, nullptr, [](void*, WindowEvent) { Journal().push_back("destroy"); });
  // The close event is pushed during frame 1, so the number of frames before it is read depends on
  // the event queue, and the check uses the journal without its frames.
  onFrame = [](int frame) {
    if (frame != 1) return;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(SystemManager::Instance().window.Handle());
    SDL_PushEvent(&close);
  };
  RunLoop();
  EXPECT_EQ(WithoutFrames(), Join({FULL_ENTRY, {"close", "destroy"}, FULL_END}));
  EXPECT_FALSE(SystemManager::Instance().IsWindowEnabled());
}

TEST_F(GameLoopTest, AQuitMessageEndsTheStateWhichStartsAgainInFull) {
  int run = 0;
  // The first run pushes SDL_QUIT, which ends the state with the full end and enters it again with
  // the full entry rather than the restart lines; because Init resets frames, frame 1 comes round
  // again and the second run quits.
  onFrame = [&run](int frame) {
    if (frame != 1) return;
    ++run;
    if (run == 1) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    } else {
      GameStateMachine::Instance().next = GAME_STATE_QUIT;
    }
  };
  RunLoop();
  EXPECT_EQ(WithoutFrames(), Join({FULL_ENTRY, FULL_END, FULL_ENTRY, FULL_END}));
}

TEST(InstallStageCallbacks, OnlyStateZeroInstallsTheGameCallbacks) {
  GameStateMachine& states = GameStateMachine::Instance();
  states.gameCallbacks = StageCallbacks{Load, Init, Update, Draw, Free, Unload};
  // Of these states only GAME_STATE_GAME should receive the game's load and unload callbacks; for
  // the others the cleared callbacks must stay as they were.
  for (int state : {GAME_STATE_RESTART, GAME_STATE_QUIT, GAME_STATE_GAME}) {
    SCOPED_TRACE(state);
    states.callbacks = StageCallbacks{};
    states.current = state;
    InstallStageCallbacks();
    EXPECT_EQ(states.callbacks.load == Load, state == GAME_STATE_GAME);
    EXPECT_EQ(states.callbacks.unload == Unload, state == GAME_STATE_GAME);
  }
}

}  // namespace game_loop_test
