/*
 * These tests run the resource manager singleton over temporary folder trees. Each test writes
 * files, then lists the tree through List(), which sets a root relative to the executable's folder
 * before StartUp. They check the pre-order numbering of folders and files, and lookups by name,
 * extension and folder. They also cover text reads that normalise CRLF or refuse odd files with
 * one printed line, image loading, and the modified flag taken from a stored list of write times.
 * The fixture's destructor shuts the singleton down, so no listing outlives its test.
 */
#include "core/resource_manager.h"

#include <gtest/gtest.h>
#include <lodepng.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_write_time.h"
#include "core/image_file.h"
#include "core/paths.h"
#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"

namespace resource_manager_test {

using EngineManagers::ResourceManager;

// The bound the texts of these tests are read within.
constexpr std::int64_t TEXT_BYTES = 1 << 20;

// Every channel of every pixel, alpha included, is `fill`, so a decoded image can be compared with
// a vector of one repeated byte.
std::string Png(unsigned width, unsigned height, unsigned char fill) {
  std::vector<unsigned char> rgba(width * height * 4, fill);
  std::vector<unsigned char> encoded;
  lodepng::encode(encoded, rgba, width, height);
  return std::string(encoded.begin(), encoded.end());
}

// ResourceManager::Instance() is shared by every test here. The destructor's ShutDown is what
// clears the previous tree before the next test lists its own.
class ResourceTreeTest : public ::testing::Test {
 protected:
  ~ResourceTreeTest() override { resources.ShutDown(); }

  // Lists the temporary tree the way start-up does: a root relative to the executable's folder.
  void List() {
    std::string relative = std::filesystem::relative(temp.path, GetExeFolder()).string();
    resources.SetResourceRoot("/" + relative + "/");
    resources.StartUp();
  }

  std::vector<std::string> Names(const std::vector<ResourceFile>& files) {
    std::vector<std::string> names;
    // A file's folder already starts and ends with '/', so the names come out as
    // "/Textures/a.png".
    for (const ResourceFile& file : files) names.push_back(file.folder + file.name + "." + file.extension);
    return names;
  }

  TempFolder temp;
  ResourceManager& resources = ResourceManager::Instance();
};

// Files are numbered before subfolders and sorted by name, not by order of writing. Here root is
// 1, f1 is 2, f2 is 3, D is 4 and D/g is 5.
TEST_F(ResourceTreeTest, IdsArePreOrderFilesBeforeSubfolders) {
  temp.Write("f2", "");
  temp.Write("D/g", "");
  temp.Write("f1", "");
  List();
  const ResourceFolder& root = resources.GetRootFolder();
  EXPECT_EQ(root.id, 1);
  EXPECT_EQ(root.relativePath, "/");
  ASSERT_EQ(root.files.size(), 2u);
  EXPECT_EQ(root.files[0].name, "f1");
  EXPECT_EQ(root.files[0].id, 2);
  EXPECT_EQ(root.files[1].id, 3);
  ASSERT_EQ(root.subfolders.size(), 1u);
  EXPECT_EQ(root.subfolders[0].id, 4);
  EXPECT_EQ(root.subfolders[0].relativePath, "/D/");
  EXPECT_EQ(root.subfolders[0].files[0].id, 5);
  EXPECT_EQ(root.subfolders[0].files[0].folder, "/D/");
  EXPECT_EQ(ReadWholeFile(root.subfolders[0].files[0].fullPath), "");
  // With no file list reader set, a fresh listing marks each file as modified.
  EXPECT_TRUE(root.files[0].modified);

  // After ShutDown the root id is 0 and the root path is empty.
  resources.ShutDown();
  EXPECT_EQ(resources.GetRootFolder().id, 0);
  EXPECT_TRUE(resources.GetResourceRoot().empty());
  List();
  EXPECT_EQ(resources.GetRootFolder().id, 1) << "a new listing numbers from 1 again";
}

TEST_F(ResourceTreeTest, LookupsByFolderNameAndExtension) {
  temp.Write("a.png", "root");
  temp.Write("Readme", "read me");
  temp.Write("archive.tar.gz", "");
  temp.Write(".hidden", "");
  temp.Write("UI/panel.xml", "");
  temp.Write("Textures/a.png", "textures");
  temp.Write("Textures/b.png", "");
  temp.Write("Textures/UI/icon.png", "");
  temp.Write("Textures/UI/frame.xml", "");
  temp.Write("Empty/.keep", "");
  List();

  struct Case {
    const char* name;
    const char* extension;
    const char* folder;
    const char* expectedFolder;  // null: not found
  };
  // Names and extensions compare with case. An empty folder searches the whole tree in pre-order,
  // which is why the root's a.png wins over Textures/a.png. A named folder is the root's direct
  // subfolder, searched together with its own subfolders. A file without a dot is found by an
  // empty extension or by its own name as the extension, and ".hidden" has an empty name.
  const Case cases[] = {
      {"a", "png", "", "/"},
      {"a", "png", "Textures", "/Textures/"},
      {"a", "", "", "/"},
      {"A", "png", "", nullptr},
      {"a", "PNG", "", nullptr},
      {"icon", "png", "UI", nullptr},  // UI means the root's own UI folder
      {"icon", "png", "Textures", "/Textures/UI/"},
      {"frame", "xml", "", "/Textures/UI/"},
      {"Readme", "", "", "/"},
      {"Readme", "Readme", "", "/"},
      {"archive.tar", "gz", "", "/"},
      {"", "hidden", "", "/"},
      {"a", "png", "Nowhere", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "." + c.extension + " in " + c.folder);
    ResourceFile file = resources.FindFile(c.name, c.extension, c.folder);
    if (!c.expectedFolder) {
      // A miss returns a record whose id is 0, never a failure.
      EXPECT_EQ(file.id, 0);
      continue;
    }
    EXPECT_NE(file.id, 0);
    EXPECT_EQ(file.folder, c.expectedFolder);
  }

  EXPECT_EQ(ReadResourceText("Readme", "", TEXT_BYTES), "read me");
  EXPECT_EQ(ReadResourceText("a", "png", TEXT_BYTES), "root");
  // A missing resource reads as empty text.
  EXPECT_EQ(ReadResourceText("nothing", "", TEXT_BYTES), "");

  // The list follows pre-order across the whole tree. An empty extension matches nothing, even
  // though FindFile accepts one.
  EXPECT_EQ(Names(resources.GetFilesByExtension("png", "")),
            (std::vector<std::string>{"/a.png", "/Textures/a.png", "/Textures/b.png",
                                      "/Textures/UI/icon.png"}));
  EXPECT_EQ(Names(resources.GetFilesByExtension("png", "Textures")),
            (std::vector<std::string>{"/Textures/a.png", "/Textures/b.png", "/Textures/UI/icon.png"}));
  EXPECT_TRUE(resources.GetFilesByExtension("png", "Nowhere").empty());
  EXPECT_TRUE(resources.GetFilesByExtension("", "").empty());

  // GetFolderFiles takes only the folder's direct files, leaving out Textures/UI/icon.png.
  // CountFolderFiles counts ".keep" in Empty, and an empty name finds no folder.
  EXPECT_EQ(Names(resources.GetFolderFiles("Textures")),
            (std::vector<std::string>{"/Textures/a.png", "/Textures/b.png"}));
  EXPECT_EQ(resources.CountFolderFiles("UI"), 1);
  EXPECT_EQ(resources.CountFolderFiles("Empty"), 1);
  EXPECT_EQ(resources.CountFolderFiles("Nowhere"), 0);
  EXPECT_EQ(resources.CountFolderFiles(""), 0);

  // FindFolder hands back a folder with id 0 on a miss, so these lines dereference its result
  // without a null check.
  EXPECT_EQ(resources.FindFolder("UI")->relativePath, "/UI/");
  EXPECT_EQ(resources.FindFolder("Nowhere")->id, 0);
  EXPECT_EQ(resources.FindFolder("Textures")->ResourceFolderFind("UI")->relativePath,
            "/Textures/UI/");
  EXPECT_EQ(resources.GetRootFolder().ResourceFolderFind("")->id, 0);
}

// Two directory links lead back up the tree. The listing must finish, print a line naming each
// link, and still count one.json exactly once.
TEST_F(ResourceTreeTest, ListingEndsOnAFolderSymlinkLoop) {
  temp.Write("Levels/one.json", "{}");
  std::filesystem::create_directory_symlink(temp.path, temp.path / "Levels/back_to_root");
  std::filesystem::create_directory_symlink(temp.path / "Levels", temp.path / "Levels/self");
  CollectLines();
  List();
  std::string printed = CollectedLines();

  EXPECT_NE(printed.find("back_to_root"), std::string::npos) << printed;
  EXPECT_NE(printed.find("self"), std::string::npos) << printed;
  EXPECT_EQ(resources.GetFilesByExtension("json").size(), 1u);
}

// A root written with backslashes is turned into forward slashes before it is joined to the
// executable's folder.
TEST_F(ResourceTreeTest, ResourceRootAcceptsBackslashes) {
  temp.Write("Shaders/BasicVertexShader", "void main() {}");
  std::string relative = std::filesystem::relative(temp.path, GetExeFolder()).string();
  resources.SetResourceRoot("\\" + relative + "\\");
  resources.StartUp();
  EXPECT_EQ(resources.GetResourceRoot(), GetExeFolder() + "/" + relative + "/");
  EXPECT_EQ(ReadResourceText("BasicVertexShader", "", TEXT_BYTES), "void main() {}");
}

// CRLF pairs become LF, so blank lines survive. A CR that is not followed by LF stays in the text.
TEST_F(ResourceTreeTest, TextWithCrLfReadsLikeLf) {
  temp.Write("lf.txt", "one\ntwo\n\nthree");
  temp.Write("crlf.txt", "one\r\ntwo\r\n\r\nthree");
  temp.Write("cr.txt", "a\rb\r");
  List();
  EXPECT_EQ(ReadResourceText("crlf", "txt", TEXT_BYTES), ReadResourceText("lf", "txt", TEXT_BYTES));
  EXPECT_EQ(ReadResourceText("cr", "txt", TEXT_BYTES), "a\rb\r") << "a lone CR is text";
}

// A text that is no regular file of at most its bound (a shader made 64 GB sparse, a FIFO) is
// taken as empty, as a missing one, with one line; nothing waits on the FIFO.
TEST_F(ResourceTreeTest, TextThatIsNotReadIsEmptyWithOneLine) {
  struct Case {
    const char* name;
    std::string path;
    const char* why;
  };
  const Case cases[] = {
      {"HugeVertexShader", WriteSparse(temp, "Shaders/HugeVertexShader", "void main() {}"),
       ": it holds 64 GB, more than the 1 MB its kind may hold; its text is taken as empty\n"},
      {"PipeVertexShader", MakeFifo(temp, "Shaders/PipeVertexShader"),
       ": it is not a regular file; its text is taken as empty\n"},
  };
  List();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    // The line names the file as the listing reached it.
    const std::string listed = resources.FindFile(c.name, "").fullPath;
    // The listed path is built through the executable-relative root, so its text may differ from
    // the helper's. The canonical forms compare the file itself.
    ASSERT_EQ(std::filesystem::weakly_canonical(listed), std::filesystem::weakly_canonical(c.path));
    CollectLines();
    EXPECT_EQ(ReadResourceText(c.name, "", TEXT_BYTES), "");
    // The line is exactly "ERROR: ", the path as listed, then the reason, and the collector holds
    // only this read's output.
    EXPECT_EQ(CollectedLines(), "ERROR: " + listed + c.why);
  }
}

// LoadImageFile fills RGBA bytes and the size for "png" files. Other extensions and missing files
// leave the output untouched. A file the decoder rejects clears the pixels and prints a line
// naming it.
TEST_F(ResourceTreeTest, ImagesLoadByExtension) {
  temp.Write("Textures/red.png", Png(3, 2, 200));
  temp.Write("Textures/broken.png", "not a png");
  temp.Write("Textures/notes.txt", "");
  List();

  std::vector<unsigned char> pixels;
  unsigned width = 0, height = 0;
  LoadImageFile(pixels, width, height, "red", "png", "Textures");
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  EXPECT_EQ(pixels, std::vector<unsigned char>(3 * 2 * 4, 200));

  pixels.assign(1, 7);
  LoadImageFile(pixels, width, height, "notes", "", "Textures");
  EXPECT_EQ(pixels, std::vector<unsigned char>(1, 7)) << "other extensions leave out alone";
  LoadImageFile(pixels, width, height, "missing", "png", "");
  EXPECT_EQ(pixels, std::vector<unsigned char>(1, 7));

  CollectLines();
  LoadImageFile(pixels, width, height, "broken", "png", "Textures");
  EXPECT_NE(CollectedLines().find("broken.png"), std::string::npos) << "the reader's problem is printed";
  EXPECT_TRUE(pixels.empty());
}

// The list reader is a plain function with no context, so its input and the path it was asked for
// live in globals.
std::vector<TimedFileEntry> storedList;
std::string listPathAsked;

// Entries are appended, not replaced, so whatever the manager passed in stays ahead of them.
void ReadStoredList(const std::string& path, std::vector<TimedFileEntry>& entries) {
  listPathAsked = path;
  entries.insert(entries.end(), storedList.begin(), storedList.end());
}

TEST_F(ResourceTreeTest, FilesWithTheStoredTimeAreUnchanged) {
  std::string door = temp.Write("Textures/Door.png", "");
  temp.Write("Textures/Wall.png", "");
  temp.Write("Textures/Roof.png", "");
  temp.Write("Textures/Floor.png", "");
  std::string list = temp.Write("Data/Files.xml", "");
  // One fixed time for every image, so that their times differ only where the list says so.
  auto fixed = std::filesystem::last_write_time(door) - std::chrono::hours(1);
  for (const char* image : {"Door", "Wall", "Roof", "Floor"}) {
    std::filesystem::last_write_time(temp.path / "Textures" / (std::string(image) + ".png"), fixed);
  }
  ResourceFile doorRecord;
  doorRecord.id = 1;
  doorRecord.fullPath = door;
  DateTime time;
  ASSERT_TRUE(GetFileWriteTime(doorRecord, time));
  EXPECT_GE(time.year, 2000u);
  DateTime later = time;
  // One millisecond later, taken modulo 1000 so that 999 wraps to 0, gives a time that differs
  // from `time` by a millisecond and no more.
  later.millisecond = (later.millisecond + 1) % 1000;

  List();
  for (const ResourceFile& file : resources.GetFilesByExtension("png")) {
    SCOPED_TRACE(file.name);
    EXPECT_TRUE(file.modified) << "no list reader: every file counts as modified";
  }
  resources.ShutDown();

  // Door matches exactly. Wall matches despite its backslashes. Roof's first entry is `later`, and
  // only the first entry of a key counts. Floor's folder is written lower-case, so its key does
  // not match.
  storedList = {{"/Textures/Door.png", time},
                {"\\Textures\\Wall.png", time},
                {"/Textures/Roof.png", later},
                {"/Textures/Roof.png", time},
                {"/textures/Floor.png", time}};
  // The reader is cleared right after listing so that later listings of the shared singleton do
  // not call it. It is asked for Data/Files.xml inside the tree.
  resources.SetFileListReader(ReadStoredList);
  List();
  resources.SetFileListReader(nullptr);

  EXPECT_TRUE(std::filesystem::equivalent(listPathAsked, list)) << listPathAsked;
  EXPECT_FALSE(resources.FindFile("Door", "png").modified);
  EXPECT_FALSE(resources.FindFile("Wall", "png").modified) << "keys with backslashes match";
  EXPECT_TRUE(resources.FindFile("Roof", "png").modified) << "the first entry of a key counts";
  EXPECT_TRUE(resources.FindFile("Floor", "png").modified) << "keys compare with case";
  EXPECT_FALSE(GetFileWriteTime(EmptyResourceFile(), time));
}

}  // namespace resource_manager_test
