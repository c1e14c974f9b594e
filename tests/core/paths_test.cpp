/*
 * Table-driven cases check the path helpers. The extension is whatever follows the last dot, even
 * across folder separators. Stripping removes only that last extension, and can drop the folders
 * too. The executable's folder matches the process's own link under /proc. Backslashes all become
 * forward slashes.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace paths_test {

TEST(Paths, FileExtensionIsTheTextAfterTheLastDot) {
  struct Case {
    const char* path;
    const char* extension;
  };
  // "a.b\\c" and "dir.d/file" show that the search for the last dot does not stop at a separator,
  // so a dot in a folder name makes the rest of the path the extension. A trailing dot or no dot
  // at all gives an empty one.
  const Case cases[] = {{"a.png", "png"},        {"archive.tar.gz", "gz"}, {"a.b\\c", "b\\c"},
                        {"Readme", ""},          {"dir.d/file", "d/file"}, {"trailing.", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFileExtension(c.path), c.extension);
  }
}

TEST(Paths, StripFileExtensionWithAndWithoutFolders) {
  struct Case {
    const char* path;
    bool keepFolders;
    const char* stripped;
  };
  // Without folders, both '/' and '\\' count as separators. Only the last extension goes, so
  // "archive.tar.gz" becomes "archive.tar".
  const Case cases[] = {{"Sprites/Hero.png", true, "Sprites/Hero"},
                        {"Sprites/Hero.png", false, "Hero"},
                        {"Sprites\\Hero.png", false, "Hero"},
                        {"Hero", false, "Hero"},
                        {"a/b/archive.tar.gz", false, "archive.tar"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(StripFileExtension(c.path, c.keepFolders), c.stripped);
  }
}

TEST(Paths, ExeFolderHoldsThisProgram) {
  std::string folder = GetExeFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(std::filesystem::read_symlink("/proc/self/exe").parent_path().string(), folder);
}

TEST(Paths, BackslashesBecomeSlashes) {
  EXPECT_EQ(ToForwardSlashes("\\..\\Holbrax\\Resources\\"), "/../Holbrax/Resources/");
}

}  // namespace paths_test
