/*
 * Tests the graphics device of the render fixture: start-up, clearing, quads and debug lines
 * checked pixel by pixel on the read-back frame, alpha blending, program switching, viewport
 * fitting on window size messages, and shaders that are missing or fail to compile. Each test
 * starts the device, draws, then reads the frame with Frame and checks chosen pixels with
 * ExpectPixel. Size messages go through the event manager, whose size channel the device joins at
 * start-up and leaves at shutdown; the fitted viewport keeps the design aspect and is centred in
 * the window.
 */
#include <SDL.h>

#include "core/event_manager.h"
#include "platform/messages.h"

#include "render/basic_render_program.h"
#include "render/debug_render_program.h"
#include "render/uniform_info.h"
#include "tests/render/render_fixture.h"

namespace RenderTest {
namespace {

using EngineManagers::PROGRAM_BASIC;
using EngineManagers::PROGRAM_COUNT;
using EngineManagers::PROGRAM_DEBUG;


// A window message as the window procedure hands it on: two 16-bit numbers in lParam.
void SendWindowMessage(std::uint32_t message, int low, int high) {
  WindowEvent e;
  // Low goes into the low 16 bits and high into the high 16; (1000, 600) gives (600 << 16) | 1000
  // = 39322600. Masking low keeps a negative value from spilling into the high half.
  e.lParam = static_cast<std::int32_t>((static_cast<std::uint32_t>(high) << 16) | (static_cast<std::uint32_t>(low) & 0xffff));
  EngineManagers::EventManager::Instance().OnWindowMessage(message, e);
}

int CountOccurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // Searching again from at + 1 also counts overlapping matches.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

using GraphicsWrapper = RenderFixture;

TEST_F(GraphicsWrapper, StartUpBuildsEveryProgramWithoutErrors) {
  ASSERT_EQ(StartDevice(), 0);
  EXPECT_EQ(startUpOutput.find("ERROR"), std::string::npos) << startUpOutput;
  EXPECT_EQ(startUpOutput.find("GL error"), std::string::npos) << startUpOutput;
  // Each program prints one info log per shader and one after linking.
  EXPECT_EQ(CountOccurrences(startUpOutput, "Info Log: "), 3 * PROGRAM_COUNT);
  for (int i = 0; i < PROGRAM_COUNT; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(device.GetProgram(i), nullptr);
    EXPECT_TRUE(device.GetProgram(i)->Linked());
  }
  EXPECT_EQ(device.DesignWidth(), WIDTH);
  EXPECT_EQ(device.DesignHeight(), HEIGHT);
  EXPECT_EQ(device.ViewportWidth(), WIDTH);
  EXPECT_EQ(device.ViewportHeight(), HEIGHT);
  EXPECT_EQ(device.ViewportOffsetX(), 0);
  EXPECT_EQ(device.ViewportOffsetY(), 0);
  EXPECT_EQ(device.CurrentProgram(), 0);
}

// A window that was never created has no context: StartUp returns -1, makes no programs or white
// texture, and adds no slot to the size channel.
TEST_F(GraphicsWrapper, StartUpWithoutAContextFailsAndMakesNothing) {
  const auto& sizeChannel = EngineManagers::EventManager::Instance().channels[EngineManagers::CHANNEL_SIZE];
  const std::uint32_t slotsBefore = sizeChannel.SlotCount();
  Platform::GlWindow closed;
  EXPECT_EQ(device.StartUp(closed, 0, 0, WIDTH, HEIGHT), -1);
  for (int i = 0; i < PROGRAM_COUNT; ++i) EXPECT_EQ(device.GetProgram(i), nullptr);
  EXPECT_EQ(device.WhiteTexture(), 0u);
  EXPECT_EQ(sizeChannel.SlotCount(), slotsBefore);
  // The test's window is made current again so later tests draw into it.
  ASSERT_TRUE(window->MakeCurrent());
}

TEST_F(GraphicsWrapper, BeginFrameClearsToTheStartUpColour) {
  ASSERT_EQ(StartDevice(), 0);
  device.BeginFrame();
  const L_Shader::FramePixels frame = Frame();
  for (auto [x, y] : {std::pair{0, 0}, {WIDTH - 1, HEIGHT - 1}, {400, 300}}) ExpectPixel(frame, x, y, CLEAR);
}

TEST_F(GraphicsWrapper, UntexturedQuadCoversExactlyThePredictedPixels) {
  // Each pass starts the device afresh and shuts it down; started is cleared to match the
  // shut-down device.
  for (bool fallback : {false, true}) {
    SCOPED_TRACE(fallback ? "uniforms through the current program" : "uniforms to the program object");
    L_Shader::ForceUniformFallback(fallback);
    ASSERT_EQ(StartDevice(), 0);
    device.SetProgram(PROGRAM_BASIC);
    device.BeginFrame();
    // Half the viewport's size around its centre: x 300..499, rows 225..374.
    DrawPlainQuad(Placement(0, 0, 0.5f, 0.5f), RED);
    const L_Shader::FramePixels frame = Frame();
    ExpectPixel(frame, 300, 225, RED);
    ExpectPixel(frame, 499, 374, RED);
    ExpectPixel(frame, 400, 300, RED);
    ExpectPixel(frame, 299, 300, CLEAR);
    ExpectPixel(frame, 500, 300, CLEAR);
    ExpectPixel(frame, 400, 224, CLEAR);
    ExpectPixel(frame, 400, 375, CLEAR);
    device.ShutDown();
    started = false;
  }
}

TEST_F(GraphicsWrapper, AlphaBlendsOverTheFrame) {
  ASSERT_EQ(StartDevice(), 0);
  device.SetProgram(PROGRAM_BASIC);
  device.BeginFrame();
  DrawPlainQuad(Placement(0, 0, 2, 2), {255, 255, 255, 128});
  // 128/255 of white over 51 grey.
  const int expected = static_cast<int>(255 * (128 / 255.0) + 51 * (1 - 128 / 255.0) + 0.5);
  ExpectPixel(Frame(), 400, 300, {expected, expected, expected, 255}, 2);
}

// Before any frame, SetProgram records the index but puts no program in use, and repeating it
// changes nothing.
TEST_F(GraphicsWrapper, SetProgramBeforeTheFirstFrameOnlyChangesTheIndex) {
  ASSERT_EQ(StartDevice(), 0);
  device.SetProgram(PROGRAM_DEBUG);
  EXPECT_EQ(device.CurrentProgram(), PROGRAM_DEBUG);
  EXPECT_FALSE(device.GetProgram(PROGRAM_DEBUG)->InUse());
  EXPECT_FALSE(device.GetProgram(0)->InUse());
  device.SetProgram(PROGRAM_DEBUG);
  EXPECT_EQ(device.CurrentProgram(), PROGRAM_DEBUG);
}

TEST_F(GraphicsWrapper, SizeMessageRefitsAndCentresAndMoveKeepsIt) {
  ASSERT_EQ(StartDevice(), 0);
  // 1000 x 600 is fitted at scale 1 to 800 x 600, centred with (1000 - 800) / 2 = 100 at each
  // side; a move leaves it.
  SendWindowMessage(WM_SIZE, 1000, 600);
  EXPECT_EQ(device.ViewportWidth(), 800);
  EXPECT_EQ(device.ViewportHeight(), 600);
  EXPECT_EQ(device.ViewportOffsetX(), 100);
  EXPECT_EQ(device.ViewportOffsetY(), 0);
  SendWindowMessage(WM_MOVE, 30, 40);
  EXPECT_EQ(device.ViewportWidth(), 800);
  EXPECT_EQ(device.ViewportHeight(), 600);
  EXPECT_EQ(device.ViewportOffsetX(), 100);
  EXPECT_EQ(device.ViewportOffsetY(), 0);
  // 800 x 900 also fits 800 x 600, now centred vertically with (900 - 600) / 2 = 150.
  SendWindowMessage(WM_SIZE, 800, 900);
  EXPECT_EQ(device.ViewportWidth(), 800);
  EXPECT_EQ(device.ViewportHeight(), 600);
  EXPECT_EQ(device.ViewportOffsetX(), 0);
  EXPECT_EQ(device.ViewportOffsetY(), 150);
  // Mouse positions are scaled over the fitted viewport.
  EXPECT_EQ(EngineManagers::EventManager::Instance().ViewportWidth(), 800);
  EXPECT_EQ(EngineManagers::EventManager::Instance().ViewportHeight(), 600);
}

TEST_F(GraphicsWrapper, ShutDownLeavesTheWindowChannels) {
  ASSERT_EQ(StartDevice(), 0);
  device.ShutDown();
  started = false;
  // Had the device still been on the size channel, this message would set the offset to 100.
  SendWindowMessage(WM_SIZE, 1000, 600);
  EXPECT_EQ(device.ViewportOffsetX(), 0);
}

TEST_F(GraphicsWrapper, ResizedWindowKeepsTheDesignAspectCentred) {
  ASSERT_EQ(StartDevice(), 0);
  window->Resize(1000, 600);
  int w = 0;
  int h = 0;
  // Resizing is not immediate, so events are pumped for about a second until the client size
  // reports 1000 x 600.
  for (int tries = 0; tries < 100 && (w != 1000 || h != 600); ++tries) {
    SDL_PumpEvents();
    SDL_Delay(10);
    window->ClientSize(w, h);
  }
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(h, 600);
  SendWindowMessage(WM_SIZE, w, h);
  device.SetProgram(PROGRAM_BASIC);
  // The driver picks up the new buffer size at a frame boundary.
  device.BeginFrame();
  device.SwapBuffers();
  device.BeginFrame();
  // A full-viewport quad covers columns 100 to 899 and every row; columns 99 and 900 stay clear.
  DrawPlainQuad(Placement(0, 0, 2, 2), RED);
  const L_Shader::FramePixels frame = Frame(w, h);
  ExpectPixel(frame, 99, 300, CLEAR);
  ExpectPixel(frame, 100, 300, RED);
  ExpectPixel(frame, 899, 0, RED);
  ExpectPixel(frame, 899, 599, RED);
  ExpectPixel(frame, 900, 300, CLEAR);
}

TEST_F(GraphicsWrapper, DebugLinesDrawEveryPairOfVertices) {
  ASSERT_EQ(StartDevice(), 0);
  device.SetProgram(PROGRAM_DEBUG);
  device.BeginFrame();
  // Through the centres of row 150 and of column 600.
  const float row = 1.0f - 150.5f / 300.0f;
  const float column = 600.5f / 400.0f - 1.0f;
  // Each vertex is x, y and then red, green, blue, alpha: a green horizontal pair then a blue
  // vertical pair.
  const float vertices[] = {
      -1, row, 0, 1, 0, 1, 1, row, 0, 1, 0, 1,
      column, -1, 0, 0, 1, 1, column, 1, 0, 0, 1, 1,
  };
  auto* debug = device.GetProgram<L_Shader::DebugRenderProgram>(PROGRAM_DEBUG);
  debug->UploadVertices(vertices, 4);
  device.Draw();
  const L_Shader::FramePixels frame = Frame();
  ExpectPixel(frame, 100, 150, {0, 255, 0, 255});
  ExpectPixel(frame, 100, 151, CLEAR);
  ExpectPixel(frame, 600, 400, {0, 0, 255, 255});
  ExpectPixel(frame, 601, 400, CLEAR);
  EXPECT_EQ(debug->VertexCount(), 4);
}

TEST_F(GraphicsWrapper, MissingShaderFilePrintsTheCompileErrorAndStartUpGoesOn) {
  // Without its vertex shader the basic program fails to compile with an empty source and then
  // fails to link; the debug program is unaffected.
  std::filesystem::remove(root / "Shaders" / "BasicVertexShader");
  ASSERT_EQ(StartDevice(), 0);
  EXPECT_NE(startUpOutput.find("ERROR IN COMPILING SHADER: \n"), std::string::npos) << startUpOutput;
  EXPECT_NE(startUpOutput.find("ERROR IN LINKING PROGRAM"), std::string::npos);
  EXPECT_EQ(startUpOutput.find("GL error"), std::string::npos) << startUpOutput;
  EXPECT_FALSE(device.GetProgram(PROGRAM_BASIC)->Linked());
  EXPECT_TRUE(device.GetProgram(PROGRAM_DEBUG)->Linked());
  device.SetProgram(PROGRAM_BASIC);
  device.BeginFrame();
  DrawPlainQuad(Placement(0, 0, 2, 2), RED);
  // Drawing with the unlinked program leaves the frame at the clear colour rather than failing.
  ExpectPixel(Frame(), 400, 300, CLEAR);
}

TEST_F(GraphicsWrapper, BrokenShaderPrintsItsSourceAndTheOthersStillDraw) {
  const std::string broken = "#version 150 core\nthis is not glsl\n";
  // The bad source is printed after the compile error, and only the debug program fails.
  WriteFile("Shaders/DebugFragmentShader", broken);
  ASSERT_EQ(StartDevice(), 0);
  EXPECT_NE(startUpOutput.find("ERROR IN COMPILING SHADER: " + broken), std::string::npos) << startUpOutput;
  EXPECT_FALSE(device.GetProgram(PROGRAM_DEBUG)->Linked());
  device.SetProgram(PROGRAM_BASIC);
  device.BeginFrame();
  DrawPlainQuad(Placement(0, 0, 2, 2), RED);
  ExpectPixel(Frame(), 400, 300, RED);
}

}  // namespace
}  // namespace RenderTest
