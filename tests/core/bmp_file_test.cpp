/*
 * Tests LoadBmp on BMP files built byte by byte. Bmp writes a 54-byte header, with fields that
 * default to a plain 24-bit uncompressed image, and appends raw pixel bytes. The tests check that
 * rows are read in file order with padding dropped. Every unopenable, malformed, oversized,
 * truncated or unsupported file must give an empty image and exactly one problem, printing
 * nothing. RejectionOf holds these shared checks and returns the problem's text for each test to
 * match.
 */
#include "core/bmp_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"

namespace bmp_file_test {

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  // Least significant byte first, the little-endian order in which BMP stores its fields.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A 54-byte header followed by the given pixel bytes.
std::string Bmp(std::int32_t width, std::int32_t height, const std::string& pixels,
                std::uint32_t offset = 54, std::uint32_t imageSize = 0, unsigned bits = 24,
                std::uint32_t compression = 0, std::uint32_t headerSize = 40) {
  // Field offsets follow the BMP header: 2 file size, 10 pixel offset, 14 info-header size, 18
  // width, 22 height, 26 planes, 28 bits per pixel, 30 compression, 34 image size.
  std::string bytes(54, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  // The file size counts header plus pixels; with the default offset of 54 the pixels start right
  // after the header.
  PutU32(bytes, 2, static_cast<std::uint32_t>(54 + pixels.size()));
  PutU32(bytes, 10, offset);
  PutU32(bytes, 14, headerSize);
  PutU32(bytes, 18, static_cast<std::uint32_t>(width));
  PutU32(bytes, 22, static_cast<std::uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = static_cast<char>(bits & 0xFF);
  // Bits per pixel is a 16-bit field, so values above 255 such as 0x118 reach byte 29.
  bytes[29] = static_cast<char>(bits >> 8);
  PutU32(bytes, 30, compression);
  PutU32(bytes, 34, imageSize);
  return bytes + pixels;
}

std::string Sequence(std::size_t count) {
  std::string bytes;
  // Byte i holds i (mod 256), so each decoded byte shows its position in the file.
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

// The one problem of a file read as the empty image, printing nothing.
std::string RejectionOf(const std::string& path) {
  // The collector is installed before the read so that anything LoadBmp printed would show in
  // CollectedLines.
  CollectLines();
  const ReadResult<DecodedImage> read = LoadBmp(path);
  EXPECT_EQ(CollectedLines(), "");
  EXPECT_TRUE(read.value.pixels.empty());
  EXPECT_EQ(read.value.width, 0u);
  EXPECT_EQ(read.value.height, 0u);
  EXPECT_EQ(read.problems.size(), 1u);
  // With no problem an empty string is returned, which fails the caller's comparison instead of
  // indexing past the end.
  return read.problems.empty() ? std::string() : read.problems[0].text;
}

TEST(LoadBmp, ReadsUnpaddedRowsInFileOrder) {
  TempFolder temp;
  // Four pixels of 3 bytes make 12 bytes per row, already a multiple of 4, so 24 bytes hold two
  // rows with no padding.
  std::string path = temp.Write("a.bmp", Bmp(4, 2, Sequence(24)));
  const ReadResult<DecodedImage> read = LoadBmp(path);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.value.width, 4u);
  EXPECT_EQ(read.value.height, 2u);
  ASSERT_EQ(read.value.pixels.size(), 24u);
  for (unsigned i = 0; i < 24; ++i) EXPECT_EQ(read.value.pixels[i], i);
}

TEST(LoadBmp, DropsRowPadding) {
  TempFolder temp;
  // 1 x 2: three bytes per row, each row padded to four in the file.
  std::string path = temp.Write("p.bmp", Bmp(1, 2, std::string("\x01\x02\x03\xEE\x04\x05\x06", 7)));
  const ReadResult<DecodedImage> read = LoadBmp(path);
  // The pad byte 0xEE after the first row is dropped: 6 pixel bytes from the 7 in the file.
  EXPECT_EQ(read.value.pixels, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(read.value.width, 1u);
  EXPECT_EQ(read.value.height, 2u);
}

TEST(LoadBmp, HostileHeadersGiveAnEmptyImage) {
  struct Case {
    const char* label;
    std::string bytes;
    // What the one problem says of the file.
    const char* what;
  };
  const std::int32_t INT_MIN_VALUE = INT32_MIN;
  const char* BAD_SIZE = "width or height is not a sensible positive size";
  const char* CUT_SHORT = "ends before its pixel rows";
  // Several cases probe the header arithmetic. INT32_MIN has no positive 32-bit counterpart yet
  // must still count as a bad size. For a 1 x 3 image, rows of 3 bytes pad to 4, so 10 bytes
  // cannot hold three rows. Offset 60 plus 24 pixel bytes passes the 78-byte file. 0xFFFFFFF0 plus
  // 24 overflows 32 bits, so the end must be checked without wrapping.
  const Case cases[] = {
      {"empty file", "", "shorter than its header"},
      {"shorter than the header", Bmp(4, 2, "").substr(0, 30), "shorter than its header"},
      {"not BM", "XM" + Bmp(4, 2, Sequence(24)).substr(2), "does not begin with BM"},
      {"zero width", Bmp(0, 2, Sequence(24)), BAD_SIZE},
      {"zero height", Bmp(4, 0, Sequence(24)), BAD_SIZE},
      {"negative width", Bmp(-4, 2, Sequence(24)), BAD_SIZE},
      {"negative height", Bmp(4, -2, Sequence(24)), BAD_SIZE},
      {"most negative width", Bmp(INT_MIN_VALUE, 1, Sequence(24)), BAD_SIZE},
      {"absurd size", Bmp(0x7FFFFFFF, 0x7FFFFFFF, Sequence(24)),
       "it is 2147483647 x 2147483647 pixels, more than the 4096 a side of the largest texture the game draws"},
      {"pixels cut short", Bmp(4, 2, Sequence(23)), CUT_SHORT},
      {"padded rows cut short", Bmp(1, 3, Sequence(10)), CUT_SHORT},
      {"offset past the end", Bmp(4, 2, Sequence(24), 0xFFFFFFF0u), CUT_SHORT},
      {"offset near the end", Bmp(4, 2, Sequence(24), 60), CUT_SHORT},
  };
  TempFolder temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string path = temp.Write("bad.bmp", c.bytes);
    // The whole line is matched: the path, the reason, and the fallback to an empty image.
    EXPECT_EQ(RejectionOf(path), "ERROR: BMP " + path + ": " + c.what + "; using an empty image");
  }
}

TEST(LoadBmp, OnlyUncompressed24BitImagesAreRead) {
  struct Case {
    const char* label;
    std::string bytes;
    const char* holds;
  };
  // Bmp's trailing arguments are offset, image size, bits, compression and header size. Lower bit
  // depths are rejected by bits alone, and the last case changes only the header size from 40 to
  // 12.
  const Case cases[] = {
      {"32-bit", Bmp(2, 2, Sequence(16), 54, 0, 32), "holds 32 bits per pixel, compression 0"},
      {"32-bit with bit fields", Bmp(2, 2, Sequence(16), 54, 0, 32, 3), "holds 32 bits per pixel, compression 3"},
      {"8-bit run-length", Bmp(4, 2, Sequence(24), 54, 0, 8, 1), "holds 8 bits per pixel, compression 1"},
      {"4-bit run-length", Bmp(4, 2, Sequence(24), 54, 0, 4, 2), "holds 4 bits per pixel, compression 2"},
      {"24-bit marked run-length", Bmp(4, 2, Sequence(24), 54, 0, 24, 1), "holds 24 bits per pixel, compression 1"},
      {"16-bit", Bmp(4, 2, Sequence(24), 54, 0, 16), "holds 16 bits per pixel"},
      {"1-bit", Bmp(4, 2, Sequence(24), 54, 0, 1), "holds 1 bits per pixel"},
      {"bits beyond a byte", Bmp(4, 2, Sequence(24), 54, 0, 0x118), "holds 280 bits per pixel"},
      {"the old 12-byte header", Bmp(4, 2, Sequence(24), 54, 0, 24, 0, 12), "a 12-byte header"},
  };
  TempFolder temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path = temp.Write("odd.bmp", c.bytes);
    const std::string text = RejectionOf(path);
    // Only substrings are checked, so the wording around the path and the bits and compression may
    // vary.
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find(c.holds), std::string::npos) << text;
  }
}

TEST(LoadBmp, ImageSizeFieldNeverGrowsTheRead) {
  TempFolder temp;
  // An image size of 0xFFFFFFFF is ignored: the bytes read follow from width, height and padding,
  // here 1 x 1 at 3 bytes.
  std::string path = temp.Write("big.bmp", Bmp(1, 1, Sequence(3), 54, 0xFFFFFFFFu));
  EXPECT_EQ(LoadBmp(path).value.pixels.size(), 3u);
}

TEST(LoadBmp, MissingFileGivesAnEmptyImage) {
  // The reason includes the system's error text for the failed open.
  EXPECT_EQ(RejectionOf("/nonexistent/x.bmp"),
            "ERROR: BMP /nonexistent/x.bmp: it cannot be opened (No such file or directory); using an empty image");
}

}  // namespace bmp_file_test
