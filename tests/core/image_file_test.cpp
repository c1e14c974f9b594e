#include "core/image_file.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"

namespace image_file_test {

std::string Png(unsigned width, unsigned height, unsigned char fill) {
  std::vector<unsigned char> rgba(width * height * 4, fill);
  std::vector<unsigned char> encoded;
  lodepng::encode(encoded, rgba, width, height);
  return std::string(encoded.begin(), encoded.end());
}

// A 1 x 1 uncompressed 24-bit BMP holding blue 1, green 2, red 3.
std::string Bmp() {
  std::string bytes(54, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  bytes[10] = 54;
  bytes[14] = 40;
  bytes[18] = 1;
  bytes[22] = 1;
  bytes[26] = 1;
  bytes[28] = 24;
  return bytes + std::string("\x01\x02\x03", 3);
}

TEST(LoadImagePixels, GivesThePixelsOrTheProblemWithoutPrinting) {
  struct Case {
    const char* label;
    const char* fileName;
    // Null: no file at all.
    const std::string* bytes;
    std::vector<unsigned char> pixels;
    unsigned width;
    unsigned height;
    // What follows the file's path in the one problem; null for none.
    const char* problem;
  };
  const std::string png = Png(2, 1, 7);
  const std::string bmp = Bmp();
  // Longer than a PNG's header, shorter than a BMP's.
  const std::string broken = "not an image, not an image, not an image";
  const std::string MISSING = ": it cannot be opened (No such file or directory); using an empty image";
  const std::string PNG_BROKEN = std::string(": ") + lodepng_error_text(28) + "; using an empty image";
  const Case cases[] = {
      {"good PNG", "a.png", &png, std::vector<unsigned char>(8, 7), 2, 1, nullptr},
      {"good BMP", "a.bmp", &bmp, {1, 2, 3}, 1, 1, nullptr},
      {"missing PNG", "gone.png", nullptr, {}, 0, 0, MISSING.c_str()},
      {"missing BMP", "gone.bmp", nullptr, {}, 0, 0, MISSING.c_str()},
      {"broken PNG", "b.png", &broken, {}, 0, 0, PNG_BROKEN.c_str()},
      {"broken BMP", "b.bmp", &broken, {}, 0, 0, ": shorter than its header; using an empty image"},
      {"another kind", "a.txt", &png, {}, 0, 0, nullptr},
  };
  TempFolder temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ResourceFile file;
    file.fullPath = c.bytes == nullptr ? (temp.path / c.fileName).string() : temp.Write(c.fileName, *c.bytes);
    file.extension = file.fullPath.substr(file.fullPath.rfind('.') + 1);
    CollectLines();
    const ReadResult<DecodedImage> read = LoadImagePixels(file);
    EXPECT_EQ(CollectedLines(), "");
    EXPECT_EQ(read.value.pixels, c.pixels);
    EXPECT_EQ(read.value.width, c.width);
    EXPECT_EQ(read.value.height, c.height);
    if (c.problem == nullptr) {
      EXPECT_TRUE(read.problems.empty());
      continue;
    }
    ASSERT_EQ(read.problems.size(), 1u);
    const std::string kind = file.extension == "png" ? "PNG " : "BMP ";
    EXPECT_EQ(read.problems[0].text, "ERROR: " + kind + file.fullPath + c.problem);
  }
}

// An image that is no regular file of at most 64 MB, a texture as large as it tells (64 GB, sparse)
// or a FIFO, is refused before it is read: the empty image and one problem, as a broken one gives.
TEST(LoadImagePixels, AnImageNotReadIsEmptyWithOneProblem) {
  TempFolder temp;
  struct Case {
    const char* label;
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"PNG made 64 GB sparse", WriteSparse(temp, "Background.png", Png(2, 1, 7)),
       "it holds 64 GB, more than the 64 MB its kind may hold"},
      {"BMP made 64 GB sparse", WriteSparse(temp, "Background.bmp", Bmp()),
       "it holds 64 GB, more than the 64 MB its kind may hold"},
      {"PNG past its bound by a byte", WriteSparse(temp, "Over.png", Png(2, 1, 7), (std::int64_t{64} << 20) + 1),
       "it holds 67108865 bytes, more than the 64 MB its kind may hold"},
      {"PNG FIFO", MakeFifo(temp, "Pipe.png"), "it is not a regular file"},
      {"BMP FIFO", MakeFifo(temp, "Pipe.bmp"), "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_FALSE(c.path.empty());
    ResourceFile file;
    file.fullPath = c.path;
    file.extension = c.path.substr(c.path.rfind('.') + 1);
    const ReadResult<DecodedImage> read = LoadImagePixels(file);
    EXPECT_TRUE(read.value.pixels.empty());
    EXPECT_EQ(read.value.width, 0u);
    ASSERT_EQ(read.problems.size(), 1u);
    const std::string kind = file.extension == "png" ? "PNG " : "BMP ";
    EXPECT_EQ(read.problems[0].text, "ERROR: " + kind + c.path + ": " + c.why + "; using an empty image");
  }
}

}  // namespace image_file_test
