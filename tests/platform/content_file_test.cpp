#include "platform/content_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"

namespace {

using Platform::ContentFile;
using Platform::ReadableBytes;
using Platform::ReadContentFile;

constexpr std::int64_t BOUND = 1024;

// Every shape that is no content of at most the bound is refused with why, before a byte is read:
// a FIFO without a writer is refused rather than waited on (the test would hang), and a sparse
// file is refused by the size it tells.
TEST(ContentFile, RefusesWhatIsNoRegularFileWithinTheBoundWithoutReadingIt) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string path;
    std::int64_t bound;
    const char* why;
  };
  const Case cases[] = {
      {"a FIFO", MakeFifo(folder, "pipe.xml"), BOUND, "it is not a regular file"},
      {"a folder", folder.path.string(), BOUND, "it is a folder"},
      {"a device", "/dev/null", BOUND, "it is not a regular file"},
      {"a sparse file of 64 GB", WriteSparse(folder, "big.png", "\x89PNG"), 16 << 20,
       "it holds 64 GB, more than the 16 MB its kind may hold"},
      {"a byte past the bound", folder.Write("over.txt", std::string(BOUND + 1, 'x')), BOUND,
       "it holds 1025 bytes, more than the 1 KB its kind may hold"},
      {"a missing file", (folder.path / "gone.txt").string(), BOUND,
       "it cannot be opened (No such file or directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    std::string error;
    const ContentFile file(c.path, c.bound, error);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Descriptor(), -1);
    EXPECT_EQ(error, c.why);
    std::string contents = "left over";
    error.clear();
    EXPECT_FALSE(ReadContentFile(c.path, c.bound, contents, error));
    EXPECT_EQ(error, c.why);
    EXPECT_EQ(contents, "");
  }
}

TEST(ContentFile, AFileAtItsBoundIsReadWhole) {
  TempFolder folder;
  std::string text(BOUND, 'a');
  text.back() = 'z';
  const std::string path = folder.Write("exact.txt", text);
  std::string error;
  {
    const ContentFile file(path, BOUND, error);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_GE(file.Descriptor(), 0);
    EXPECT_EQ(file.Bytes(), BOUND);
    EXPECT_EQ(error, "");
  }
  std::string contents;
  EXPECT_TRUE(ReadContentFile(path, BOUND, contents, error));
  EXPECT_EQ(contents, text);
  EXPECT_EQ(error, "");
  EXPECT_TRUE(ReadContentFile(folder.Write("empty.txt", ""), BOUND, contents, error));
  EXPECT_EQ(contents, "");
}

TEST(ReadableBytes, GivesTheLargestWholeUnitOrTheBytes) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "0 bytes"},
      {1, "1 byte"},
      {1023, "1023 bytes"},
      {1024, "1 KB"},
      {1025, "1025 bytes"},
      {64 * 1024 + 6, "65542 bytes"},
      {16 << 20, "16 MB"},
      {SPARSE_FILE_BYTES, "64 GB"},
      {std::int64_t{3} << 50, "3072 TB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ReadableBytes(c.bytes), c.text);
  }
}

}  // namespace
