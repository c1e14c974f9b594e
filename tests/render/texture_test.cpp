/*
 * Loads small PNG and BMP pictures as textures, draws each over the whole viewport with the basic
 * program and reads the frame back to check orientation, colours, sub-rectangles and refusals.
 * Load stores each reported size in the fixture's width and height fields, which the cases preset
 * to odd values to see whether a call writes them. Files are written before StartDevice, and each
 * drawn case runs BeginFrame, DrawImage and Frame, then Unuse on the current program.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/collected_lines.h"
#include "tests/core/picture_shapes.h"
#include "tests/render/render_fixture.h"

namespace RenderTest {
namespace {

using EngineManagers::PROGRAM_BASIC;

constexpr Rgba YELLOW = {255, 255, 0, 255};

// 2 x 2, rows from the top: red, green / blue, yellow.
const std::vector<std::uint8_t> QUADRANTS = {
    255, 0, 0, 255, 0, 255, 0, 255,
    0, 0, 255, 255, 255, 255, 0, 255,
};

// Encodes v as four little-endian bytes, lowest first, as BMP headers store them: 54 gives the
// bytes 54, 0, 0, 0.
std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255), static_cast<char>((v >> 16) & 255),
          static_cast<char>((v >> 24) & 255)};
}

// A 24-bit BMP with the given pixel bytes (blue, green, red; bottom row first).
std::string Bmp(int width, int height, const std::string& pixels) {
  // The pixel offset 54 is this 14-byte file header plus the 40-byte info header begun on the next
  // line; rows are not padded here, so callers pass each row already padded to a multiple of four
  // bytes.
  std::string header = "BM" + Le32(54 + pixels.size()) + Le32(0) + Le32(54);
  header += Le32(40) + Le32(width) + Le32(height) + std::string("\x01\x00\x18\x00", 4) + Le32(0) +
            Le32(pixels.size()) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0);
  return header + pixels;
}

class Texture : public RenderFixture {
 protected:
  GLuint Load(const std::string& name, const std::string& extension) {
    return device.LoadTexture(name, extension, width, height);
  }

  // Draws the texture over the whole viewport with the given part of the image.
  void DrawImage(GLuint texture, float offsetU, float offsetV, float sizeU, float sizeV) {
    // Placement(0, 0, 2, 2) fills the viewport, and the offset and size pick the part of the image
    // shown: offset (0.5, 0) with size (0.5, 0.5) shows only the top right quarter.
    device.SetProgram(PROGRAM_BASIC);
    device.currentTransform = Placement(0, 0, 2, 2);
    device.SetSpriteUniforms(texture, {offsetU, offsetV}, {sizeU, sizeV}, -1, "");
    // The sprite default colour: the image as it is.
    device.currentColor = {0, 0, 0, 1};
    device.SetAlpha(1);
    device.Draw();
  }

  // Samples the centre of each quarter of the frame, so an image drawn flipped moves colours
  // between quarters and fails the checks.
  void ExpectQuadrants(const L_Shader::FramePixels& frame) {
    ExpectPixel(frame, 200, 150, RED);
    ExpectPixel(frame, 600, 150, GREEN);
    ExpectPixel(frame, 200, 450, BLUE);
    ExpectPixel(frame, 600, 450, YELLOW);
  }

  unsigned width = 0;
  unsigned height = 0;
};

// Both image kinds hold the same picture: red, green over blue, yellow.
TEST_F(Texture, ImagesAreDrawnUprightWithTheirColours) {
  WritePng("Quadrants", QUADRANTS, 2, 2);
  // 4 x 2, bottom row first, blue-green-red bytes.
  const std::string bottom = std::string("\xff\x00\x00\xff\x00\x00\x00\xff\xff\x00\xff\xff", 12);
  const std::string top = std::string("\x00\x00\xff\x00\x00\xff\x00\xff\x00\x00\xff\x00", 12);
  WriteFile("Textures/Quadrants.bmp", Bmp(4, 2, bottom + top));
  ASSERT_EQ(StartDevice(), 0);
  struct Case {
    const char* extension;
    unsigned width, height;
  };
  // Both files hold the same four colours, but the BMP is 4 x 2, so each colour covers two of its
  // pixels and the size check differs.
  for (const Case& c : {Case{"png", 2, 2}, Case{"bmp", 4, 2}}) {
    SCOPED_TRACE(c.extension);
    const GLuint texture = Load("Quadrants", c.extension);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    device.BeginFrame();
    DrawImage(texture, 0, 0, 1, 1);
    ExpectQuadrants(Frame());
    device.GetProgram(device.CurrentProgram())->Unuse();
  }
}

TEST_F(Texture, SubRectangleShowsOnlyThatPart) {
  WritePng("Quadrants", QUADRANTS, 2, 2);
  ASSERT_EQ(StartDevice(), 0);
  const GLuint texture = Load("Quadrants", "png");
  struct Case {
    const char* name;
    float u, v;
    Rgba expected;
  };
  // Each case shows a single quarter of the image, so all four corner pixels of the frame take
  // that quarter's colour.
  const Case cases[] = {{"top right", 0.5f, 0, GREEN}, {"bottom left", 0, 0.5f, BLUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device.BeginFrame();
    DrawImage(texture, c.u, c.v, 0.5f, 0.5f);
    const L_Shader::FramePixels frame = Frame();
    for (auto [x, y] : {std::pair{1, 1}, {798, 1}, {1, 598}, {798, 598}}) ExpectPixel(frame, x, y, c.expected);
    device.GetProgram(device.CurrentProgram())->Unuse();
  }
}

TEST_F(Texture, FirstSpriteOfTheNextFrameShowsItsTexture) {
  WritePng("Quadrants", QUADRANTS, 2, 2);
  ASSERT_EQ(StartDevice(), 0);
  const GLuint texture = Load("Quadrants", "png");
  device.SetProgram(PROGRAM_BASIC);
  // The second pass draws after SwapBuffers, checking that the first sprite of a later frame also
  // shows its texture.
  for (int frameNumber = 0; frameNumber < 2; ++frameNumber) {
    SCOPED_TRACE(frameNumber);
    device.BeginFrame();
    DrawImage(texture, 0, 0, 1, 1);
    ExpectQuadrants(Frame());
    device.GetProgram(device.CurrentProgram())->Unuse();
    device.SwapBuffers();
  }
}

TEST_F(Texture, CacheHitAnswersTheSameTextureAndItsSize) {
  WritePng("Quadrants", QUADRANTS, 2, 2);
  ASSERT_EQ(StartDevice(), 0);
  const GLuint first = Load("Quadrants", "png");
  // Presetting 7 shows that the cached second load writes the size back rather than leaving the
  // outputs as they were.
  width = height = 7;
  EXPECT_EQ(device.LoadTexture("Quadrants", "png", width, height), first);
  EXPECT_EQ(width, 2u);
  EXPECT_EQ(height, 2u);
}

// As are pictures larger than the largest texture: a texture, a loading screen under "Images" and
// a BMP, each refused from its header.
TEST_F(Texture, UnusableFilesGiveNoTexture) {
  WriteFile("Textures/Photo.jpg", "not a picture");
  WriteFile("Textures/Broken.png", "\x89PNG but nothing after");
  // 4097 is one past the 4096 a side the printed line names; the BMP's rows of 4 x 3 = 12 bytes
  // need no padding.
  WriteFile("Textures/Wide.png", picture_shapes::PngOfZeros(4097, 2));
  std::filesystem::create_directories(root / "Images");
  WriteFile("Images/Loading9.png", picture_shapes::PngOfZeros(3000, 4100, true));
  WriteFile("Textures/Tall.bmp", Bmp(4, 4097, std::string(4 * 3 * 4097, '\0')));
  ASSERT_EQ(StartDevice(), 0);
  struct Case {
    const char* name;
    const char* extension;
    bool printsLine;
    // What the line says after the file's path, when given.
    const char* why;
  };
  const char* const tooLarge =
      " pixels, more than the 4096 a side of the largest texture the game draws; using an empty image";
  // Photo and Missing give no texture and print nothing, Broken prints a line whose reason is not
  // checked, and the last three must also name their size.
  const Case cases[] = {{"Photo", "jpg", false, nullptr},
                        {"Missing", "png", false, nullptr},
                        {"Broken", "png", true, nullptr},
                        {"Wide", "png", true, "it is 4097 x 2"},
                        {"Loading9", "png", true, "it is 3000 x 4100"},
                        {"Tall", "bmp", true, "it is 4 x 4097"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int call = 0; call < 2; ++call) {
      // Presetting 5 lets the checks see that a refused file leaves width and height unwritten.
      width = height = 5;
      CollectLines();
      EXPECT_EQ(device.LoadTexture(c.name, c.extension, width, height), 0u);
      const std::string printed = CollectedLines();
      EXPECT_EQ(width, 5u);
      EXPECT_EQ(height, 5u);
      // The failure is printed once; later calls answer from the cache.
      const bool expectLine = c.printsLine && call == 0;
      const std::string file = std::string(c.name) + "." + c.extension;
      EXPECT_EQ(printed.find(file) != std::string::npos, expectLine) << printed;
      if (expectLine && c.why != nullptr) {
        EXPECT_NE(printed.find(file + ": " + c.why + tooLarge), std::string::npos) << printed;
      }
    }
  }
}

TEST_F(Texture, BmpWithOddRowLengthIsReadWithinItsPixels) {
  // 3 x 1: a row of 9 bytes, padded to 12 in the file.
  WriteFile("Textures/Strip.bmp", Bmp(3, 1, std::string("\x00\x00\xff\x00\xff\x00\xff\x00\x00\x00\x00\x00", 12)));
  ASSERT_EQ(StartDevice(), 0);
  const GLuint texture = Load("Strip", "bmp");
  ASSERT_NE(texture, 0u);
  device.BeginFrame();
  DrawImage(texture, 0, 0, 1, 1);
  const L_Shader::FramePixels frame = Frame();
  // Each of the three pixels spans about a third of the frame's width, so x 100, 400 and 700 land
  // in the first, second and third.
  ExpectPixel(frame, 100, 300, RED);
  ExpectPixel(frame, 400, 300, GREEN);
  ExpectPixel(frame, 700, 300, BLUE);
}

}  // namespace
}  // namespace RenderTest
