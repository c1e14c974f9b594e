// A layout, sprite sheet, animation file, file list or atlas description whose text stops parsing
// is read as far as it parses: each whole element before the fault is read, and one line says
// where the file is malformed and what of it is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/diagnostics.h"
#include "render/animation_desc.h"
#include "render/atlas_description.h"
#include "render/file_list.h"
#include "render/sprite_sheet.h"
#include "render/ui_layout.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/temp_folder.h"

namespace malformed_xml_test {

struct Kind {
  const char* name;
  // A good file of the kind, on one line.
  const char* contents;
  // The lines begin with `before` + path + ": ".
  const char* before;
  // What the line says is read of the whole content before the fault, and what is used when
  // nothing before the fault parsed.
  const char* readUpToTheFault;
  const char* nothingRead;
  // Reads the file as the game does: what it gave, told in a text, with the lines it printed.
  std::function<std::string(const std::string& path, std::string& printed)> read;
};

template <typename Value>
std::string Printed(const ReadResult<Value>& read) {
  return Diagnostics::Printed(read.problems);
}

std::string Names(const std::vector<UIElementDesc>& elements) {
  std::string names;
  for (const UIElementDesc& element : elements) names += element.name + "(" + Names(element.children) + ")";
  return names;
}

TEST(ContentReaders, AFileWhoseContentIsFollowedByAStrayBracketGivesWhatItHeldWithALineSayingWhere) {
  const Kind kinds[] = {
      {"layout", R"xml(<L Scale="(1,1)"><A><B/></A><C/></L>)xml", "ERROR: Layout file ",
       "what parsed before that is read: 3 elements", "the interface has only its root",
       [](const std::string& path, std::string& printed) {
         const auto read = ReadUILayout(path);
         printed = Printed(read);
         return read.value ? "root scale " + std::to_string(read.value->scale.x) + " " + Names(read.value->elements)
                           : std::string("none");
       }},
      {"sprite sheet",
       R"(<TextureAtlas imagePath="S.png" width="4" height="4"><sprite n="a0" x="2" y="0" w="1" h="1"/></TextureAtlas>)",
       "Sprite sheet: ", "what parsed before that is read: 1 frame", "the sheet is empty",
       [](const std::string& path, std::string& printed) {
         const auto read = LoadSpriteSheetFile(path, "SS_Stray", "");
         printed = Printed(read);
         std::string held = read.value.name + " " + read.value.imagePath;
         for (const auto& [key, frame] : read.value.frames) held += " " + key + " at " + std::to_string(frame.x);
         return held;
       }},
      {"animation file",
       "<A><S><animSetName>Walk</animSetName></S><S><animSetName>Run</animSetName></S></A>",
       "ERROR: Animation file ", "what parsed before that is read: 2 animation sets",
       "no animation set is read from it",
       [](const std::string& path, std::string& printed) {
         const auto read = ReadAnimationDescription(path);
         printed = Printed(read);
         if (!read.value) return std::string("none");
         std::string held;
         for (const AnimationSetDesc& set : *read.value) held += set.animSetName + " ";
         return held;
       }},
      {"file list", R"(<Files><Entry File="\a.png" Time="1/1/2000  0:0:0:0"/></Files>)", "File list: ",
       "what parsed before that is read: 1 entry", "every file counts as changed",
       [](const std::string& path, std::string& printed) {
         const auto read = ReadTimedFileList(path);
         printed = Printed(read);
         if (!read.value) return std::string("none");
         std::string held;
         for (const TimedFileEntry& entry : *read.value) held += entry.key + " " + std::to_string(entry.time.year) + " ";
         return held;
       }},
      {"atlas description",
       R"xml(<Atlas AtlasID="3" Width="4" Height="4" ItemNum="2"><A Rect="(L:0,T:4,R:4,B:0)"/><Image Name="b c" Rect="(L:1,T:2,R:3,B:0)"/></Atlas>)xml",
       "Graphics: atlas description ", "what parsed before that is read: 2 images", "the page has no images",
       [](const std::string& path, std::string& printed) {
         const auto read = ReadAtlasDescription(path);
         printed = Printed(read);
         if (!read.value) return std::string("none");
         std::string held = "page " + std::to_string(read.value->pageId);
         for (const AtlasItem& item : read.value->items) held += " " + item.name + " " + std::to_string(item.rect.left);
         return held;
       }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    TempFolder folder;
    std::string printed;
    const std::string whole = kind.read(folder.Write("Whole.xml", kind.contents), printed);
    ASSERT_EQ(printed, "") << "the good file reads without a line";

    // The whole content, then a stray "<" on the line after it.
    const std::string stray = folder.Write("Stray.xml", std::string(kind.contents) + "\n<");
    CollectLines();
    EXPECT_EQ(kind.read(stray, printed), whole);
    EXPECT_EQ(CollectedLines(), "") << "the reader gives its line back";
    EXPECT_EQ(printed, kind.before + stray + ": it is malformed at line 2 (XML_ERROR_PARSING); " +
                           kind.readUpToTheFault + "\n");

    // The content cut short before its end: nothing whole came before the fault.
    const std::string cut = folder.Write("Cut.xml", std::string(kind.contents).substr(0, 20));
    kind.read(cut, printed);
    EXPECT_EQ(printed.rfind(kind.before + cut + ": it is malformed at line 1 (XML_ERROR_", 0), 0u) << printed;
    EXPECT_NE(printed.find("), with no "), std::string::npos) << printed;
    EXPECT_EQ(printed.substr(printed.size() - std::string(kind.nothingRead).size() - 3),
              std::string("; ") + kind.nothingRead + "\n")
        << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  }
}

}  // namespace malformed_xml_test
