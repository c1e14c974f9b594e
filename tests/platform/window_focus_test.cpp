/*
 * Tests that IsForegroundWindow is false for a null handle and for a hidden window, and that
 * SetForegroundAnswer fixes its result.
 */
#include "platform/window_focus.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/gl_window.h"

namespace {

using Platform::ForegroundAnswer;
using Platform::IsForegroundWindow;
using Platform::SetForegroundAnswer;

class WindowFocusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SDL_InitSubSystem(SDL_INIT_VIDEO); }
  // Restores the Desktop answer after each test, so an answer fixed by one test does not carry
  // into the next.
  void TearDown() override { SetForegroundAnswer(ForegroundAnswer::Desktop); }
};

TEST_F(WindowFocusTest, NoWindowAndAHiddenWindowAreNotInFront) {
  EXPECT_FALSE(IsForegroundWindow(nullptr));
  Platform::GlWindow window;
  ASSERT_TRUE(window.Create("focus test", 64, 64, true)) << window.LastError();
  EXPECT_FALSE(IsForegroundWindow(window.Handle()));
}

TEST_F(WindowFocusTest, ATestFixesTheAnswerUntilItHandsItBack) {
  struct Case {
    ForegroundAnswer answer;
    bool expected;
  };
  // Only Front gives true; Behind and Desktop both give false for a null handle.
  const Case cases[] = {{ForegroundAnswer::Front, true}, {ForegroundAnswer::Behind, false},
                        {ForegroundAnswer::Desktop, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    SetForegroundAnswer(c.answer);
    EXPECT_EQ(IsForegroundWindow(nullptr), c.expected);
  }
}

}  // namespace
