/*
 * Tests GlWindow on a real SDL video subsystem: Create must give a current 3.2 core context of the
 * asked size, Destroy must close and be repeatable, vertical sync requests must stay silent and be
 * honest about refusals, FramePeriod must follow vertical sync and pacing, and the context must
 * carry the debug flag only in debug builds.
 */
#include "platform/gl_window.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Video stays up for the whole program so that the GL driver is not unloaded before the leak
// check.
class GlWindowTest : public ::testing::Test {
 protected:
  // No TearDownTestSuite pairs with this call.
  static void SetUpTestSuite() { SDL_InitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(GlWindowTest, CreatesACurrentCoreContextOfTheAskedSize) {
  Platform::GlWindow window;
  ASSERT_TRUE(window.Create("gl window test", 320, 240)) << window.LastError();
  EXPECT_TRUE(window.IsOpen());
  int w = 0;
  int h = 0;
  window.ClientSize(w, h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  EXPECT_EQ(SDL_GL_GetCurrentWindow(), window.Handle());
  int major = 0;
  int minor = 0;
  int profile = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  // The major and minor versions are folded into one number, so 3.2 gives 32 and any other version
  // fails.
  EXPECT_EQ(major * 10 + minor, 32);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
  // The driver gives at least what was asked for.
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  // GL_VERSION begins with "major.minor", so a byte comparison with "3.2" passes for versions such
  // as 3.3 or 4.6.
  EXPECT_GE(std::strcmp(version, "3.2"), 0) << version;
  window.SwapBuffers();
}

TEST_F(GlWindowTest, DestroyClosesAndCanBeRepeated) {
  Platform::GlWindow window;
  ASSERT_TRUE(window.Create("gl window test", 64, 64, true)) << window.LastError();
  window.Destroy();
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(window.Handle(), nullptr);
  // Once destroyed there is no context to make current. A second Destroy must be harmless, and
  // ClientSize must overwrite the -1 values with zeros.
  EXPECT_FALSE(window.MakeCurrent());
  window.Destroy();
  int w = -1;
  int h = -1;
  window.ClientSize(w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(GlWindowTest, VerticalSyncIsAskedForSilentlyAndCanBeTurnedOff) {
  Platform::GlWindow window;
  ASSERT_TRUE(window.Create("gl window test", 64, 64, true)) << window.LastError();
  // Drivers without a display to wait for (a virtual X server) refuse; both answers must hold.
  const int afterCreate = SDL_GL_GetSwapInterval();
  // Both streams are captured so that the checks below can show SetVerticalSync prints nothing,
  // whether the driver accepts or refuses.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const bool paced = window.SetVerticalSync(true);
  const int afterOn = SDL_GL_GetSwapInterval();
  const bool unpaced = window.SetVerticalSync(false);
  const int afterOff = SDL_GL_GetSwapInterval();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  if (paced) {
    // In SDL a swap interval of -1 is adaptive sync and 1 is ordinary sync, so either one counts
    // as paced.
    EXPECT_TRUE(afterOn == -1 || afterOn == 1) << afterOn;
    EXPECT_EQ(afterCreate, afterOn) << "Create asks for the same pacing";
  } else {
    EXPECT_EQ(afterOn, afterCreate) << "a refusal changes nothing";
  }
  if (unpaced) {
    EXPECT_EQ(afterOff, 0);
  } else {
    EXPECT_EQ(afterOff, afterOn);
  }
  window.Destroy();
  EXPECT_FALSE(window.SetVerticalSync(true)) << "no context, nothing to pace";
}

TEST_F(GlWindowTest, TheGamePacesItsFramesOnlyWhereVerticalSyncIsNotInEffect) {
  Platform::GlWindow window;
  EXPECT_EQ(window.FramePeriod(), 0.0) << "no window, nothing to pace";
  ASSERT_TRUE(window.Create("gl window test", 64, 64, true)) << window.LastError();
  // A nonzero interval means Create's sync request took effect, so swapped frames need no pacing,
  // while FramePeriod(false) still gives one refresh.
  if (SDL_GL_GetSwapInterval() != 0) {
    EXPECT_EQ(window.FramePeriod(), 0.0) << "the display paces the swaps";
    EXPECT_GT(window.FramePeriod(false), 1.0 / 500.0) << "a frame not swapped waits a refresh all the same";
  } else {
    // One refresh of the display: between 1/500 s and 1/24 s (1/60 s when it does not say).
    EXPECT_GT(window.FramePeriod(), 1.0 / 500.0);
    EXPECT_LT(window.FramePeriod(), 1.0 / 24.0);
  }
  EXPECT_GT(window.FramePeriod(false), 1.0 / 500.0) << "a frame not swapped is paced too";
  // Turning sync off zeroes both periods. SetFramePacing(false) zeroes them too, even with sync
  // asked for again.
  window.SetVerticalSync(false);
  EXPECT_EQ(window.FramePeriod(), 0.0) << "turned off with vertical sync, as benchmarks run";
  EXPECT_EQ(window.FramePeriod(false), 0.0);
  window.SetVerticalSync(true);
  window.SetFramePacing(false);
  EXPECT_EQ(window.FramePeriod(), 0.0);
  EXPECT_EQ(window.FramePeriod(false), 0.0);
}

TEST_F(GlWindowTest, TheContextIsADebugContextInDebugBuildsOnly) {
  Platform::GlWindow window;
  ASSERT_TRUE(window.Create("gl window test", 64, 64, true)) << window.LastError();
  GLint flags = 0;
  // GL_CONTEXT_FLAGS is a bit mask; only its debug bit is checked here.
  glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
#ifdef NDEBUG
  EXPECT_EQ(flags & GL_CONTEXT_FLAG_DEBUG_BIT, 0);
#else
  EXPECT_NE(flags & GL_CONTEXT_FLAG_DEBUG_BIT, 0);
#endif
}

}  // namespace
