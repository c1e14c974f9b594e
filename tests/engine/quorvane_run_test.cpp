// Runs the real game program under the test's X server: it opens its window, draws frames,
// and quits through the keyboard or the window's close button.

#include "tests/core/picture_shapes.h"
#include "tests/engine/disk_audio.h"
#include "tests/engine/game_process.h"
#include "tests/platform/content_shapes.h"
#include "tests/platform/sound_files.h"
#include "tests/platform/vorbis_setup.h"
#include "tests/render/font_shapes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvane_run_test {

using namespace game_process;

// The game opens on its main menu: the sky of the menu's picture high up, the floor low down
// (Holbrax/Art/GUI/MenuBackground.svg).
constexpr std::array<int, 3> MENU_SKY = {0x23, 0x25, 0x2F};
constexpr std::array<int, 3> MENU_FLOOR = {0x2C, 0x36, 0x4C};

// The game started with the shipped configuration, its window found and showing its main menu.
class QuorvaneWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
    ASSERT_TRUE(game.Start());
    window = x.FindWindowOf(game.pid);
    ASSERT_NE(window, 0u) << game.Out() << game.Err();
    EXPECT_EQ(x.WaitForPixel(window, 40, 30, MENU_SKY), MENU_SKY);
  }

  XConnection x;
  GameProcess game;
  Window window = 0;
};

TEST_F(QuorvaneWindow, HasTheConfiguredSizeShowsTheMainMenuAndQuitsOnEscapeWithDelete) {
  int width = 0;
  int height = 0;
  x.Size(window, width, height);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  EXPECT_EQ(x.WaitForPixel(window, 1000, 600, MENU_FLOOR), MENU_FLOOR);

  EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
}

TEST_F(QuorvaneWindow, QuitsWhenItsWindowIsClosed) {
  x.Close(window);
  EXPECT_EQ(game.Wait(), 0) << game.Out() << game.Err();
}

const std::filesystem::path EXE_FOLDER = std::filesystem::path(QUORVANE_EXECUTABLE).parent_path();
const std::filesystem::path SHIPPED_RESOURCES = EXE_FOLDER / ".." / "Holbrax" / "Resources";

// The shipped menu track, as the build made it.
std::string ShippedTrack() { return (SHIPPED_RESOURCES / "Music" / "MenuBGM.wav").string(); }

std::string SoundTestData(const std::string& name) {
  return (EXE_FOLDER / ".." / "tests" / "platform" / "data" / name).string();
}

// The shipped resources copied into `tree` ("Resources"); the shipped configuration pointing the
// game at the copy, or empty when it names no resource folder. A test changes the copy and
// leaves the shipped tree as it is.
std::string CopyShippedResources(const TempFolder& tree) {
  const std::filesystem::path resources = tree.path / "Resources";
  std::filesystem::copy(SHIPPED_RESOURCES, resources, std::filesystem::copy_options::recursive);
  std::string config = ReadWholeFile((SHIPPED_RESOURCES / "Config.xml").string());
  const std::string key = "<RELATIVE_RESOURCE_PATH>";
  const std::size_t from = config.find(key);
  const std::size_t to = config.find("</RELATIVE_RESOURCE_PATH>", from);
  if (from == std::string::npos || to == std::string::npos) return {};
  // Appended, not built with operator+: g++ 12 warns falsely about that form (-Wrestrict).
  std::string relative = "/";
  relative += std::filesystem::relative(resources, EXE_FOLDER).string();
  relative += "/";
  return config.replace(from + key.size(), to - from - key.size(), relative);
}

// The game started, its window found and its menu's sky seen; 0 (the test failed) when it has no
// window.
Window StartedOnItsMenu(XConnection& x, GameProcess& game) {
  EXPECT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
  EXPECT_TRUE(game.Start());
  const Window window = x.display != nullptr ? x.FindWindowOf(game.pid) : 0u;
  EXPECT_NE(window, 0u) << game.Out() << game.Err();
  if (window != 0u) {
    EXPECT_EQ(x.WaitForPixel(window, 40, 30, MENU_SKY), MENU_SKY);
  }
  return window;
}

// The shipped resources copied to a temporary folder with hostile files added; the game is
// pointed at the copy through the per-user configuration.
TEST(QuorvaneProgram, StartsOnHostileContentPrintingWhatItSkipsAndQuitsOnEscapeWithDelete) {
  TempFolder tree;
  const std::string config = CopyShippedResources(tree);
  ASSERT_FALSE(config.empty());
  const std::string deep = std::string(1200, '[') + std::string(1200, ']');
  tree.Write("Resources/Objects/Deep.object",
             R"({"ObjectName": "Deep", "Components": {"Transform_C": {"_position": )" + deep + "}}}");
  tree.Write("Resources/Prefabs/Sparse.prefab",
             R"({"ObjectName": "Sparse", "Components": {"Transform_C": {}, "Points_C": {)"
             R"("_far": {"Size": 4000000000, "Elements": {"3999999999": {"X": 1, "Y": 2}}},)"
             R"("_long": {"Size": 30000001, "Elements": {"30000000": {"X": 1, "Y": 2}}}}}})");
  // Level files gone wrong: cut short, nested too deep, a name of the wrong type.
  tree.Write("Resources/Levels/Cut.level", R"({"Level": {"LevelName": "Cut", "Limits": {"Left": -)");
  tree.Write("Resources/Levels/Deep.level", R"({"Level": )" + deep + "}");
  tree.Write("Resources/Levels/Wrong.level", R"({"Level": {"LevelName": 7}, "a": 5})");
  // The menu's music: a WAV file whose LIST chunk would set the sound decoder's library looping,
  // and which holds no fmt chunk after it.
  tree.Write("Resources/Music/MenuBGM.wav", ReadWholeFile(SoundTestData("wav_info_chunk_hangs_open.wav")));

  XConnection x;
  GameProcess game;
  game.WriteUserConfig(config);
  const Window window = StartedOnItsMenu(x, game);
  ASSERT_NE(window, 0u);
  // The track is refused with one line as the menu starts it, and the game goes on.
  const std::string refused =
      "Music/MenuBGM.wav cannot be played (it holds no fmt chunk: its chunks were read to byte 12, where a chunk "
      "\"LIST\" of 16777232 bytes runs past the end of the file)";
  EXPECT_TRUE(WaitUntil([&] { return game.Out().find(refused) != std::string::npos; })) << game.Out();
  EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
  const std::string out = game.Out();
  EXPECT_EQ(Count(out, "MenuBGM.wav"), 1) << out;
  EXPECT_NE(out.find("Deep.object does not hold a JSON object"), std::string::npos) << out;
  EXPECT_NE(out.find("Cut.level does not hold a JSON object"), std::string::npos) << out;
  EXPECT_NE(out.find("Deep.level does not hold a JSON object"), std::string::npos) << out;
  EXPECT_NE(out.find("Wrong.level \"Level\": \"LevelName\" is not a text"), std::string::npos) << out;
  EXPECT_EQ(game.Err().find("stackLimit"), std::string::npos) << game.Err();
}

// The game started on a copy of the shipped tree whose menu track `placeTrack` puts at the path it
// is given, listened to through SDL's disk output: the track is heard or, when `refused` names the
// line that refuses it, that line is printed once (and with `thenSilence`, nothing is heard for a
// second after it: the menu makes no other sound, so what the other cases hear is the track); then
// the game quits on Escape+Delete with status 0.
// Returns the game's peak of resident memory, read before it quits; -1 when it did not start.
std::int64_t PlayMenuTrack(XConnection& x, const std::function<void(const std::filesystem::path&)>& placeTrack,
                           const std::string& refused, bool thenSilence = false,
                           std::map<std::string, std::optional<std::string>> environment = {}) {
  TempFolder tree;
  const std::string config = CopyShippedResources(tree);
  EXPECT_FALSE(config.empty());
  const std::filesystem::path track = tree.path / "Resources" / "Music" / "MenuBGM.wav";
  std::filesystem::remove(track);
  placeTrack(track);
  const std::string written = (tree.path / "output.raw").string();
  environment["SDL_AUDIODRIVER"] = "disk";
  environment["SDL_DISKAUDIOFILE"] = written;
  GameProcess game(environment);
  game.WriteUserConfig(config);
  EXPECT_TRUE(game.Start());
  const Window window = x.FindWindowOf(game.pid);
  EXPECT_NE(window, 0u) << game.Out() << game.Err();
  if (window == 0u) return -1;
  // Space skips the logo.
  Shell("xdotool windowfocus --sync " + std::to_string(window) + " key space");
  EXPECT_EQ(x.WaitForPixel(window, 40, 30, MENU_SKY), MENU_SKY);
  if (refused.empty()) {
    EXPECT_TRUE(WaitUntil([&] { return disk_audio::HeardLast(written); }, 100ms)) << game.Out();
  } else {
    EXPECT_TRUE(WaitUntil([&] { return game.Out().find(refused) != std::string::npos; })) << game.Out();
    if (thenSilence) {
      std::this_thread::sleep_for(1s);
      EXPECT_FALSE(disk_audio::HeardLast(written));
    }
  }
  const std::int64_t peak = PeakResidentBytes(game.pid);
  EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
  EXPECT_EQ(Count(game.Out(), "MenuBGM.wav"), refused.empty() ? 0 : 1) << game.Out();
  return peak;
}

// What the game printed, started, seen drawing its main menu (its sky and floor) and quit with
// Escape+Delete, with status 0.
std::string DrawsItsMenuAndQuits(XConnection& x, GameProcess& game) {
  const Window window = StartedOnItsMenu(x, game);
  if (window == 0u) return game.Out();
  EXPECT_EQ(x.WaitForPixel(window, 1000, 600, MENU_FLOOR), MENU_FLOOR);
  EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
  return game.Out();
}

// Content files made as large as they tell (64 GB, sparse, as `truncate -s 64G` makes them): in the
// game's tree a texture, an object, a level, a cutscene, a tile map, a shader and the stored file
// list, all read at start; in a second start on the shipped tree, the player's Config.xml and the
// desktop's user-dirs.dirs. Each is refused before it is read, in one line; the game starts, draws
// its menu and quits on Escape+Delete with status 0. The per-user file is kept aside as a broken one
// is, and the defaults are written in its place for the next start.
TEST(QuorvaneProgram, StartsOnFilesAsLargeAsTheyTellPrintingOneLineEachAndQuitsOnEscapeWithDelete) {
  XConnection x;
  ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
  {
    SCOPED_TRACE("the game's tree");
    TempFolder tree;
    const std::string config = CopyShippedResources(tree);
    ASSERT_FALSE(config.empty());
    tree.Write("Resources/Files.xml", "<Files/>");
    // The sprite sheet, the layout and the animation file are read again by every interface
    // that uses them: their one line each is printed once.
    const char* const files[] = {"Textures/Background.png",       "Objects/Firey.object",
                                 "Levels/Mansion_09.level",       "Cutscenes/Prison_09_Intro.xml",
                                 "Tilemaps/Tutorial_01.tilemap",  "Shaders/DebugFragmentShader",
                                 "Files.xml",                     "SpriteSheets/SS_GUI.xml",
                                 "UI/Camera.xml",                 "Animations/Anim_Cursor.xml"};
    for (const char* file : files) ASSERT_TRUE(ExtendSparse((tree.path / "Resources" / file).string())) << file;
    GameProcess game;
    game.WriteUserConfig(config);
    const std::string out = DrawsItsMenuAndQuits(x, game);
    for (const char* file : files) {
      SCOPED_TRACE(file);
      EXPECT_EQ(Count(out, std::filesystem::path(file).filename().string()), 1) << out;
      EXPECT_EQ(Count(out, std::string(file) + ": it holds 64 GB, more than the "), 1) << out;
    }
  }
  {
    SCOPED_TRACE("the player's files");
    TempFolder home;
    const std::string userConfig = WriteSparse(home, "Documents/Quorvane/Config.xml", "<GlobalAttribTable/>");
    const std::string userDirs = WriteSparse(home, ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    ASSERT_FALSE(userConfig.empty());
    ASSERT_FALSE(userDirs.empty());
    GameProcess game({{"HOME", home.path.string()}});
    const std::string out = DrawsItsMenuAndQuits(x, game);
    EXPECT_EQ(Count(out, userDirs), 1) << out;
    EXPECT_EQ(Count(out, userDirs + ": it holds 64 GB, more than the 64 KB its kind may hold"), 1) << out;
    // One line tells it all: which file, why, where it is kept and what is written in its place.
    EXPECT_EQ(Count(out, "ERROR: attribute file " + userConfig +
                             " cannot be read: it holds 64 GB, more than the 1 MB its kind may hold; it is kept aside as " +
                             userConfig + ".unreadable and the defaults are written in its place\n"),
              1)
        << out;
    EXPECT_EQ(Count(out, userConfig), 2) << "the file and its kept copy, in that line alone: " << out;
    EXPECT_EQ(std::filesystem::file_size(userConfig + ".unreadable"), static_cast<std::uintmax_t>(SPARSE_FILE_BYTES));
    EXPECT_NE(ReadWholeFile(userConfig).find("<RELATIVE_RESOURCE_PATH>"), std::string::npos)
        << "the defaults, in its place";
  }
}

// A small desktop's gigabyte. The game on the shipped tree peaks at 225 MB; under the sanitizers,
// with their shadow and the freed blocks they keep aside, at 470 MB.
constexpr std::int64_t GAME_MEMORY_BOUND = std::int64_t{1} << 30;

// A level background of 30,000 x 30,000 pixels (23 MB of zeros that inflate to 3.6 GB of rows), and
// the fallback font arial with its em made 16 units (every glyph 128 times as large as the size asked)
// with a text at 256 pixels added to the main menu, once took the game to gigabytes, or had it killed
// or stop answering for minutes: the picture is refused from its header and the font's glyphs before
// they are rendered, one line each; the menu is drawn, the game's memory stays below a gigabyte and
// it quits on Escape+Delete with status 0.
TEST(QuorvaneProgram, APictureAndAFontThatWouldTakeGigabytesAreRefusedInOneLineEachAndTheGameStaysSmall) {
  TempFolder tree;
  const std::string config = CopyShippedResources(tree);
  ASSERT_FALSE(config.empty());
  const std::filesystem::path resources = tree.path / "Resources";
  tree.Write("Resources/Textures/Background.png", picture_shapes::PngOfZeros(30000, 30000));
  const std::string font = (resources / "Fonts" / "arial.ttf").string();
  tree.Write("Resources/Fonts/arial.ttf", font_shapes::WithUnitsPerEm(ReadWholeFile(font), 16));
  std::string menu = ReadWholeFile((resources / "UI" / "MenuUI.xml").string());
  const std::size_t screenEnd = menu.find("</Screen02>");
  ASSERT_NE(screenEnd, std::string::npos);
  menu.insert(screenEnd,
              R"xml(<Hostile Position="(0,0)" Scale="(1,0.3)" ShowTex="false" Colour="(0,0,0,0)" Visible="true" )xml"
              R"xml(ReceiveEvents="false" Font="arial" FontSize="256" FontColour="(1,0,0,1)">HOSTILE</Hostile>)xml");
  tree.Write("Resources/UI/MenuUI.xml", menu);

  XConnection x;
  GameProcess game;
  game.WriteUserConfig(config);
  const Window window = StartedOnItsMenu(x, game);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(x.WaitForPixel(window, 1000, 600, MENU_FLOOR), MENU_FLOOR);
  const std::string pictureLine =
      "Textures/Background.png: it is 30000 x 30000 pixels, more than the 4096 a side of the largest texture the game "
      "draws; using an empty image\n";
  const std::string fontLine =
      "Font: arial: 95 glyphs at 256 pixels are larger than 516 pixels, the most one of that size can need (the first, "
      "\" \": 0 x 0 pixels, advance 9104); they are left out\n";
  EXPECT_TRUE(WaitUntil([&] {
    const std::string out = game.Out();
    return out.find(pictureLine) != std::string::npos && out.find(fontLine) != std::string::npos;
  })) << game.Out();
  // Measured once everything the menu reads is read, its peak is the game's whole run's.
  const std::int64_t peak = PeakResidentBytes(game.pid);
  EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, GAME_MEMORY_BOUND);
  const std::string out = game.Out();
  EXPECT_EQ(Count(out, "Background.png"), 1) << out;
  EXPECT_EQ(Count(out, pictureLine), 1) << out;
  EXPECT_EQ(Count(out, fontLine), 1) << out;
  EXPECT_EQ(Count(out, "at 256 pixels"), 1) << out;
}

// A menu track made to set the sound decoder's library looping, in any of the ways it gets there
// (a top-level INFO chunk, a LIST of another type, big-endian RIFX, RF64 with its LIST after the
// data, an ID3v2 tag before the file), neither holds nor stops the game: it is heard from SDL's
// disk output, or refused with one line; the game quits on Escape+Delete with status 0.
TEST(QuorvaneProgram, AMenuTrackThatWouldSetTheDecodersLibraryLoopingPlaysOrIsRefusedInOneLine) {
  struct Case {
    const char* file;
    // Empty when the track plays.
    const char* refusal;
  };
  const Case cases[] = {
      {"wav_top_level_info_hangs_open.wav", ""},
      {"wav_list_type_not_info_hangs_open.wav", ""},
      {"rifx_list_type_not_info_hangs_open.wav", ""},
      {"rf64_list_after_data_hangs_open.wav", ""},
      {"wav_behind_id3_hangs_open.wav",
       "Music/MenuBGM.wav cannot be played (it holds no fmt chunk: its chunks were read to byte 32, where a chunk "
       "\"LIST\" of 16777232 bytes runs past the end of the file)"},
  };
  XConnection x;
  ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PlayMenuTrack(
        x, [&](const std::filesystem::path& track) { std::filesystem::copy_file(SoundTestData(c.file), track); },
        c.refusal, true);
  }
}

// A menu track that no decoder's library may read is refused with one line, and the game goes on
// and quits on Escape+Delete with status 0: an Ogg Opus stream whose granule positions run back at
// its end (the shared file, on which the library allocated gigabytes and crashed the game, and
// streams of one, two and eight channels run back by 100 and by 2^31), a named pipe (the game once
// waited on it for a writer for good), a WAV header followed by zeros to 1 GB (a sparse file of
// 4 KB on disk, whose chunks the game once walked 8 bytes at a time) and the same to 64 GB. The
// same Opus stream as written, in two channels, is heard.
TEST(QuorvaneProgram, AMenuTrackThatIsAPipeASparseFileOrAnOggStreamRunningBackIsRefusedInOneLine) {
  TempFolder shapes;
  std::vector<OpusShape> cases = OpusStreamsRunningBack(shapes);
  ASSERT_FALSE(cases.empty()) << "the Opus files cannot be written";
  std::erase_if(cases, [](const OpusShape& shape) { return shape.refusal.empty() && !shape.name.starts_with("2 "); });
  cases.push_back({"the shared Opus file", SoundTestData("opus_8ch_end_granule_back_crashes.opus"),
                   "its Ogg page at byte 10671 runs its granule position back from 8589934592 to 6294967296"});
  cases.push_back({"a named pipe", "pipe", "it is not a regular file"});
  cases.push_back({"a WAV header, then zeros to 1 GB", "1 GB",
                   "it holds no data chunk: its chunks were read to byte 36, where no chunk tag stands"});
  cases.push_back({"a WAV header, then zeros to 64 GB", "64 GB", "it holds 64 GB, more than the 1 GB its kind may hold"});
  const std::string header = ReadWholeFile(SoundTestData("wav_unpadded_info_strings_plays.wav")).substr(0, 36);
  XConnection x;
  ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
  for (const OpusShape& c : cases) {
    SCOPED_TRACE(c.name);
    const auto placeTrack = [&](const std::filesystem::path& track) {
      if (c.path == "pipe") {
        ASSERT_EQ(mkfifo(track.c_str(), 0600), 0);
      } else if (c.path.ends_with(" GB")) {
        std::ofstream(track, std::ios::binary) << header;
        std::filesystem::resize_file(track, std::stoull(c.path) << 30);
      } else {
        std::filesystem::copy_file(c.path, track);
      }
    };
    PlayMenuTrack(x, placeTrack, c.refusal.empty() ? "" : "Music/MenuBGM.wav cannot be played (" + c.refusal + ")");
  }
}

// The libraries beneath the sound decoder crash, loop for ever or allocate without end on files of
// their choosing: a stand-in preloaded before libsndfile does each on a sound of its own rate
// (tests/platform/faulty_sound_library.cpp), and libvorbis does so of itself on Vorbis files whose
// setup header lists a codebook past the stack (the shared file, and one made here), codebooks
// whose floats fill memory and many large codebooks. As the menu track, each is refused in one line
// that says which (a line that begins so, where the limit reached first may vary), the game's own
// memory rises no more than 64 MB over its start with the shipped track, and it quits on
// Escape+Delete with status 0.
TEST(QuorvaneProgram, AMenuTrackOnWhichTheDecodingLibrariesCrashLoopOrAllocateIsRefusedInOneLine) {
  TempFolder shapes;
  const std::string sane = WriteSignal(shapes, "sane.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 1, 48000);
  ASSERT_FALSE(sane.empty());
  const std::string vorbis = ReadWholeFile(sane);
  const auto wav = [&](const char* name, std::uint32_t rate) {
    return shapes.Write(name, Wav(rate, 1, rate / 5 * 2));
  };
  const std::string crashed = "its decoder stopped on it (signal 11)";
  // 8 s of processing; on a machine too busy to give the decoder that in 30 s, the 30 s first (the
  // decoder's own tests show that the processing is counted).
  const std::string held = "its decoding took more than ";
  // Filling 128 MB, or many large codebooks, which cost libvorbis time and memory together: on a
  // machine too busy to fill that memory in 30 s (the sanitizers' page faults are slow), a time limit
  // comes first (the decoder's own tests show that memory is counted).
  const std::string limited = "its decoding ";
  struct Case {
    const char* name;
    std::string path;
    std::string refusal;
  };
  const Case cases[] = {
      {"the library crashes", wav("crashes.wav", 11111), crashed},
      {"the library loops for ever", wav("loops.wav", 12121), held},
      {"the library allocates without end", wav("allocates.wav", 13131), limited},
      {"the shared Vorbis file", SoundTestData("vorbis_codebook_of_2p20_entries_crashes.ogg"), crashed},
      {"a Vorbis codebook past the stack", shapes.Write("stack.ogg", WithExtraCodebooks(vorbis, CodebookPastTheStack())),
       crashed},
      {"Vorbis codebooks whose floats cannot be allocated",
       shapes.Write("floats.ogg", WithExtraCodebooks(vorbis, CodebooksOfUnallocatableFloats(217))), limited},
      {"many large Vorbis codebooks",
       shapes.Write("large.ogg", WithExtraCodebooks(vorbis, ManyLargeCodebooks(217))), limited},
  };
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The stand-in comes before the address sanitizer's runtime in the sanitizer build.
  const std::map<std::string, std::optional<std::string>> preloaded = {
      {"LD_PRELOAD", QUORVANE_FAULTY_SOUND_LIBRARY},
      {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"}};
  XConnection x;
  ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
  const auto copy = [](const std::string& path) {
    return [path](const std::filesystem::path& track) { std::filesystem::copy_file(path, track); };
  };
  const std::int64_t shipped = PlayMenuTrack(x, copy(ShippedTrack()), "", false, preloaded);
  ASSERT_GT(shipped, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refusal that ends in a space is the beginning of its line.
    const std::string line =
        "Music/MenuBGM.wav cannot be played (" + c.refusal + (c.refusal.ends_with(' ') ? "" : ")");
    const std::int64_t peak = PlayMenuTrack(x, copy(c.path), line, false, preloaded);
    EXPECT_LE(peak, shipped + (std::int64_t{64} << 20));
  }
}

// A menu track whose decoding takes its time (a stand-in library preloaded before libsndfile decodes
// it once the test opens its gate) holds nothing: the menu is drawn and answers a key while the
// track is unheard, and the track is heard once the gate opens, with no line about it. Quit while
// the track still decodes, the game ends with status 0 and leaves no process behind.
TEST(QuorvaneProgram, AMenuTrackStillDecodingHoldsNothingAndIsHeardOnceDecoded) {
  TempFolder shapes;
  const std::string held = WriteSignal(shapes, "held.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 21212, 1, 21212 * 4);
  ASSERT_FALSE(held.empty());
  XConnection x;
  ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
  const char* asan = std::getenv("ASAN_OPTIONS");
  for (const bool opened : {true, false}) {
    SCOPED_TRACE(opened ? "the gate opens" : "quit while the track decodes");
    TempFolder tree;
    const std::string config = CopyShippedResources(tree);
    ASSERT_FALSE(config.empty());
    const std::filesystem::path track = tree.path / "Resources" / "Music" / "MenuBGM.wav";
    std::filesystem::remove(track);
    std::filesystem::copy_file(held, track);
    const std::filesystem::path gate = tree.path / "gate";
    const std::string written = (tree.path / "output.raw").string();
    GameProcess game({{"LD_PRELOAD", QUORVANE_FAULTY_SOUND_LIBRARY},
                      {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"},
                      {"QUORVANE_FAULT_GATE", gate.string()},
                      {"SDL_AUDIODRIVER", "disk"},
                      {"SDL_DISKAUDIOFILE", written}});
    game.WriteUserConfig(config);
    ASSERT_TRUE(game.Start());
    const Window window = x.FindWindowOf(game.pid);
    ASSERT_NE(window, 0u) << game.Out() << game.Err();
    const std::string id = std::to_string(window);
    // Space skips the logo; the arrow key then takes the menu into keyboard mode.
    Shell("xdotool windowfocus --sync " + id + " key space");
    EXPECT_EQ(x.WaitForPixel(window, 40, 30, MENU_SKY), MENU_SKY);
    Shell("xdotool windowfocus --sync " + id + " key Down");
    EXPECT_TRUE(WaitUntil([&] { return game.Out().find("KEYBOARD MODE GO!") != std::string::npos; })) << game.Out();
    EXPECT_FALSE(disk_audio::HeardLast(written)) << "the track is still decoding";
    if (opened) {
      std::ofstream(gate).put('\n');
      EXPECT_TRUE(WaitUntil([&] { return disk_audio::HeardLast(written); }, 100ms)) << game.Out();
    }
    const std::vector<std::filesystem::path> decoders = ChildProcesses(game.pid);
    EXPECT_FALSE(decoders.empty());
    EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
    EXPECT_EQ(Count(game.Out(), "MenuBGM.wav"), 0) << game.Out();
    for (const std::filesystem::path& decoder : decoders) {
      EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(decoder); })) << decoder;
    }
  }
}

// The game started with the per-user settings giving the window's height and width as these
// texts; its window found, and that window's size.
struct SizedWindow {
  Window window = 0;
  int width = 0;
  int height = 0;
};
void StartWithWindowSize(XConnection& x, GameProcess& game, const std::string& height, const std::string& width,
                         SizedWindow& started) {
  ASSERT_NE(x.display, nullptr) << "no X server: run the tests through scripts/test";
  game.WriteUserConfig(
      "<GlobalAttribTable><Config>"
      "<RELATIVE_RESOURCE_PATH>/../Holbrax/Resources/</RELATIVE_RESOURCE_PATH>"
      "<DEFAULT_FPS>60</DEFAULT_FPS><WIN_SIZE_HEIGHT>" +
      height + "</WIN_SIZE_HEIGHT><WIN_SIZE_WIDTH>" + width +
      "</WIN_SIZE_WIDTH>"
      "</Config></GlobalAttribTable>");
  ASSERT_TRUE(game.Start());
  started.window = x.FindWindowOf(game.pid);
  ASSERT_NE(started.window, 0u) << game.Out() << game.Err();
  x.Size(started.window, started.width, started.height);
}

// A window size that is no number is printed and its default taken: the window has the shipped
// size and the game runs and quits as ever.
TEST(QuorvaneProgram, AConfigurationNumberThatIsNoNumberIsPrintedAndItsDefaultUsed) {
  XConnection x;
  GameProcess game;
  SizedWindow started;
  ASSERT_NO_FATAL_FAILURE(StartWithWindowSize(x, game, "720", "wide", started));
  EXPECT_EQ(started.width, 1280);
  EXPECT_EQ(QuitWithEscapeAndDelete(game, started.window), 0) << game.Out() << game.Err();
  const std::string out = game.Out();
  EXPECT_NE(out.find("ERROR: setting WIN_SIZE_WIDTH is \"wide\", not a number; using 1280"), std::string::npos) << out;
}

// A window wider than the display and one of no height: the height is printed and the range's
// smallest used, the width fitted to the display unprinted; the game starts, draws and quits as ever.
TEST(QuorvaneProgram, AWindowSizeOutsideItsRangeIsPrintedAndTheGameStartsAndDraws) {
  XConnection x;
  GameProcess game;
  SizedWindow started;
  ASSERT_NO_FATAL_FAILURE(StartWithWindowSize(x, game, "0", "100000", started));
  const Window window = started.window;
  const int width = started.width;
  const int height = started.height;
  // The logo's first picture, in the middle of the window, is enough to see it draw.
  EXPECT_TRUE(WaitUntil([&] {
    const std::optional<std::array<int, 3>> middle = x.Pixel(window, width / 2, height / 2);
    return middle && *middle != std::array<int, 3>{0, 0, 0};
  })) << "nothing is drawn";
  EXPECT_EQ(QuitWithEscapeAndDelete(game, window), 0) << game.Out() << game.Err();
  const std::string out = game.Out();
  EXPECT_NE(out.find("ERROR: setting WIN_SIZE_HEIGHT is \"0\", below 240; using 240\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("WIN_SIZE_WIDTH"), std::string::npos) << out;
  EXPECT_EQ(height, 240);
  EXPECT_LE(width, DisplayWidth(x.display, DefaultScreen(x.display)));
  EXPECT_GE(width, 320);
}

// On a display smaller than the smallest window the game fits in, the window takes that smallest
// size; the saved size is the player's and is neither printed nor changed, at this start or the next.
TEST(QuorvaneProgram, OnADisplaySmallerThanTheSmallestWindowTheWindowIsTheSmallestAndNothingIsPrinted) {
  const OwnXServer server("300x200x24");
  ASSERT_FALSE(server.name.empty()) << "Xvfb did not start";
  XConnection x(server.name.c_str());
  ASSERT_NE(x.display, nullptr) << server.name;
  GameProcess game({{"DISPLAY", server.name}});
  const std::string config =
      "<GlobalAttribTable><Config>"
      "<RELATIVE_RESOURCE_PATH>/../Holbrax/Resources/</RELATIVE_RESOURCE_PATH>"
      "<DEFAULT_FPS>60</DEFAULT_FPS><WIN_SIZE_HEIGHT>720</WIN_SIZE_HEIGHT><WIN_SIZE_WIDTH>1280</WIN_SIZE_WIDTH>"
      "</Config></GlobalAttribTable>";
  game.WriteUserConfig(config);
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ASSERT_TRUE(game.Start());
    const Window window = x.FindWindowOf(game.pid);
    ASSERT_NE(window, 0u) << game.Out() << game.Err();
    int width = 0;
    int height = 0;
    x.Size(window, width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    // The logo's first picture, in the middle of the screen, is enough to see it draw.
    EXPECT_TRUE(WaitUntil([&] {
      const std::optional<std::array<int, 3>> middle = x.Pixel(window, 150, 100);
      return middle && *middle != std::array<int, 3>{0, 0, 0};
    })) << "nothing is drawn";
    x.Close(window);
    EXPECT_EQ(game.Wait(), 0) << game.Out() << game.Err();
    EXPECT_EQ(game.Out().find("WIN_SIZE"), std::string::npos) << game.Out();
    EXPECT_EQ(game.UserConfig(), config);
  }
}

TEST(QuorvaneProgram, StartUpFailuresTellTheUserAndEndTheProgram) {
  struct Case {
    const char* name;
    std::optional<std::string> videoDriver;
    const char* text;
  };
  const Case cases[] = {
      {"no display", std::string("x11"), "Darn! Call to RegisterClassEx failed!"},
      {"no OpenGL window", std::string("dummy"), "Shit. Call to CreateWindow failed!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameProcess game({{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", c.videoDriver}});
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.Wait(), EXIT_FAILURE);
    EXPECT_NE(game.Err().find(c.text), std::string::npos) << game.Err();
  }
}

}  // namespace quorvane_run_test
