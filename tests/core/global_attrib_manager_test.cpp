/*
 * Tests GlobalAttribManager, the singleton that holds attribute tables read from and written to
 * XML files. It checks the typed getters, the fallback from Config to the other tables, file
 * loading and saving, and InitUserConfig. InitUserConfig finds the Documents folder from HOME or
 * the XDG user-dirs file, then either reads the per-user Config.xml or copies the defaults there.
 * A per-user file it cannot read is kept aside under a new numbered name, or left untouched when
 * it cannot be kept. Many tests compare printed error lines in full, so the wording of those lines
 * is part of what they check.
 */
#include "core/global_attrib_manager.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/temp_folder.h"

namespace global_attrib_manager_test {

using EngineManagers::GlobalAttribManager;

// The default file each test starts from; tests compare the per-user file with it byte for byte
// and check that it is never overwritten.
const char* DEFAULTS =
    "<GlobalAttribTable>\n"
    "    <Config>\n"
    "        <AUTO_SAVE>true</AUTO_SAVE>\n"
    "        <BGM_VOLUME>0.5</BGM_VOLUME>\n"
    "        <WIN_SIZE_WIDTH>1280</WIN_SIZE_WIDTH>\n"
    "    </Config>\n"
    "</GlobalAttribTable>\n";

// Each test starts from a temporary HOME, a default file and an empty set of tables.
class GlobalAttribTest : public ::testing::Test {
 protected:
  // HOME points into the temporary folder, and XDG_CONFIG_HOME is unset, so the user-dirs file is
  // looked for under HOME/.config.
  GlobalAttribTest()
      : home("HOME", (temp.path / "home").string()), configHome("XDG_CONFIG_HOME", std::nullopt) {
    std::filesystem::create_directories(temp.path / "home");
    defaultPath = temp.Write("Resources/Config.xml", DEFAULTS);
    // Loading replaces every table, so this load clears whatever an earlier test left in the
    // singleton.
    attribs.LoadFile(temp.Write("empty.xml", "<GlobalAttribTable/>"));
    attribs.SetDefaultFilePath(defaultPath);
  }

  // The per-user path when no user-dirs file names another Documents folder.
  std::string UserPath() const { return (temp.path / "home/Documents/Quorvane/Config.xml").string(); }

  TempFolder temp;
  ScopedEnvironment home;
  ScopedEnvironment configHome;
  std::string defaultPath;
  GlobalAttribManager& attribs = GlobalAttribManager::Instance();
};

TEST_F(GlobalAttribTest, FirstStartLoadsDefaultsAndWritesThemToTheUserFolder) {
  CollectLines();
  attribs.InitUserConfig();
  // Without a per-user file, the defaults are loaded and copied byte for byte, and the copy's path
  // is printed.
  std::string printed = CollectedLines();

  EXPECT_EQ(attribs.GetUserFilePath(), UserPath());
  EXPECT_EQ(attribs.GetAttribute<int>("WIN_SIZE_WIDTH"), 1280);
  ASSERT_TRUE(std::filesystem::exists(UserPath()));
  EXPECT_EQ(ReadWholeFile(UserPath()), ReadWholeFile(defaultPath));
  EXPECT_NE(printed.find(UserPath()), std::string::npos) << printed;
}

TEST_F(GlobalAttribTest, LaterStartReadsTheUserFile) {
  temp.Write("home/Documents/Quorvane/Config.xml",
             "<GlobalAttribTable><Config><WIN_SIZE_WIDTH>800</WIN_SIZE_WIDTH></Config>"
             "<Levels><Stage_A_SCORE>77</Stage_A_SCORE></Levels></GlobalAttribTable>");
  attribs.InitUserConfig();
  EXPECT_EQ(attribs.GetAttribute<int>("WIN_SIZE_WIDTH"), 800);
  EXPECT_EQ(attribs.GetAttribute<int>("Stage_A_SCORE", "Levels"), 77);
  // Only the per-user file is read; defaults missing from it, such as BGM_VOLUME, are not merged
  // in.
  EXPECT_FALSE(attribs.HasAttribute("BGM_VOLUME"));
}

TEST_F(GlobalAttribTest, DocumentsFolderComesFromTheXdgUserDirs) {
  // The line ends are CRLF and there is a comment line; $HOME in the value is expanded, so
  // Documents becomes home/Papers.
  temp.Write("home/.config/user-dirs.dirs",
             "# written by xdg-user-dirs-update\r\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\r\n");
  attribs.InitUserConfig();
  EXPECT_EQ(attribs.GetUserFilePath(), (temp.path / "home/Papers/Quorvane/Config.xml").string());
  EXPECT_TRUE(std::filesystem::exists(attribs.GetUserFilePath()));
}

TEST_F(GlobalAttribTest, CorruptUserFileFallsBackToTheDefaults) {
  temp.Write("home/Documents/Quorvane/Config.xml", "<GlobalAttribTable><Config><WIN_SIZE");
  CollectLines();
  attribs.InitUserConfig();
  std::string printed = CollectedLines();

  EXPECT_NE(printed.find("cannot be read"), std::string::npos) << printed;
  EXPECT_EQ(attribs.GetAttribute<int>("WIN_SIZE_WIDTH"), 1280);
  EXPECT_EQ(ReadWholeFile(UserPath()), ReadWholeFile(defaultPath));
  // The broken file is kept as Config.xml.unreadable, with its text unchanged.
  EXPECT_EQ(ReadWholeFile(UserPath() + ".unreadable"), "<GlobalAttribTable><Config><WIN_SIZE");
}

// A per-user file that is not read, as large as it tells (64 GB, sparse) or a FIFO, is refused in one
// line and kept aside as a broken one is; the start goes on with the defaults and writes them in
// its place, so the next start reads them.
TEST_F(GlobalAttribTest, AUserFileNotReadIsKeptAsideAndTheDefaultsWrittenInItsPlace) {
  struct Case {
    const char* label;
    std::function<std::string()> make;
    const char* why;
    const char* kept;
  };
  const char* const relative = "home/Documents/Quorvane/Config.xml";
  // Both cases run in one test, so the FIFO case finds .unreadable already taken by the first case
  // and is kept as .unreadable.2.
  const Case cases[] = {
      {"made 64 GB sparse", [&] { return WriteSparse(temp, relative, "<GlobalAttribTable/>"); },
       "it holds 64 GB, more than the 1 MB its kind may hold", ".unreadable"},
      {"a FIFO", [&] { return MakeFifo(temp, relative); }, "it is not a regular file", ".unreadable.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // After the first pass the path holds the defaults written there, which must go before the
    // next special file can be made in their place.
    std::filesystem::remove(UserPath());
    ASSERT_EQ(c.make(), UserPath());
    CollectLines();
    attribs.InitUserConfig();
    const std::string printed = CollectedLines();
    EXPECT_EQ(printed, "ERROR: attribute file " + UserPath() + " cannot be read: " + c.why + "; it is kept aside as " +
                           UserPath() + c.kept + " and the defaults are written in its place\n");
    EXPECT_EQ(attribs.GetAttribute<int>("WIN_SIZE_WIDTH"), 1280);
    EXPECT_EQ(attribs.GetUserFilePath(), UserPath());
    EXPECT_EQ(ReadWholeFile(UserPath()), ReadWholeFile(defaultPath));
  }
  // The kept files are still what they were: the sparse one reports its full size, and the FIFO is
  // still a FIFO.
  EXPECT_EQ(std::filesystem::file_size(UserPath() + ".unreadable"), static_cast<std::uintmax_t>(SPARSE_FILE_BYTES));
  EXPECT_TRUE(std::filesystem::is_fifo(UserPath() + ".unreadable.2"));
}

// A user-dirs.dirs that is not read, as large as it tells or a FIFO, is passed over in one line:
// the Documents folder is the one in HOME.
TEST_F(GlobalAttribTest, AUserDirsFileNotReadLeavesTheDocumentsFolderInHome) {
  struct Case {
    const char* label;
    std::function<std::string()> make;
    const char* why;
  };
  const char* const relative = "home/.config/user-dirs.dirs";
  // The limit named for the user-dirs file is 64 KB, against 1 MB for the per-user file in the
  // previous test.
  const Case cases[] = {
      {"made 64 GB sparse", [&] { return WriteSparse(temp, relative, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"); },
       "it holds 64 GB, more than the 64 KB its kind may hold"},
      {"a FIFO", [&] { return MakeFifo(temp, relative); }, "it is not a regular file"},
  };
  const std::string dirsFile = (temp.path / relative).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(dirsFile);
    ASSERT_EQ(c.make(), dirsFile);
    CollectLines();
    attribs.InitUserConfig();
    const std::string printed = CollectedLines();
    EXPECT_EQ(attribs.GetUserFilePath(), UserPath());
    const std::string passedOver = "ERROR: " + dirsFile + ": " + c.why + "; the Documents folder is " +
                                   (temp.path / "home").string() + "/Documents\n";
    // The passed-over line must open the output and must not appear a second time.
    EXPECT_EQ(printed.rfind(passedOver, 0), 0u) << printed;
    EXPECT_EQ(printed.find(passedOver, 1), std::string::npos) << printed;
  }
}

// Each start on a broken per-user file keeps it under a name no earlier start used, and says which.
TEST_F(GlobalAttribTest, EveryUnreadableUserFileIsKeptUnderItsOwnName) {
  struct Case {
    const char* label;
    // The per-user file at this start.
    const char* text;
    // The name it is kept under, after UserPath().
    const char* kept;
  };
  // Each broken file takes the next free suffix; a readable file takes none, so the broken file
  // after it gets .unreadable.4.
  const Case cases[] = {
      {"first broken file", "<GlobalAttribTable><Levels><A_SCORE>10</A_SCORE></Levels", ".unreadable"},
      {"the fresh file broken too", "<GlobalAttribTable><Levels><A_SCORE>20</A_SCORE></Levels", ".unreadable.2"},
      {"a third one", "<GlobalAttribTable", ".unreadable.3"},
      {"a readable file keeps nothing", "<GlobalAttribTable><Config/></GlobalAttribTable>", nullptr},
      {"broken again after that", "plain text", ".unreadable.4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    temp.Write("home/Documents/Quorvane/Config.xml", c.text);
    CollectLines();
    attribs.InitUserConfig();
    const std::string printed = CollectedLines();
    // A null kept marks the readable case, for which no "kept as" line may be printed.
    if (c.kept == nullptr) {
      EXPECT_EQ(printed.find("kept as"), std::string::npos) << printed;
      continue;
    }
    const std::string kept = UserPath() + c.kept;
    EXPECT_NE(printed.find("; it is kept aside as " + kept + " and the defaults are written in its place\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(ReadWholeFile(kept), c.text);
    EXPECT_EQ(ReadWholeFile(UserPath()), ReadWholeFile(defaultPath));
  }
  // After all five starts, the copies kept at the first and second starts still hold their own
  // texts.
  EXPECT_EQ(ReadWholeFile(UserPath() + ".unreadable"), cases[0].text) << "the first copy is never overwritten";
  EXPECT_EQ(ReadWholeFile(UserPath() + ".unreadable.2"), cases[1].text);
}

// A home so deep that the per-user file's path leaves room for the save's temporary name
// (".XXXXXX") but not for the kept copy's (".unreadable") within the longest path the system
// takes: the rename that keeps the file fails, as little else makes it fail for a process that
// may write anywhere.
std::string DeepHome(const std::filesystem::path& under) {
  // The length of the part after the home folder, 30 characters.
  const std::size_t suffix = std::string("/Documents/Quorvane/Config.xml").size();
  constexpr std::size_t SEGMENT = 200;
  // The per-user path is PATH_MAX - 11 to PATH_MAX - 8 characters long. Adding ".unreadable" (11)
  // reaches PATH_MAX or more, leaving no room for the ending null, while adding ".XXXXXX" (7)
  // reaches at most PATH_MAX - 1.
  for (std::size_t userPath = PATH_MAX - 11; userPath <= PATH_MAX - 8; ++userPath) {
    const std::size_t left = userPath - suffix - under.string().size();
    // Segments of "/" and SEGMENT letters, the first one shorter; it needs a letter of its own.
    const std::size_t first = left % (SEGMENT + 1);
    // A first segment of only "/" would give an empty folder name, so the next length is tried.
    // For example, left 403 gives first 1 and is skipped, and left 404 gives "/f" and two
    // 200-letter segments.
    if (first == 1) continue;
    std::string home = under.string();
    if (first != 0) home += "/" + std::string(first - 1, 'f');
    for (std::size_t i = 0; i < left / (SEGMENT + 1); ++i) home += "/" + std::string(SEGMENT, 'd');
    return home;
  }
  return {};
}

// The unreadable file is never written over: kept aside, or where it cannot be kept, left as it
// is with the run's settings in memory only, and no later save of the run writes it either.
TEST_F(GlobalAttribTest, AnUnreadableUserFileIsNeverWrittenOver) {
  struct Case {
    const char* label;
    // A home too deep for the kept copy's name.
    bool tooDeepToKeep;
    bool defaultsThere;
  };
  // The cases are a home too deep to keep the file, with or without defaults, and a normal home
  // with no defaults.
  const Case cases[] = {
      {"cannot be kept", true, true},
      {"cannot be kept, no defaults either", true, false},
      {"kept, no defaults", false, false},
  };
  const std::string unreadable = "<GlobalAttribTable><Levels><A_SCORE>10</A_SCORE></Levels";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder place;
    const std::string homeFolder = c.tooDeepToKeep ? DeepHome(place.path) : (place.path / "home").string();
    ASSERT_FALSE(homeFolder.empty());
    ScopedEnvironment homeVariable("HOME", homeFolder);
    const std::string path = homeFolder + "/Documents/Quorvane/Config.xml";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << unreadable;
    ASSERT_EQ(ReadWholeFile(path), unreadable);
    // A missing defaults path is used for cases that have no defaults file.
    attribs.SetDefaultFilePath(c.defaultsThere ? defaultPath : (temp.path / "nowhere.xml").string());

    CollectLines();
    attribs.InitUserConfig();
    const std::string started = CollectedLines();
    // A change that the save below would write, to show that no save writes over the unreadable
    // file.
    attribs.SetAttribute<int>("Stage_A_SCORE", 99, "Levels");
    CollectLines();
    const bool saved = attribs.Save();
    const std::string savedLines = CollectedLines();

    if (c.defaultsThere) {
      EXPECT_EQ(attribs.GetAttribute<int>("WIN_SIZE_WIDTH"), 1280) << "the run goes on with the defaults";
    }
    const std::string told = "ERROR: attribute file " + path + " cannot be read: ";
    if (c.tooDeepToKeep) {
      // A single start line: the file cannot be renamed, so it stays as it is, the save fails with
      // its own line, and no per-user path is set.
      EXPECT_EQ(std::count(started.begin(), started.end(), '\n'), 1) << "one line: " << started;
      EXPECT_EQ(started.rfind(told, 0), 0u) << started;
      EXPECT_NE(started.find("; it cannot be kept aside as " + path + ".unreadable (File name too long), so it is "
                             "left as it is and this run's settings are kept in memory only, not saved\n"),
                std::string::npos)
          << started;
      EXPECT_EQ(ReadWholeFile(path), unreadable);
      EXPECT_FALSE(saved);
      EXPECT_EQ(savedLines, "ERROR: the unreadable attribute file " + path +
                                " is left as it is; settings and progress are not saved\n");
      EXPECT_TRUE(attribs.GetUserFilePath().empty());
    } else {
      // The file is kept aside, but with no defaults to write, nothing takes its place, and the
      // later save writes the changed tables to the path.
      EXPECT_EQ(std::count(started.begin(), started.end(), '\n'), 1) << "one line: " << started;
      EXPECT_EQ(started.rfind(told, 0), 0u) << started;
      EXPECT_NE(started.find("; it is kept aside as " + path + ".unreadable, and with the default attribute file " +
                             (temp.path / "nowhere.xml").string() + " unreadable too, nothing is written in its place\n"),
                std::string::npos)
          << started;
      EXPECT_EQ(ReadWholeFile(path + ".unreadable"), unreadable);
      EXPECT_TRUE(saved);
      EXPECT_EQ(attribs.GetUserFilePath(), path);
    }
    EXPECT_EQ(ReadWholeFile(defaultPath), DEFAULTS) << "the shipped defaults were overwritten";
  }
}

TEST_F(GlobalAttribTest, NoUsableDocumentsFolderRunsOnTheDefaultsAndSavesNothing) {
  struct Case {
    const char* label;
    std::optional<std::string> home;
  };
  // A HOME below a regular file can never be made.
  std::string blocked = temp.Write("not_a_folder", "x") + "/home";
  const Case cases[] = {{"HOME unset", std::nullopt}, {"HOME below a file", blocked}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScopedEnvironment noHome("HOME", c.home);
    CollectLines();
    attribs.InitUserConfig();
    attribs.SetAttribute<int>("WIN_SIZE_WIDTH", 640);
    // With no per-user path, the save writes nothing, and in particular not the default file.
    EXPECT_FALSE(attribs.Save());
    std::string printed = CollectedLines();

    EXPECT_NE(printed.find("running on the defaults"), std::string::npos) << printed;
    EXPECT_TRUE(attribs.GetUserFilePath().empty());
    EXPECT_EQ(ReadWholeFile(defaultPath), DEFAULTS) << "the shipped defaults were overwritten";
  }
}

// Without a per-user file every save fails, and each one says why in one line, as printed: no
// saved file is there to keep its contents.
TEST_F(GlobalAttribTest, EverySaveWithoutAPerUserFileSaysWhyNothingIsSaved) {
  struct Case {
    const char* label;
    std::optional<std::string> home;
    // Why, as the line gives it.
    std::string why;
  };
  // A Documents folder that is a regular file: no folder can be made in it.
  const std::string blockedHome = (temp.path / "blocked").string();
  // Documents is a regular file, so the Quorvane folder cannot be made in it.
  temp.Write("blocked/Documents", "x");
  const Case cases[] = {
      {"HOME unset", std::nullopt, "there is no Documents folder (HOME is not set)"},
      {"Documents a file", blockedHome, "the folder " + blockedHome + "/Documents/Quorvane cannot be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScopedEnvironment homeVariable("HOME", c.home);
    CollectLines();
    attribs.InitUserConfig();
    // Drops the start's lines, so the capture below holds only what the two saves print.
    CollectedLines();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(attribs.Save());
    EXPECT_FALSE(attribs.Save());
    const std::string line = "ERROR: " + c.why + "; settings and progress are not saved\n";
    // Each failing save prints its own line, so two saves give the line twice.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), line + line);
  }
}

// A save that fails where no file was says that nothing is written, each time it fails.
TEST_F(GlobalAttribTest, ASaveThatFailsWhereNoFileWasSaysNothingIsWrittenEachTime) {
  attribs.InitUserConfig();
  // Removes the file the start wrote, so the save below creates a new one.
  ASSERT_TRUE(std::filesystem::remove(UserPath()));
  // 200 extra entries push the file past the 4 KiB limit set below.
  for (int i = 0; i < 200; ++i) attribs.SetAttribute<int>("Stage_" + std::to_string(i) + "_SCORE", i, "Levels");
  // Writes beyond 4 KiB fail with "file too large" instead of raising the signal; the lines
  // printed stay below that.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  testing::internal::CaptureStdout();
  const bool first = attribs.Save();
  const bool second = attribs.Save();
  const std::string printed = testing::internal::GetCapturedStdout();
  // The limit is restored before the checks, so a failing check cannot leave it in place for later
  // tests.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  const std::string line = "ERROR: cannot write " + UserPath() + ": File too large; nothing is written\n";
  EXPECT_EQ(printed, line + line);
  // No partly written file is left where there was none.
  EXPECT_FALSE(std::filesystem::exists(UserPath()));
}

TEST_F(GlobalAttribTest, MissingDefaultsAndUserFileWriteNothing) {
  attribs.SetDefaultFilePath((temp.path / "nowhere.xml").string());
  CollectLines();
  attribs.InitUserConfig();
  CollectedLines();
  // With neither a defaults file nor a per-user file, nothing is written to the per-user path.
  EXPECT_FALSE(std::filesystem::exists(UserPath()));
}

TEST_F(GlobalAttribTest, TypedGettersConvertTheText) {
  // Set before the load, to show that the load below removes it.
  attribs.SetAttribute<int>("N", 7);
  ASSERT_TRUE(attribs.LoadFile(temp.Write("typed.xml",
                                          "<Root><Config>"
                                          "<A> 42abc</A><F>0.25</F><Neg>-3</Neg>"
                                          "<T>true</T><T1>True</T1><T2>TRUE</T2><T3>1</T3>"
                                          "<T4>yes</T4><Word>hello</Word><Empty/>"
                                          "</Config></Root>")));
  EXPECT_FALSE(attribs.HasAttribute("N")) << "loading replaces every table";
  // " 42abc" gives 42: a leading space is skipped and the trailing text is ignored.
  EXPECT_EQ(attribs.GetAttribute<int>("A"), 42);
  EXPECT_EQ(attribs.GetAttribute<int>("Neg"), -3);
  EXPECT_FLOAT_EQ(attribs.GetAttribute<float>("F"), 0.25f);
  EXPECT_EQ(attribs.GetAttribute<std::string>("Word"), "hello");
  EXPECT_EQ(attribs.GetAttribute<std::string>("Empty"), "");
  EXPECT_TRUE(attribs.GetAttribute<bool>("T"));
  // Only the exact text "true" is true; "True", "TRUE", "1", "yes" and "hello" are all false.
  for (const char* key : {"T1", "T2", "T3", "T4", "Word"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(attribs.GetAttribute<bool>(key));
  }
  EXPECT_THROW(attribs.GetAttribute<int>("Word"), std::invalid_argument);
  EXPECT_THROW(attribs.GetAttribute<float>("Empty"), std::invalid_argument);
  try {
    attribs.GetAttribute<int>("Word");
  } catch (const std::invalid_argument& error) {
    // The message names the key, the table (Config when none is given) and the text.
    EXPECT_STREQ(error.what(), "attribute Word (table Config): \"hello\" is not a number");
  }
}

TEST_F(GlobalAttribTest, ConfigFallsBackToEveryTableOtherTablesDoNot) {
  attribs.SetAttribute<int>("Stage_A_TIME", 31, "Levels");
  attribs.SetAttribute<int>("SPACE", 57, "MEVK_MAP");
  // A lookup in Config, the table used when none is named, falls back to the other tables, here
  // finding Levels and MEVK_MAP entries.
  EXPECT_EQ(attribs.GetAttribute<int>("Stage_A_TIME"), 31);
  EXPECT_EQ(attribs.GetAttribute<int>("SPACE", "Config"), 57);
  EXPECT_TRUE(attribs.HasAttribute("Stage_A_TIME"));

  CollectLines();
  // Other tables do not fall back, and a miss prints a line and gives the empty value: "", 0 or
  // false.
  EXPECT_EQ(attribs.GetAttribute<std::string>("Stage_A_TIME", "MEVK_MAP"), "");
  EXPECT_EQ(attribs.GetAttribute<int>("NOWHERE"), 0);
  EXPECT_FALSE(attribs.GetAttribute<bool>("NOWHERE", "Levels"));
  std::string printed = CollectedLines();
  EXPECT_NE(printed.find("no attribute Stage_A_TIME in table MEVK_MAP"), std::string::npos)
      << printed;
}

TEST_F(GlobalAttribTest, SaveRoundTripKeepsEveryTableInByteOrder) {
  attribs.SetAttribute<float>("BGM_VOLUME", 0.333333f);
  attribs.SetAttribute<bool>("AUTO_SAVE", false);
  attribs.SetAttribute<int>("Stage_B_SCORE", 120, "Levels");
  attribs.SetAttribute<bool>("Seen", true, "NewTable");
  attribs.SetAttribute<int>("ENTER", 28, "MEVK_MAP");
  std::string path = (temp.path / "saved.xml").string();
  ASSERT_TRUE(attribs.SaveFile(path));

  std::string text = ReadWholeFile(path);
  EXPECT_EQ(text.rfind("<GlobalAttribTable>", 0), 0u) << "no declaration before the root";
  // Tables are written in byte order of their names: Config, Levels, MEVK_MAP, NewTable.
  std::size_t config = text.find("<Config>"), levels = text.find("<Levels>"),
              mevk = text.find("<MEVK_MAP>"), added = text.find("<NewTable>");
  EXPECT_LT(config, levels);
  EXPECT_LT(levels, mevk);
  EXPECT_LT(mevk, added);
  // A float is written to three digits, so 0.333333 is saved as 0.333.
  EXPECT_NE(text.find("<BGM_VOLUME>0.333</BGM_VOLUME>"), std::string::npos) << text;

  GlobalAttribManager::Tables saved = attribs.GetTables();
  // ClearLevels removes the Levels table, so the load below must bring it back for the tables to
  // compare equal.
  attribs.ClearLevels();
  ASSERT_TRUE(attribs.LoadFile(path));
  EXPECT_EQ(attribs.GetTables(), saved);
}

TEST_F(GlobalAttribTest, AnyRootNameLoadsAndSavesAsGlobalAttribTable) {
  // The root's name, the comments and the text outside elements are ignored, and only elements
  // become entries.
  std::string path = temp.Write("other.xml",
                                "<!-- hand made -->\n<Settings><Config>note<K>v</K><!--c--><K>w</K>"
                                "</Config><Config><L/></Config></Settings>");
  ASSERT_TRUE(attribs.LoadFile(path));
  EXPECT_EQ(attribs.GetAttribute<std::string>("K"), "w") << "a repeated key keeps the later text";
  EXPECT_TRUE(attribs.HasAttribute("L")) << "a repeated table adds to the same table";
  ASSERT_TRUE(attribs.SaveFile(path));
  EXPECT_EQ(ReadWholeFile(path).rfind("<GlobalAttribTable>", 0), 0u);

  // A root with no children loads as no tables at all.
  ASSERT_TRUE(attribs.LoadFile(temp.Write("bare.xml", "<Root/>")));
  EXPECT_TRUE(attribs.GetTables().empty());
}

TEST_F(GlobalAttribTest, UnreadableFilesLeaveTheTablesAlone) {
  attribs.SetAttribute<int>("KEEP", 1);
  // The cases are an empty file, a comment alone, mismatched tags and text that is not XML: each
  // load fails and the tables stay as they were.
  const char* texts[] = {"", "<!-- only a comment -->", "<A><B></A>", "plain text"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    CollectLines();
    EXPECT_FALSE(attribs.LoadFile(temp.Write("bad.xml", text)));
    CollectedLines();
    EXPECT_TRUE(attribs.HasAttribute("KEEP"));
  }
  EXPECT_FALSE(attribs.LoadFile((temp.path / "missing.xml").string()));
  EXPECT_TRUE(attribs.HasAttribute("KEEP"));
}

TEST_F(GlobalAttribTest, KeysThatAreNotElementNamesAreSkippedWhenSaving) {
  attribs.SetAttribute<int>("GOOD", 1);
  // Empty keys, keys starting with a digit, keys containing "+" and table names with a space are
  // skipped on save, one printed line each; valid keys such as RIGHT_CTRL are written.
  attribs.SetAttribute<int>("", 2, "MEVK_MAP");
  attribs.SetAttribute<int>("1ST", 3, "MEVK_MAP");
  attribs.SetAttribute<int>("CTRL+A", 4, "MEVK_MAP");
  attribs.SetAttribute<int>("RIGHT_CTRL", 5, "MEVK_MAP");
  attribs.SetAttribute<int>("X", 6, "bad table");
  std::string path = (temp.path / "names.xml").string();

  CollectLines();
  EXPECT_TRUE(attribs.SaveFile(path));
  std::string printed = CollectedLines();
  EXPECT_NE(printed.find("\"CTRL+A\" in table MEVK_MAP is not a valid element name"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("\"bad table\""), std::string::npos) << printed;

  ASSERT_TRUE(attribs.LoadFile(path)) << "the file stays readable";
  EXPECT_EQ(attribs.GetAttribute<int>("GOOD"), 1);
  EXPECT_EQ(attribs.GetAttribute<int>("RIGHT_CTRL", "MEVK_MAP"), 5);
  for (const char* key : {"", "1ST", "CTRL+A", "X"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(attribs.HasAttribute(key));
  }
}

TEST_F(GlobalAttribTest, SaveThatFailsPartWayKeepsTheOldFile) {
  attribs.InitUserConfig();
  std::string before = ReadWholeFile(UserPath());
  for (int i = 0; i < 200; ++i) attribs.SetAttribute<int>("Stage_" + std::to_string(i) + "_SCORE", i, "Levels");

  // Writes beyond 1 KiB fail with "file too large" instead of raising the signal.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 1024;
  // A 1 KiB limit makes the write fail part way, after the save has started its temporary file.
  setrlimit(RLIMIT_FSIZE, &small);
  CollectLines();
  bool saved = attribs.Save();
  std::string printed = CollectedLines();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_FALSE(saved);
  EXPECT_NE(printed.find("the old file is kept"), std::string::npos) << printed;
  EXPECT_EQ(ReadWholeFile(UserPath()), before);
  int filesInFolder = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp.path / "home/Documents/Quorvane")) {
    (void)entry;
    ++filesInFolder;
  }
  // The failed save removes its temporary file, so only Config.xml stays in the folder.
  EXPECT_EQ(filesInFolder, 1) << "no temporary file is left behind";

  // Once the limit is lifted, a save writes all 200 entries.
  EXPECT_TRUE(attribs.Save());
  ASSERT_TRUE(attribs.LoadFile(UserPath()));
  EXPECT_EQ(attribs.GetAttribute<int>("Stage_199_SCORE", "Levels"), 199);
}

TEST_F(GlobalAttribTest, SaveIntoAMissingFolderReportsFailure) {
  CollectLines();
  EXPECT_FALSE(attribs.SaveFile((temp.path / "no/such/folder/Config.xml").string()));
  EXPECT_NE(CollectedLines().find("cannot write"), std::string::npos);
}

TEST_F(GlobalAttribTest, ResetToDefaultChangesOnlyThatEntry) {
  attribs.InitUserConfig();
  attribs.SetAttribute<float>("BGM_VOLUME", 0.1f);
  attribs.SetAttribute<int>("WIN_SIZE_WIDTH", 640);
  attribs.SetAttribute<int>("ONLY_HERE", 9);

  // Only BGM_VOLUME is read back from the defaults, 0.5; WIN_SIZE_WIDTH keeps 640.
  attribs.ResetToDefault("BGM_VOLUME");
  EXPECT_FLOAT_EQ(attribs.GetAttribute<float>("BGM_VOLUME"), 0.5f);
  EXPECT_EQ(attribs.GetAttribute<int>("WIN_SIZE_WIDTH"), 640);

  attribs.ResetToDefault("ONLY_HERE");
  // A key that the defaults do not hold reads back as the empty string after the reset.
  EXPECT_EQ(attribs.GetAttribute<std::string>("ONLY_HERE"), "");

  attribs.SetAttribute<bool>("AUTO_SAVE", false);
  // After ResetSettings, AUTO_SAVE is back to true from the defaults, while WIN_SIZE_WIDTH keeps
  // 640.
  attribs.ResetSettings();
  EXPECT_TRUE(attribs.GetAttribute<bool>("AUTO_SAVE"));
  EXPECT_EQ(attribs.GetAttribute<int>("WIN_SIZE_WIDTH"), 640);
}

TEST_F(GlobalAttribTest, ClearLevelsRemovesTheTableAndCanRunTwice) {
  attribs.SetAttribute<int>("Stage_A_SCORE", 5, "Levels");
  attribs.SetAttribute<int>("KEEP", 1);
  attribs.ClearLevels();
  EXPECT_FALSE(attribs.HasAttribute("Stage_A_SCORE"));
  // A second call with no Levels table does nothing and leaves Config alone.
  attribs.ClearLevels();
  EXPECT_TRUE(attribs.HasAttribute("KEEP"));
  EXPECT_EQ(attribs.GetTables().count("Levels"), 0u);
}

TEST_F(GlobalAttribTest, ShippedDefaultsHoldEveryConfigKey) {
  std::string shipped = std::string(QUORVANE_SOURCE_DIR) + "/Holbrax/Resources/Config.xml";
  ASSERT_TRUE(attribs.LoadFile(shipped));
  const char* numbers[] = {"DEFAULT_FPS",    "WIN_SIZE_WIDTH",   "WIN_SIZE_HEIGHT", "BGM_VOLUME",
                           "SFX_VOLUME",     "PAN_SPEED",        "PAN_BORDER",      "MINLOADTIME",
                           "FADETOLEVEL_TIME", "FADEOUT_TIME",   "SURVIVOR_BONUS",  "TIME_BONUS",
                           "GRAVITY",        "WIND_SPEED",       "FIRE_TIME",       "FIRE_TIME_CHAR",
                           "ELECTRIC_TIME",  "ELECTRIC_TIME_CHAR"};
  for (const char* key : numbers) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(attribs.HasAttribute(key));
    EXPECT_NO_THROW(attribs.GetAttribute<float>(key));
  }
  const char* switches[] = {"FULL_SCREEN", "AUTO_SAVE", "BGM_MUTED", "SFX_MUTED", "DEBUG_MODE",
                            "CHEAT_MODE"};
  for (const char* key : switches) {
    SCOPED_TRACE(key);
    std::string text = attribs.GetAttribute<std::string>(key);
    EXPECT_TRUE(text == "true" || text == "false") << text;
  }
  EXPECT_EQ(attribs.GetAttribute<std::string>("RELATIVE_RESOURCE_PATH"), "/../Holbrax/Resources/");
  EXPECT_EQ(attribs.GetAttribute<std::string>("STARTING_LEVEL"), "Stage_MainMenu");
  // The 18 number keys, the 6 switches and the two strings checked here make 26, all of Config.
  EXPECT_EQ(attribs.GetTables().at("Config").size(), 26u);
  // Writing the loaded tables gives the shipped file byte for byte.
  EXPECT_EQ(AttributeFileText(attribs.GetTables()), ReadWholeFile(shipped))
      << "the shipped file is in the form the game writes, so the first copy is identical";
}

}  // namespace global_attrib_manager_test
