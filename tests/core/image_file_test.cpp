#include "core/image_file.h"

#include <gtest/gtest.h>
#include <lodepng.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_limits.h"
#include "tests/core/collected_lines.h"
#include "tests/core/picture_shapes.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/small_address_space.h"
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

// An image that is no regular file of at most 130 MB, a texture as large as it tells (64 GB, sparse)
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
       "it holds 64 GB, more than the 130 MB its kind may hold"},
      {"BMP made 64 GB sparse", WriteSparse(temp, "Background.bmp", Bmp()),
       "it holds 64 GB, more than the 130 MB its kind may hold"},
      {"PNG past its bound by a byte", WriteSparse(temp, "Over.png", Png(2, 1, 7), (std::int64_t{130} << 20) + 1),
       "it holds 136314881 bytes, more than the 130 MB its kind may hold"},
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

namespace {

ResourceFile FileAt(const std::string& path) {
  ResourceFile file;
  file.fullPath = path;
  file.extension = path.substr(path.rfind('.') + 1);
  return file;
}

// What reading the file gives, as a line: "W x H" or its problem; read in a small desktop's
// address space (a gigabyte).
std::string ReadInASmallAddressSpace(const std::string& path) {
  return InASmallAddressSpace(std::uint64_t{1} << 30, [&] {
    const ReadResult<DecodedImage> read = LoadImagePixels(FileAt(path));
    return read.problems.empty() ? std::to_string(read.value.width) + " x " + std::to_string(read.value.height)
                                 : read.problems[0].text;
  });
}

// A 24-bit BMP header of width x height followed by `pixelBytes` zeros.
std::string BmpOf(std::int32_t width, std::int32_t height, std::size_t pixelBytes) {
  std::string bytes = Bmp().substr(0, 54);
  for (int i = 0; i < 4; ++i) {
    bytes[18 + i] = static_cast<char>((static_cast<std::uint32_t>(width) >> (8 * i)) & 0xFF);
    bytes[22 + i] = static_cast<char>((static_cast<std::uint32_t>(height) >> (8 * i)) & 0xFF);
  }
  return bytes + std::string(pixelBytes, '\0');
}

}  // namespace

// A picture with a side longer than the largest texture the game draws (4096 pixels) is refused
// from its header, before it is decoded: a PNG's few megabytes of zeros would otherwise inflate to
// gigabytes. Up to that side it is read.
TEST(LoadImagePixels, APictureLargerThanTheLargestTextureIsRefusedUnread) {
  using picture_shapes::PngOfZeros;
  struct Case {
    const char* label;
    const char* fileName;
    std::string bytes;
    // "W x H" when it is read.
    std::string expected;
  };
  const auto tooLarge = [](const std::string& sides) {
    return sides + " pixels, more than the 4096 a side of the largest texture the game draws";
  };
  const Case cases[] = {
      {"PNG 30,000 pixels a side (3.6 GB of rows)", "square.png", PngOfZeros(30000, 30000), tooLarge("30000 x 30000")},
      {"interlaced PNG 30,000 pixels a side", "interlaced.png", PngOfZeros(30000, 30000, true),
       tooLarge("30000 x 30000")},
      {"wide and short PNG", "wide.png", PngOfZeros(1000000, 64), tooLarge("1000000 x 64")},
      {"tall and thin PNG", "tall.png", PngOfZeros(64, 1000000), tooLarge("64 x 1000000")},
      {"PNG a pixel too wide", "4097.png", PngOfZeros(4097, 1), tooLarge("4097 x 1")},
      {"PNG a pixel too tall", "1x4097.png", PngOfZeros(1, 4097, true), tooLarge("1 x 4097")},
      {"BMP telling 30,000 pixels a side", "square.bmp", BmpOf(30000, 30000, 12), tooLarge("30000 x 30000")},
      {"BMP a pixel too wide, whole", "wide.bmp", BmpOf(4097, 1, 4097 * 3), tooLarge("4097 x 1")},
      {"BMP a pixel too tall, whole", "tall.bmp", BmpOf(1, 4097, 4097 * 4), tooLarge("1 x 4097")},
      {"PNG as wide as the largest texture", "4096.png", PngOfZeros(4096, 1), "4096 x 1"},
      {"interlaced PNG as tall", "1x4096.png", PngOfZeros(1, 4096, true), "1 x 4096"},
      {"BMP as wide", "4096.bmp", BmpOf(4096, 1, 4096 * 3), "4096 x 1"},
  };
  TempFolder temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = temp.Write(c.fileName, c.bytes);
    const std::string kind = path.substr(path.size() - 3) == "png" ? "PNG " : "BMP ";
    const std::string expected = c.expected.find("pixels") == std::string::npos
                                     ? c.expected
                                     : "ERROR: " + kind + path + ": it is " + c.expected + "; using an empty image";
    EXPECT_EQ(ReadInASmallAddressSpace(path), expected);
  }
}

// A PNG's IDAT data that inflates past the rows its sides hold (a 1 x 1 picture whose few megabytes
// inflate to 3.6 GB) is broken, and stops there; its text chunks (96 of 16 MB each, 1.5 MB in all),
// which the game never shows, are passed over uninflated.
TEST(LoadImagePixels, APictureIsInflatedNoFurtherThanItsRows) {
  using namespace picture_shapes;
  // After the signature and the IHDR chunk.
  constexpr std::size_t AFTER_HEADER = 8 + 25;
  std::string rowsPastItsSides = PngOfZeros(1, 1);
  const std::size_t idat = rowsPastItsSides.find("IDAT") - 4;
  rowsPastItsSides.replace(idat, rowsPastItsSides.size() - idat,
                           PngChunk("IDAT", ZlibOfRepeats(0, std::uint64_t{3600} << 20)) + PngChunk("IEND", ""));
  std::string text;
  const std::string oneText = PngChunk("zTXt", std::string("Comment\0\0", 9) + ZlibOfRepeats('x', 16000000));
  for (int i = 0; i < 96; ++i) text += oneText;
  std::string muchText = PngOfZeros(1, 1);
  muchText.insert(AFTER_HEADER, text);
  TempFolder temp;
  const std::string rowsPath = temp.Write("rows.png", rowsPastItsSides);
  EXPECT_EQ(ReadInASmallAddressSpace(rowsPath),
            "ERROR: PNG " + rowsPath + ": " + lodepng_error_text(109) + "; using an empty image");
  EXPECT_EQ(ReadInASmallAddressSpace(temp.Write("text.png", muchText)), "1 x 1");
}

// The image file bound holds the largest picture of the largest texture's sides in either form
// the readers take: a PNG of 16-bit RGBA stored without compression, interlaced, with a megabyte
// of text; an uncompressed 24-bit BMP with the longest info header.
TEST(LoadImagePixels, TheLargestPictureOfEitherFormIsReadWhole) {
  constexpr std::uint32_t SIDE = MAX_TEXTURE_SIDE;
  TempFolder temp;
  struct Case {
    const char* label;
    std::string path;
    std::size_t pixelBytes;
  };
  std::string bytes = picture_shapes::StoredPng16(SIDE, 1 << 20);
  const std::size_t pngBytes = bytes.size();
  const std::string png = temp.Write("largest.png", bytes);
  bytes = BmpOf(SIDE, SIDE, std::size_t{SIDE} * SIDE * 3 + 124 - 40);
  bytes[10] = static_cast<char>(14 + 124);
  bytes[14] = 124;
  const std::size_t bmpBytes = bytes.size();
  const std::string bmp = temp.Write("largest.bmp", bytes);
  bytes = std::string();
  EXPECT_LE(pngBytes, static_cast<std::size_t>(MAX_IMAGE_FILE_BYTES));
  EXPECT_EQ(bmpBytes, static_cast<std::size_t>(LargestBmpFileBytes(SIDE)));
  const Case cases[] = {{"PNG", png, std::size_t{SIDE} * SIDE * 4}, {"BMP", bmp, std::size_t{SIDE} * SIDE * 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ReadResult<DecodedImage> read = LoadImagePixels(FileAt(c.path));
    EXPECT_TRUE(read.problems.empty()) << (read.problems.empty() ? "" : read.problems[0].text);
    EXPECT_EQ(read.value.width, SIDE);
    EXPECT_EQ(read.value.height, SIDE);
    EXPECT_EQ(read.value.pixels.size(), c.pixelBytes);
  }
}

}  // namespace image_file_test
