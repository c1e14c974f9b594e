// Each kind of file the renderer's readers read, made as large as it tells (64 GB, sparse) or a
// FIFO, is refused before it is read, in one line that names the file, why and what is used
// instead, and the reader gives what it gives for a broken file of that kind.

#include "render/file_limits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/diagnostics.h"
#include "render/animation_desc.h"
#include "render/atlas_description.h"
#include "render/file_list.h"
#include "render/sprite_sheet.h"
#include "render/ui_layout.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"

namespace {

struct Kind {
  const char* name;
  // A good file of the kind, before the hole.
  const char* contents;
  // The bound as the line tells it.
  const char* bound;
  // The line is `before` + path + ": " + why + `after`.
  const char* before;
  const char* after;
  // Reads the file as the game does: the lines its problems print, and whether what it gave is
  // what a broken file gives.
  std::function<std::string(const std::string& path, bool& asBroken)> read;
};

template <typename Value>
std::string Printed(const ReadResult<Value>& read) {
  return Diagnostics::Printed(read.problems);
}

TEST(RendererFileLimits, EachKindPastItsBoundOrAFifoIsRefusedInOneLineAndReadAsBroken) {
  const Kind kinds[] = {
      {"layout", R"xml(<L Scale="(1,1)"><A/></L>)xml", "1 MB", "ERROR: Layout file ", "; the interface has only its root",
       [](const std::string& path, bool& asBroken) {
         const auto read = ReadUILayout(path);
         asBroken = !read.value;
         return Printed(read);
       }},
      {"animation file", "<A><S><animSetName>Walk</animSetName></S></A>", "1 MB", "ERROR: Animation file ",
       "; no animation set is read from it",
       [](const std::string& path, bool& asBroken) {
         const auto read = ReadAnimationDescription(path);
         asBroken = !read.value;
         return Printed(read);
       }},
      {"sprite sheet",
       R"(<TextureAtlas imagePath="S.png" width="4" height="4"><sprite n="a0" x="0" y="0" w="1" h="1"/></TextureAtlas>)",
       "4 MB", "Sprite sheet: ", "; the sheet is empty",
       [](const std::string& path, bool& asBroken) {
         const auto read = LoadSpriteSheetFile(path, "SS_Huge", "");
         asBroken = read.value.name.empty() && read.value.frames.empty();
         return Printed(read);
       }},
      {"file list", R"(<Files><Entry File="\a.png" Time="1/1/2000  0:0:0:0"/></Files>)", "4 MB", "File list: ",
       "; every file counts as changed",
       [](const std::string& path, bool& asBroken) {
         const auto read = ReadTimedFileList(path);
         asBroken = !read.value;
         return Printed(read);
       }},
      {"atlas description",
       R"xml(<Atlas AtlasID="0" Width="4" Height="4" ItemNum="1"><A Rect="(L:0,T:4,R:4,B:0)"/></Atlas>)xml",
       "4 MB", "Graphics: atlas description ", "; the page has no images",
       [](const std::string& path, bool& asBroken) {
         const auto read = ReadAtlasDescription(path);
         asBroken = !read.value;
         return Printed(read);
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    TempFolder folder;
    struct Shape {
      const char* name;
      std::string path;
      std::string why;
    };
    const Shape shapes[] = {
        {"made 64 GB sparse", WriteSparse(folder, "Huge.xml", kind.contents),
         std::string("it holds 64 GB, more than the ") + kind.bound + " its kind may hold"},
        {"a FIFO", MakeFifo(folder, "Pipe.xml"), "it is not a regular file"},
    };
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(shape.name);
      ASSERT_FALSE(shape.path.empty());
      bool asBroken = false;
      CollectLines();
      const std::string printed = kind.read(shape.path, asBroken);
      EXPECT_EQ(CollectedLines(), "") << "the reader gives its line back";
      EXPECT_EQ(printed, kind.before + shape.path + ": " + shape.why + kind.after + "\n");
      EXPECT_TRUE(asBroken);
    }
  }
}

}  // namespace
