/*
 * Tests WriteFileAtomically on two kinds of path. For a regular file, the content is replaced
 * whole with a new file rather than rewritten in place, and no temporary is left behind. A pipe or
 * a folder is refused with a "cannot write" line and left as the same kind of entry.
 */
#include "core/atomic_file_write.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"

namespace atomic_file_write_test {

TEST(WriteFileAtomically, ReplacesARegularFileWholeAndLeavesNoTemporary) {
  TempFolder temp;
  const std::string path = temp.Write("Config.xml", "old");
  // A second name for the old file: a file rewritten in place would change under it too.
  std::filesystem::create_hard_link(path, temp.path / "kept.xml");
  EXPECT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(ReadWholeFile(path), "new");
  EXPECT_EQ(ReadWholeFile((temp.path / "kept.xml").string()), "old");
  // Config.xml and kept.xml only; a leftover temporary file would make three entries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path), std::filesystem::directory_iterator()), 2);
}

TEST(WriteFileAtomically, WhatIsNoRegularFileIsLeftAsItIs) {
  TempFolder temp;
  struct Case {
    const char* label;
    std::string path;
    std::filesystem::file_type type;
  };
  const std::string pipe = (temp.path / "pipe").string();
  // A named pipe stands for a path that exists but is no regular file; the write must refuse it
  // rather than open it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  std::filesystem::create_directories(temp.path / "folder");
  const Case cases[] = {
      {"a pipe", pipe, std::filesystem::file_type::fifo},
      {"a folder", (temp.path / "folder").string(), std::filesystem::file_type::directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CollectLines();
    EXPECT_FALSE(WriteFileAtomically(c.path, "text"));
    const std::string printed = CollectedLines();
    EXPECT_NE(printed.find("cannot write " + c.path), std::string::npos) << printed;
    // symlink_status reports the entry itself, so a pipe or folder swapped for a regular file
    // would be caught here.
    EXPECT_EQ(std::filesystem::symlink_status(c.path).type(), c.type);
  }
  // The pipe and the folder are all that remain: a refused write leaves no temporary behind
  // either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path), std::filesystem::directory_iterator()), 2);
}

}  // namespace atomic_file_write_test
