/*
 * Sets up a real window once per test suite, and gives each test its own temporary resource folder
 * holding a copy of the game's shaders. A test writes its files into the folder, then calls
 * StartDevice, which lists the folder and starts the device on it. Helpers draw a plain quad and
 * compare read-back pixels. TearDown shuts the device and the resource manager down and restores
 * the state shared across tests.
 */
#include "tests/core/collected_lines.h"
#include "tests/render/render_fixture.h"

#include <lodepng.h>

#include <SDL.h>

#include <fstream>

#include "render/basic_render_program.h"
#include "core/paths.h"
#include "core/resource_manager.h"
#include "render/uniform_info.h"

namespace RenderTest {

Platform::GlWindow* RenderFixture::window = nullptr;

// Matrix values are given row by row, with scale on the diagonal and translation in the last
// column. For example, Placement(-0.5, 0, 0.5, 0.5) maps the point (1, 0) to (0, 0).
L_Math::Matrix4 Placement(float x, float y, float sx, float sy) {
  return {{sx, 0, 0, x, 0, sy, 0, y, 0, 0, 1, 0, 0, 0, 0, 1}};
}

void RenderFixture::SetUpTestSuite() {
  // Video stays up until the process ends, so the GL driver is never unloaded before the leak
  // check: its internal allocations would then have no library left to be attributed to.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The window and its GL context are shared by every test in the suite; only the device is
  // restarted per test.
  window = new Platform::GlWindow();
  ASSERT_TRUE(window->Create("render tests", WIDTH, HEIGHT)) << window->LastError();
}

void RenderFixture::TearDownTestSuite() {
  delete window;
  window = nullptr;
}

void RenderFixture::SetUp() {
  ASSERT_NE(window, nullptr);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and test name keep concurrent runs and successive tests out of each other's
  // folders, and remove_all clears anything left there.
  root = std::filesystem::temp_directory_path() /
         ("quorvane_render_" + std::to_string(::getpid()) + "_" + info->name());
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Textures");
  std::filesystem::copy(std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources/Shaders",
                        root / "Shaders");
}

// The device is shut down only if StartDevice succeeded. The uniform fallback flag and the window
// size are reset because they outlive a test on the shared window and singletons.
void RenderFixture::TearDown() {
  if (started) device.ShutDown();
  EngineManagers::ResourceManager::Instance().ShutDown();
  L_Shader::ForceUniformFallback(false);
  window->Resize(WIDTH, HEIGHT);
  std::filesystem::remove_all(root);
}

int RenderFixture::StartDevice() {
  // The tree is listed once, as at game start-up, after the test has written its files.
  auto& resources = EngineManagers::ResourceManager::Instance();
  // Shutting down first makes StartUp list the folder afresh, so it sees files the test wrote
  // after SetUp.
  resources.ShutDown();
  std::string relative = "/";
  // The resource root is given relative to the executable's folder, with a leading and a trailing
  // slash.
  relative += std::filesystem::relative(root, GetExeFolder()).string();
  relative += "/";
  resources.SetResourceRoot(relative);
  resources.StartUp();
  // Collection starts before the device starts, so everything the start-up prints ends up in
  // startUpOutput.
  CollectLines();
  const int result = device.StartUp(*window, 0, 0, WIDTH, HEIGHT);
  startUpOutput = CollectedLines();
  started = result == 0;
  if (started) {
    // The renderer's load step sends the defaults, in this order.
    for (int index : {EngineManagers::PROGRAM_BASIC, EngineManagers::PROGRAM_TILEMAP,
                      EngineManagers::PROGRAM_UI, EngineManagers::PROGRAM_DEBUG, EngineManagers::PROGRAM_TEXT}) {
      device.GetProgram(index)->SetDefaultUniforms();
    }
  }
  return result;
}

void RenderFixture::WritePng(const std::string& name, const std::vector<std::uint8_t>& rgba, unsigned w,
                             unsigned h) {
  ASSERT_EQ(lodepng::encode((root / "Textures" / (name + ".png")).string(), rgba, w, h), 0u);
}

void RenderFixture::WriteFile(const std::string& relativePath, const std::string& bytes) {
  std::ofstream out(root / relativePath, std::ios::binary);
  out << bytes;
}

void RenderFixture::DrawPlainQuad(const L_Math::Matrix4& m, Rgba c) {
  device.SetProgram(EngineManagers::PROGRAM_BASIC);
  device.currentTransform = m;
  device.SetUntextured();
  // Colour channels go from 0..255 to 0..1. Alpha is applied through SetAlpha, while the colour's
  // own fourth channel stays 1.
  device.currentColor = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
  device.SetAlpha(c.a / 255.0f);
  device.Draw();
}

Rgba RenderFixture::PixelAt(const L_Shader::FramePixels& f, int x, int y) {
  const std::uint8_t* p = f.At(x, y);
  return {p[0], p[1], p[2], p[3]};
}

void RenderFixture::ExpectPixel(const L_Shader::FramePixels& f, int x, int y, Rgba e, int tolerance) {
  const Rgba p = PixelAt(f, x, y);
  // Only red, green and blue are compared, each within the tolerance (1 by default); alpha is
  // printed but not checked.
  EXPECT_TRUE(std::abs(p.r - e.r) <= tolerance && std::abs(p.g - e.g) <= tolerance &&
              std::abs(p.b - e.b) <= tolerance)
      << "pixel (" << x << ", " << y << ") is (" << p.r << ", " << p.g << ", " << p.b << ", " << p.a
      << "), expected (" << e.r << ", " << e.g << ", " << e.b << ")";
}

}  // namespace RenderTest
