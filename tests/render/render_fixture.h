#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gl_window.h"
#include "render/frame_readback.h"
#include "render/graphics_wrapper.h"
#include "core/matrix.h"

namespace RenderTest {

constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

struct Rgba {
  int r, g, b, a;
};

// The device's clear colour, and the colours the tests draw with.
inline constexpr Rgba CLEAR = {51, 51, 51, 255};
inline constexpr Rgba RED = {255, 0, 0, 255};
inline constexpr Rgba GREEN = {0, 255, 0, 255};
inline constexpr Rgba BLUE = {0, 0, 255, 255};
inline constexpr Rgba WHITE = {255, 255, 255, 255};

// Translate(x, y) x Scale(sx, sy), row by row.
L_Math::Matrix4 Placement(float x, float y, float sx, float sy);

// A real window and device per test program; every test starts the device afresh on a resource
// folder of its own that holds the game's shaders.
class RenderFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Lists the resource folder and starts the device; the printed start-up text is kept in startUpOutput.
  int StartDevice();
  void WritePng(const std::string& name, const std::vector<std::uint8_t>& rgba, unsigned w, unsigned h);
  void WriteFile(const std::string& relativePath, const std::string& bytes);
  // Draws the unit quad with the Basic program under the given transform.
  void DrawPlainQuad(const L_Math::Matrix4& m, Rgba colour01x255);
  L_Shader::FramePixels Frame(int w = WIDTH, int h = HEIGHT) const { return L_Shader::ReadBackFrame(w, h); }
  static Rgba PixelAt(const L_Shader::FramePixels& f, int x, int y);
  void ExpectPixel(const L_Shader::FramePixels& f, int x, int y, Rgba expected, int tolerance = 1);

  EngineManagers::GraphicsWrapper_OpenGL& device = EngineManagers::GraphicsWrapper_OpenGL::Instance();
  std::filesystem::path root;
  std::string startUpOutput;
  bool started = false;
  static Platform::GlWindow* window;
};

}  // namespace RenderTest
