#include "core/attribute_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"

namespace attribute_file_test {

TEST(ReadAttributeFile, GivesTheTablesOrTheProblemWithoutPrinting) {
  struct Case {
    const char* label;
    // Null: no file at all.
    const char* text;
    std::optional<AttributeTables> tables;
    // What follows "ERROR: attribute file <path>" in the one problem; null for none.
    const char* problem;
  };
  const Case cases[] = {
      {"good file", "<GlobalAttribTable><Config><A>1</A><B/></Config><Levels/></GlobalAttribTable>",
       AttributeTables{{"Config", {{"A", "1"}, {"B", ""}}}, {"Levels", {}}}, nullptr},
      {"any root name", "<Root><T><K>v</K></T></Root>", AttributeTables{{"T", {{"K", "v"}}}}, nullptr},
      {"empty root", "<GlobalAttribTable/>", AttributeTables{}, nullptr},
      {"missing file", nullptr, std::nullopt, nullptr},
      {"broken file", "<A><B></A>", std::nullopt, " cannot be read: "},
      {"empty file", "", std::nullopt, " cannot be read: "},
      {"only a comment", "<!-- only a comment -->", std::nullopt, " has no root element"},
  };
  TempFolder temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string path =
        c.text == nullptr ? (temp.path / "missing.xml").string() : temp.Write("file.xml", c.text);
    CollectLines();
    const ReadResult<std::optional<AttributeTables>> read = ReadAttributeFile(path);
    EXPECT_EQ(CollectedLines(), "");
    EXPECT_EQ(read.value, c.tables);
    if (c.problem == nullptr) {
      EXPECT_TRUE(read.problems.empty());
      continue;
    }
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].severity, Diagnostics::Severity::ERROR);
    EXPECT_EQ(read.problems[0].text.rfind("ERROR: attribute file " + path + c.problem, 0), 0u)
        << read.problems[0].text;
  }
}

// A file that is there but no regular file of at most the attribute files' bound is not read: no
// tables and one problem, as a broken file gives; nothing waits on the FIFO.
TEST(ReadAttributeFile, AFileThereButNotReadIsOneProblem) {
  TempFolder temp;
  struct Case {
    const char* label;
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"made 64 GB sparse", WriteSparse(temp, "Config.xml", "<GlobalAttribTable/>"),
       " cannot be read: it holds 64 GB, more than the 1 MB its kind may hold"},
      {"a FIFO", MakeFifo(temp, "Pipe.xml"), " cannot be read: it is not a regular file"},
      {"a folder", temp.path.string(), " cannot be read: it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_FALSE(c.path.empty());
    const ReadResult<std::optional<AttributeTables>> read = ReadAttributeFile(c.path);
    EXPECT_EQ(read.value, std::nullopt);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].text, "ERROR: attribute file " + c.path + c.why);
  }
}

}  // namespace attribute_file_test
