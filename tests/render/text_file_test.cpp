#include "render/text_file.h"

#include <gtest/gtest.h>

#include "tests/platform/temp_folder.h"

TEST(TextFile, FirstLineAndTheRestWithWindowsLineEnds) {
  TempFolder folder;
  std::string rest = "kept:";
  std::string first = "old";
  EXPECT_FALSE(ReadTextFile(folder.Write("t.txt", "one\r\ntwo\r\nthree"), rest, first));
  EXPECT_EQ(first, "one");
  EXPECT_EQ(rest, "kept:two\nthree\n");
}

TEST(TextFile, EmptyAndMissingFilesLeaveBothStrings) {
  TempFolder folder;
  std::string rest = "r";
  std::string first = "f";
  EXPECT_FALSE(ReadTextFile(folder.Write("empty.txt", ""), rest, first));
  EXPECT_TRUE(ReadTextFile((folder.path / "missing.txt").string(), rest, first));
  EXPECT_EQ(rest, "r");
  EXPECT_EQ(first, "f");

  EXPECT_FALSE(ReadTextFile(folder.Write("end.txt", "a\nb\n"), rest, first));
  EXPECT_EQ(first, "a");
  EXPECT_EQ(rest, "rb\n");
}
