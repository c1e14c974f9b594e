/*
 * Tests the reader of the XML file list and the resource tree that uses it. ReadTimedFileList
 * turns each Entry's File and Time attributes into a key and a DateTime, in file order, and hands
 * back its problems with the result. ReadFileTimeStamp parses one time string. A resource tree
 * built over a folder holding Files.xml marks a file modified unless its write time equals the
 * listed one.
 */
#include "render/file_list.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/file_write_time.h"

#include "tests/platform/temp_folder.h"
#include "tests/render/resource_root.h"

// Entries keep file order and duplicates; "7/3/2014  16:5:9:250" reads as day 7, month 3, year
// 2014, then hour, minute, second and millisecond.
TEST(FileList, ReadsKeysAndTimesInFileOrder) {
  TempFolder folder;
  const std::string path = folder.Write(
      "Files.xml",
      "<?xml version=\"1.0\"?><Files>"
      "<Entry File=\"\\Textures\\Door.png\" Time=\"7/3/2014  16:5:9:250\"/>"
      "<Entry File=\"\\Readme.Readme\" Time=\"1/1/2000  0:0:0:0\"/>"
      "<Entry File=\"\\Textures\\Door.png\" Time=\"8/3/2014  1:2:3:4\"/>"
      "</Files>");
  const ReadResult<std::optional<std::vector<TimedFileEntry>>> read = ReadTimedFileList(path);
  EXPECT_TRUE(read.problems.empty());
  ASSERT_TRUE(read.value.has_value());
  const std::vector<TimedFileEntry>& entries = *read.value;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "\\Textures\\Door.png");
  const DateTime& time = entries[0].time;
  EXPECT_EQ(time.day, 7u);
  EXPECT_EQ(time.month, 3u);
  EXPECT_EQ(time.year, 2014u);
  EXPECT_EQ(time.hour, 16u);
  EXPECT_EQ(time.minute, 5u);
  EXPECT_EQ(time.second, 9u);
  EXPECT_EQ(time.millisecond, 250u);
  // The repeated key stays a separate third entry, not merged into the first; its own day, 8,
  // shows it was not overwritten.
  EXPECT_EQ(entries[2].key, entries[0].key);
  EXPECT_EQ(entries[2].time.day, 8u);
}

TEST(FileList, MissingFileGivesOneAndEntriesWithoutFileOrTimeAreSkipped) {
  TempFolder folder;
  // This collector is alive during the reads; the check below shows the reader's lines came back
  // only in read.problems.
  Diagnostics::Collector elsewhere;
  // The file does not exist yet: no value and no problems, unlike a list that exists but is
  // faulty.
  const ReadResult<std::optional<std::vector<TimedFileEntry>>> none = ReadTimedFileList((folder.path / "Files.xml").string());
  EXPECT_FALSE(none.value.has_value());
  EXPECT_TRUE(none.problems.empty()) << "a first start has no list yet";

  // The first entry lacks File and the second lacks Time, so only the third survives and each skip
  // adds one problem.
  const std::string path = folder.Write(
      "Files.xml",
      "<Files><Entry Time=\"1/1/2000  0:0:0:0\"/><Entry File=\"\\a.png\"/>"
      "<Entry File=\"\\b.png\" Time=\"2/1/2000  0:0:0:0\"/></Files>");
  const ReadResult<std::optional<std::vector<TimedFileEntry>>> read = ReadTimedFileList(path);
  ASSERT_TRUE(read.value.has_value());
  const std::vector<TimedFileEntry>& entries = *read.value;
  const std::string printed = Diagnostics::Printed(read.problems);
  EXPECT_TRUE(elsewhere.Records().empty()) << "the reader gives its lines back rather than telling them";
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "\\b.png");
  EXPECT_NE(printed.find("lacks File"), std::string::npos) << printed;
  EXPECT_NE(printed.find("lacks Time"), std::string::npos) << printed;
}

TEST(FileList, AShortTimeLeavesTheFieldsItDoesNotSupplyAtZero) {
  // Only the date is given; hour, minute, second and millisecond stay 0.
  const DateTime time = ReadFileTimeStamp("7/3/2014");
  EXPECT_EQ(time.year, 2014u);
  EXPECT_EQ(time.hour, 0u);
  EXPECT_EQ(time.millisecond, 0u);
}

TEST(FileList, TheResourceTreeMarksFilesWhoseListedTimeMatches) {
  TempFolder folder;
  folder.Write("Textures/Door.png", "door");
  folder.Write("Textures/Wall.png", "wall");
  folder.Write("Textures/New.png", "new");
  DateTime door;
  DateTime wall;
  {
    ScopedResourceRoot listing(folder.path);
    ASSERT_TRUE(GetFileWriteTime(listing.resources().FindFile("Door", "png"), door));
    ASSERT_TRUE(GetFileWriteTime(listing.resources().FindFile("Wall", "png"), wall));
  }
  // Wall's listed time is one millisecond off, with 999 wrapping to 0, so it no longer matches;
  // Door is listed exactly and New.png is not listed at all.
  wall.millisecond = (wall.millisecond + 1) % 1000;
  std::ostringstream list;
  // The times are written with DateTime's stream output, which the reader must parse back to the
  // same values for Door to match.
  list << "<?xml version=\"1.0\"?><Files>"
       << "<Entry File=\"\\Textures\\Door.png\" Time=\"" << door << "\"/>"
       << "<Entry File=\"\\Textures\\Wall.png\" Time=\"" << wall << "\"/></Files>";
  folder.Write("Files.xml", list.str());

  ScopedResourceRoot listing(folder.path);
  EXPECT_FALSE(listing.resources().FindFile("Door", "png").modified);
  EXPECT_TRUE(listing.resources().FindFile("Wall", "png").modified);
  EXPECT_TRUE(listing.resources().FindFile("New", "png").modified);
}
