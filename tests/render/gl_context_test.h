#pragma once

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <SDL.h>

#include "platform/gl_window.h"

// A suite whose tests run with a hidden window's OpenGL 3.2 context current and GLEW loaded.
class GlContextTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Video stays up for the whole process, so the GL driver is not unloaded before the leak
    // check (see the render fixture).
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    window = new Platform::GlWindow();
    ASSERT_TRUE(window->Create("render tests", 64, 64, true)) << window->LastError();
    glewExperimental = GL_TRUE;
    ASSERT_EQ(glewInit(), GLEW_OK);
    // GLEW's start leaves an error queued on core contexts.
    glGetError();
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }

  static inline Platform::GlWindow* window = nullptr;
};
