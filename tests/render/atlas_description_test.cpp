/*
 * Tests the atlas description file: WriteAtlasDescription puts a page's id, size, item count and
 * named rectangles into an XML file, and ReadAtlasDescription parses it back into an optional
 * description plus a list of problems, which it returns rather than prints. The cases check the
 * exact written text, a round trip of names that are not valid XML element names, reads of a
 * missing file and of malformed attributes, and that a failed write returns 1 and prints its lines
 * every time it fails.
 */
#include "render/atlas_description.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"

using L_Math::Rect;

namespace {

// Reads the whole file as text so that the written form can be compared byte for byte.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(AtlasDescription, WritesTheDocumentedFormAndReadsItBack) {
  TempFolder folder;
  const std::string path = (folder.path / "Atlas0.xml").string();
  AtlasDescription written;
  written.pageId = 0;
  written.itemCount = 2;
  written.width = 4096;
  written.height = 4096;
  // Rects run left, top, right, bottom, with top above bottom: each image is 100 wide and 50 high
  // and sits at the top of a 4096 page.
  written.items = {{"Door", Rect{0, 4096, 100, 4046}}, {"Wall", Rect{100, 4096, 200, 4046}}};
  ASSERT_EQ(WriteAtlasDescription(path, written), 0);
  // Attributes come in the order id, height, width, count, each coordinate is written with three
  // decimals, and each item is one element indented by four spaces.
  EXPECT_EQ(ReadAll(path),
            "<Atlas AtlasID=\"0\" Height=\"4096\" Width=\"4096\" ItemNum=\"2\">\n"
            "    <Door Rect=\"(L:0.000,T:4096.000,R:100.000,B:4046.000)\"/>\n"
            "    <Wall Rect=\"(L:100.000,T:4096.000,R:200.000,B:4046.000)\"/>\n"
            "</Atlas>\n");

  const ReadResult<std::optional<AtlasDescription>> result = ReadAtlasDescription(path);
  EXPECT_TRUE(result.problems.empty());
  ASSERT_TRUE(result.value.has_value());
  const AtlasDescription& read = *result.value;
  EXPECT_EQ(read.pageId, 0);
  EXPECT_EQ(read.itemCount, 2);
  EXPECT_EQ(read.width, 4096u);
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[1].name, "Wall");
  EXPECT_EQ(read.items[1].rect, (Rect{100, 4096, 200, 4046}));
}

TEST(AtlasDescription, NamesThatCannotBeElementNamesSurviveTheRoundTrip) {
  TempFolder folder;
  const std::string path = (folder.path / "Atlas0.xml").string();
  AtlasDescription written;
  // Each name breaks element-name rules in its own way: a leading digit with a space, an
  // ampersand, angle brackets, non-ASCII UTF-8 bytes and a leading dash; the plain name checks
  // that ordinary names still pass.
  const char* const names[] = {"2x door", "a&b", "plain", "<tag>", "caf\xc3\xa9", "-dash"};
  for (const char* name : names) written.items.push_back({name, Rect{1, 2, 3, 4}});
  ASSERT_EQ(WriteAtlasDescription(path, written), 0);

  const std::optional<AtlasDescription> result = ReadAtlasDescription(path).value;
  ASSERT_TRUE(result.has_value());
  const AtlasDescription& read = *result;
  ASSERT_EQ(read.items.size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(read.items[i].name, names[i]);
    EXPECT_EQ(read.items[i].rect, (Rect{1, 2, 3, 4}));
  }
}

TEST(AtlasDescription, MissingAndMalformedParts) {
  TempFolder folder;
  // This collector is installed only to show that the reader sends nothing to the shared
  // diagnostics; its records are checked to be empty at the end.
  Diagnostics::Collector elsewhere;
  const ReadResult<std::optional<AtlasDescription>> none = ReadAtlasDescription((folder.path / "none.xml").string());
  EXPECT_FALSE(none.value.has_value());
  EXPECT_TRUE(none.problems.empty()) << "the page's reader tells of a missing description";

  // Height is absent, Width is not a number, B has no Rect and C has a bad coordinate, so only A
  // and D survive and both sizes read as 0; ItemNum says 3 while four elements follow.
  const std::string path = folder.Write(
      "Atlas3.xml",
      "<Atlas AtlasID=\"7\" Width=\"wide\" ItemNum=\"3\"><A Rect=\"(L:1,T:2,R:3,B:4)\"/><B/>"
      "<C Rect=\"(L:x,T:2,R:3,B:4)\"/><D Rect=\"(L:5,T:6,R:7,B:8)\"/></Atlas>");
  const ReadResult<std::optional<AtlasDescription>> result = ReadAtlasDescription(path);
  ASSERT_TRUE(result.value.has_value());
  const AtlasDescription& read = *result.value;
  EXPECT_EQ(read.pageId, 7);
  EXPECT_EQ(read.height, 0u);
  EXPECT_EQ(read.width, 0u);
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[0].name, "A");
  EXPECT_EQ(read.items[1].name, "D");
  const std::string printed = Diagnostics::Printed(result.problems);
  EXPECT_NE(printed.find("Width \"wide\" is not a number"), std::string::npos) << printed;
  EXPECT_NE(printed.find("image B has no readable Rect"), std::string::npos) << printed;
  EXPECT_NE(printed.find("image C has no readable Rect"), std::string::npos) << printed;
  EXPECT_TRUE(elsewhere.Records().empty()) << "the reader gives its lines back rather than telling them";
}

// A write that fails is told each time it fails, as printed.
TEST(AtlasDescription, EachFailedWriteIsPrinted) {
  TempFolder folder;
  const std::string path = (folder.path / "no" / "such" / "Atlas0.xml").string();
  testing::internal::CaptureStdout();
  // Both calls print the same two lines, so a repeated failure is not silenced after the first
  // one.
  EXPECT_EQ(WriteAtlasDescription(path, AtlasDescription{}), 1);
  EXPECT_EQ(WriteAtlasDescription(path, AtlasDescription{}), 1);
  const std::string lines = "ERROR: cannot write " + path + ": No such file or directory; nothing is written\n" +
                            "Graphics: Could not write atlas description " + path + "\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), lines + lines);
}

TEST(AtlasDescription, AFailedWriteIsReported) {
  TempFolder folder;
  CollectLines();
  EXPECT_EQ(WriteAtlasDescription((folder.path / "no" / "such" / "Atlas0.xml").string(),
                                  AtlasDescription{}),
            1);
  EXPECT_NE(CollectedLines().find("Could not write"), std::string::npos);
  // This runs only where /dev/full exists: opening it succeeds but writing fails, so the 2000
  // items test a failure that comes after the open rather than at it.
  if (std::ifstream("/dev/full").good()) {
    CollectLines();
    AtlasDescription big;
    big.items.assign(2000, AtlasItem{"Image", Rect{}});
    EXPECT_EQ(WriteAtlasDescription("/dev/full", big), 1);
    EXPECT_NE(CollectedLines().find("Could not write"), std::string::npos);
  }
}
