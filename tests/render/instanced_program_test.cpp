/*
 * Checks the instanced text and interface programs on a real device. Each test builds a tiny font
 * texture or a set of interface records and uploads them with a style and a transform. It then
 * checks the instance count the program reports, draws one frame, reads it back and tests single
 * pixels. Under an identity transform in the 800 × 600 view, n font pixels cover n / 2 screen
 * pixels both across and down. So a 40 × 60 glyph placed at the centre covers columns 400..419 and
 * rows 270..299.
 */
#include <string>

#include "render/text_render_program.h"
#include "render/ui_render_program.h"
#include "tests/render/render_fixture.h"

namespace RenderTest {
namespace {

using EngineManagers::PROGRAM_TEXT;
using EngineManagers::PROGRAM_UI;


// A hand-made font: "A" fully covered, "B" empty, each 40 x 60 pixels in an 80 x 60 image.
class InstancedProgram : public RenderFixture {
 protected:
  // Coverage is 255 in the left 40 columns and 0 in the right 40, so glyph A (atlas x 0) draws
  // fully and B (atlas x 40) draws nothing while still taking an instance and an advance. Each row
  // is 80 bytes, a multiple of the default 4-byte unpack alignment, so the upload needs no
  // pixel-store change.
  void MakeFont() {
    std::vector<std::uint8_t> coverage(80 * 60, 0);
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 40; ++x) coverage[y * 80 + x] = 255;
    }
    glGenTextures(1, &font.texture);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 80, 60, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    // Nearest filtering keeps glyph edges hard, so a test can expect full red in the last covered
    // column and the clear colour one pixel past it. It also replaces the default mipmapped
    // minification filter, under which this single-level texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    font.name = "hand";
    font.pixelSize = 60;
    font.textureWidth = 80;
    font.textureHeight = 60;
    font.glyphs = {{'A', 40, 60, 50, 0, 60, 0, 0}, {'B', 40, 60, 50, 0, 60, 40, 0}};
  }

  void TearDown() override {
    // The texture is deleted while the device is still running; the base TearDown shuts the device
    // down afterwards.
    glDeleteTextures(1, &font.texture);
    RenderFixture::TearDown();
  }

  // Draws the text at the viewport centre with the text transform identity.
  L_Shader::FramePixels DrawText(const std::string& text, unsigned charsPerLine, int& instances,
                                 int extraAdvance = 0) {
    // The program is made current before BeginFrame and fetched after it. The instance count is
    // stored into `instances` before the draw, and the frame is read back after the draw.
    device.SetProgram(PROGRAM_TEXT);
    device.BeginFrame();
    auto* program = device.GetProgram<L_Shader::TextRenderProgram>(PROGRAM_TEXT);
    L_Shader::TextStyle style;
    style.fontSize = 60;
    style.colour[0] = 1;
    style.colour[1] = 0;
    style.colour[2] = 0;
    style.colour[3] = 1;
    style.charsPerLine = charsPerLine;
    style.extraAdvance = extraAdvance;
    L_Math::Matrix4 identity;
    L_Math::Matrix4Identity(identity);
    program->SetTransform(identity);
    // Position 0, 0 under the identity transform is the view centre, so the first glyph starts at
    // column 400 with its baseline at row 300.
    program->UploadText(font, style, text, 0, 0);
    // Every placed glyph counts, the empty B included.
    instances = program->InstanceCount();
    device.Draw();
    return Frame();
  }

  EngineManagers::FontRecord font;
};

TEST_F(InstancedProgram, TextPlacesGlyphsAlongTheBaseline) {
  ASSERT_EQ(StartDevice(), 0);
  MakeFont();
  int instances = 0;
  // "A" spans x 400..419 and rows 270..299; the pen then moves 25 pixels, so "B" (empty) and the
  // second "A" at 450..469.
  const L_Shader::FramePixels frame = DrawText("ABA", 0, instances);
  EXPECT_EQ(instances, 3);
  ExpectPixel(frame, 400, 270, RED);
  ExpectPixel(frame, 419, 299, RED);
  ExpectPixel(frame, 420, 285, CLEAR);
  ExpectPixel(frame, 399, 285, CLEAR);
  ExpectPixel(frame, 400, 300, CLEAR);
  ExpectPixel(frame, 400, 269, CLEAR);
  // Column 435 lies inside B's cell (425..444): B has an instance but no coverage.
  ExpectPixel(frame, 435, 285, CLEAR);
  ExpectPixel(frame, 450, 285, RED);
}

TEST_F(InstancedProgram, LineFeedsAndWrappingStartNewLines) {
  ASSERT_EQ(StartDevice(), 0);
  MakeFont();
  struct Case {
    const char* text;
    unsigned charsPerLine;
    int instances;
  };
  // Either way the second "A" starts a line lowered by 60 / 600 of the view: rows 300..329.
  const Case cases[] = {{"A\nA", 0, 2}, {"AA", 1, 2}, {"\tA\t\nA", 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int instances = 0;
    const L_Shader::FramePixels frame = DrawText(c.text, c.charsPerLine, instances);
    // Only the two A's are instances; the line feed, and in the third case the tabs, place
    // nothing.
    EXPECT_EQ(instances, c.instances);
    ExpectPixel(frame, 410, 285, RED);
    ExpectPixel(frame, 410, 315, RED);
    ExpectPixel(frame, 435, 285, CLEAR);
    ExpectPixel(frame, 460, 285, CLEAR);
    // Releases the program that DrawText left current, so each case starts its frame the same way
    // the first one did.
    device.GetProgram(device.CurrentProgram())->Unuse();
  }
}

TEST_F(InstancedProgram, ExtraAdvanceFollowsEachGlyphAndAWrapStartsTheFourthOnANewLine) {
  ASSERT_EQ(StartDevice(), 0);
  MakeFont();
  int instances = 0;
  // Three glyphs per line; each step is (50 + 10) / 800 of the view, 30 pixels: "A" at 400..419,
  // 430..449 and 460..479, and the fourth back at 400 one line (30 pixels) lower.
  const L_Shader::FramePixels frame = DrawText("AAAA", 3, instances, 10);
  EXPECT_EQ(instances, 4);
  for (int x : {400, 419, 430, 449, 460, 479}) {
    SCOPED_TRACE(x);
    ExpectPixel(frame, x, 285, RED);
  }
  // Each column lies in the 10-pixel gap after a glyph. Column 490 would hold the fourth glyph had
  // the line not wrapped after three.
  for (int x : {425, 455, 490}) {
    SCOPED_TRACE(x);
    ExpectPixel(frame, x, 285, CLEAR);
  }
  ExpectPixel(frame, 400, 315, RED);
  ExpectPixel(frame, 419, 315, RED);
  ExpectPixel(frame, 399, 315, CLEAR);
  // Only the wrapped fourth glyph is on the second line, so the next cell, at 430, stays clear.
  ExpectPixel(frame, 430, 315, CLEAR);
}

TEST_F(InstancedProgram, EmptyTextAndUnknownBytesPlaceNothing) {
  ASSERT_EQ(StartDevice(), 0);
  MakeFont();
  // None of these bytes has a glyph in the two-glyph font.
  for (const char* text : {"", "\t\t", "\xe9?"}) {
    SCOPED_TRACE(text);
    // Starts at -1, so a call that never writes the count fails the check for 0.
    int instances = -1;
    const L_Shader::FramePixels frame = DrawText(text, 0, instances);
    EXPECT_EQ(instances, 0);
    ExpectPixel(frame, 410, 285, CLEAR);
    device.GetProgram(device.CurrentProgram())->Unuse();
  }
}

TEST_F(InstancedProgram, AppendedTextsDrawInOneCallEachThroughItsOwnTransform) {
  ASSERT_EQ(StartDevice(), 0);
  MakeFont();
  device.SetProgram(PROGRAM_TEXT);
  device.BeginFrame();
  auto* program = device.GetProgram<L_Shader::TextRenderProgram>(PROGRAM_TEXT);
  EXPECT_FALSE(program->UploadAppended()) << "nothing appended";
  L_Shader::TextStyle style;
  style.colour[1] = 0;
  style.colour[2] = 0;
  // "A" at the centre and "AB" half a view to the left: 3 glyphs, one draw.
  program->SetTransform(Placement(0, 0, 1, 1));
  program->AppendText(font, style, "A", 0, 0);
  program->SetTransform(Placement(-0.5f, 0, 1, 1));
  program->AppendText(font, style, "AB", 0, 0);
  // All the appended texts go up in one upload, and one Draw shows them.
  ASSERT_TRUE(program->UploadAppended());
  EXPECT_EQ(program->InstanceCount(), 3);
  device.Draw();
  const L_Shader::FramePixels frame = Frame();
  ExpectPixel(frame, 410, 285, RED);
  ExpectPixel(frame, 210, 285, RED);
  ExpectPixel(frame, 240, 285, CLEAR);
  EXPECT_FALSE(program->UploadAppended()) << "an upload takes the appended texts with it";
}

TEST_F(InstancedProgram, InterfaceRectanglesDrawInOneCall) {
  ASSERT_EQ(StartDevice(), 0);
  auto* ui = device.GetProgram<L_Shader::UIRenderProgram>(PROGRAM_UI);
  device.BeginFrame();
  // Translations of -0.5 and 0.5 put the two rectangle centres at columns 200 and 600; column 400,
  // between them, stays clear.
  const L_Math::Matrix4 transforms[2] = {Placement(-0.5f, 0, 0.5f, 0.5f), Placement(0.5f, 0, 0.5f, 0.5f)};
  const L_Shader::UIInstance records[2] = {{{1, 0, 0, 1}, {0, 0}, {1, 1}, 0}, {{0, 0, 1, 1}, {0, 0}, {1, 1}, 0}};
  // Transforms and records are uploaded separately and pair by index: the first record's red lands
  // under the first transform and the second record's blue under the second.
  ui->UploadTransforms(transforms, 2);
  ui->UploadInstances(records, 2);
  EXPECT_EQ(ui->InstanceCount(), 2);
  device.Draw();
  const L_Shader::FramePixels frame = Frame();
  ExpectPixel(frame, 200, 300, RED);
  ExpectPixel(frame, 600, 300, {0, 0, 255, 255});
  ExpectPixel(frame, 400, 300, CLEAR);
}

}  // namespace
}  // namespace RenderTest
