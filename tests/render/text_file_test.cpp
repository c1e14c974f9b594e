#include "render/text_file.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"

namespace {

// The bound the texts of these tests are read within.
constexpr std::int64_t TEXT_BYTES = 64 << 10;

}  // namespace

TEST(TextFile, FirstLineAndTheRestWithWindowsLineEnds) {
  TempFolder folder;
  std::string rest = "kept:";
  std::string first = "old";
  std::string error;
  EXPECT_FALSE(ReadTextFile(folder.Write("t.txt", "one\r\ntwo\r\nthree"), TEXT_BYTES, rest, first, error));
  EXPECT_EQ(first, "one");
  EXPECT_EQ(rest, "kept:two\nthree\n");
}

TEST(TextFile, EmptyAndMissingFilesLeaveBothStrings) {
  TempFolder folder;
  std::string rest = "r";
  std::string first = "f";
  std::string error;
  EXPECT_FALSE(ReadTextFile(folder.Write("empty.txt", ""), TEXT_BYTES, rest, first, error));
  EXPECT_TRUE(ReadTextFile((folder.path / "missing.txt").string(), TEXT_BYTES, rest, first, error));
  EXPECT_EQ(error, "it cannot be opened (No such file or directory)");
  EXPECT_EQ(rest, "r");
  EXPECT_EQ(first, "f");

  EXPECT_FALSE(ReadTextFile(folder.Write("end.txt", "a\nb\n"), TEXT_BYTES, rest, first, error));
  EXPECT_EQ(first, "a");
  EXPECT_EQ(rest, "rb\n");
}

// A text as large as it tells (64 GB, sparse) or a FIFO is not read, as a missing one: both
// strings stay, and the error says why. Nothing waits on the FIFO.
TEST(TextFile, AFileNotReadLeavesBothStringsAndSaysWhy) {
  TempFolder folder;
  struct Case {
    const char* label;
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"made 64 GB sparse", WriteSparse(folder, "Huge.txt", "Huge\nText.\n"),
       "it holds 64 GB, more than the 64 KB its kind may hold"},
      {"a FIFO", MakeFifo(folder, "Pipe.txt"), "it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_FALSE(c.path.empty());
    std::string rest = "r";
    std::string first = "f";
    std::string error;
    EXPECT_TRUE(ReadTextFile(c.path, TEXT_BYTES, rest, first, error));
    EXPECT_EQ(error, c.why);
    EXPECT_EQ(rest, "r");
    EXPECT_EQ(first, "f");
  }
}
