/*
 * Runs the tile map reader over tables of map texts and checks three things: the grid, the wires
 * and the file properties it yields, and the problem records it returns instead of printing. Each
 * test writes a map into the fixture's folder and lists the resources again. It then calls
 * ReadTileMapFile directly, or builds a TileGrid by name, which reads the folder Tilemaps and
 * prints what went wrong. Most cases start from a fresh zero-sized grid, so an expected 0 x 0 size
 * marks a map left empty. The wire point and wire element readers are also tried alone on tinyxml2
 * documents.
 */
#include "world/tile_map_file.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/collected_lines.h"
#include "tests/platform/content_shapes.h"
#include "tests/world/tile_world_fixture.h"
#include "world/tile_grid.h"
#include "world/tile_limits.h"

namespace WorldTest {
namespace {

using ComponentManagers::ReadTileMapFile;
using ComponentManagers::ReadWireElement;
using ComponentManagers::ReadWirePoint;
using ComponentManagers::Tile;
using ComponentManagers::TileGrid;
using ComponentManagers::TileMapFile;
using Points = std::vector<L_Math::IVector2D>;

// The shared Properties element gives a 4 x 3 grid with both sheets and ObjectsFile "Room", which
// is what most table rows expect back.
const std::string PROPERTIES =
    R"(<Properties XTiles="4" YTiles="3" ImageSheet="Tiles" BackgroundSheet="Props" ObjectsFile="Room"/>)";

// One cell as read: column, row, ImageID, BackID, CollisionID, EventID, baseImageID.
struct CellRead {
  // The table rows show what a cell holds when no Tile element set it: -1 for image, back and
  // base, and 0 for collision and event.
  int x, y, image, back, collision, event, base;
};

// One row of ReaderRulesTable: the map text, then the grid size, cells, wires and file properties
// expected once it is read.
struct ReadCase {
  const char* name;
  std::string text;
  unsigned width, height;
  std::vector<CellRead> cells;
  // These are the points of each wire in the order read. They are compared whole against
  // grid.wires, so the number of wires must match as well.
  std::vector<Points> wires;
  std::string objectsFile;
  // This is the expected XTileSize: 32 unless the file gives another size above 0, since a size of
  // 0 is replaced by 32 with a line.
  int tileWidth;
  // A part of the one printed line; empty when nothing may be printed.
  std::string printed;
};

class TileMapFileTest : public TileWorldFixture {
 protected:
  // Reads the text as the file "Room" and returns the lines of the problems the reader met; the
  // reader itself prints nothing.
  std::string Read(const std::string& text, TileGrid& grid, TileMapFile& info) {
    WriteMap("Room", text);
    // The listing comes after the write so that it includes the map just written.
    ListResources();
    // Collecting starts just before the read, so the check below sees only what the reader
    // printed.
    CollectLines();
    ReadResult<TileMapFile> read = ReadTileMapFile(grid, "Tilemaps", "Room");
    EXPECT_EQ(CollectedLines(), "");
    // The value is moved out so the caller's info holds the name, sheets, objects file and tile
    // sizes that were read.
    info = std::move(read.value);
    // The records are turned into the text they would print, one line each, and the cases match
    // against that text.
    return Diagnostics::Printed(read.problems);
  }
};

TEST_F(TileMapFileTest, ThePropertiesComeBackWithTheProblemsMetAndNothingIsPrinted) {
  struct Case {
    const char* name;
    const char* file;  // the map's text; null for no file
    const char* imageSheet;
    unsigned width;
    // The end of each problem's text, in order; each begins "Tile map: ".
    std::vector<std::string> problems;
  };
  const std::vector<Case> cases = {
      {"a good file", R"(<Map><Properties XTiles="2" YTiles="1" ImageSheet="A" BackgroundSheet="B"/></Map>)", "A", 2, {}},
      {"no file", nullptr, "Office", 0, {"no file Room.tilemap in Tilemaps; the map is empty"}},
      {"a broken file", "<!-- nothing -->", "Office", 0, {"Room.tilemap: no element; the map is empty"}},
      {"two problems in the order met",
       R"(<Map><Properties XTiles="2" YTiles="1" ImageSheet="A"/><Tiles><R><Tile X="5" Y="0"/></R></Tiles></Map>)", "A",
       2,
       {"Room.tilemap: Properties has no BackgroundSheet; using Office",
        "Room.tilemap: 1 Tile elements lie off the 2 x 1 grid (first at (5, 0)); skipped"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's folder, so the map left by an earlier case is removed first;
    // otherwise the "no file" case would find it.
    std::filesystem::remove(folder.path / "Tilemaps/Room.tilemap");
    if (c.file != nullptr) WriteMap("Room", c.file);
    ListResources();
    // The grid starts at zero size, so a width of 0 afterwards shows that nothing was loaded into
    // it.
    TileGrid grid(0u, 0u, "Room");
    CollectLines();
    const ReadResult<TileMapFile> read = ReadTileMapFile(grid, "Tilemaps", "Room");
    EXPECT_EQ(CollectedLines(), "");
    EXPECT_EQ(read.value.name, "Room");
    EXPECT_EQ(read.value.ImageSheet, c.imageSheet);
    EXPECT_EQ(grid.width, c.width);
    // When the counts differ, the case stops before indexing, and every problem is printed to the
    // log.
    ASSERT_EQ(read.problems.size(), c.problems.size()) << Diagnostics::Printed(read.problems);
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      const Diagnostics::Record& problem = read.problems[i];
      // Every problem is an ERROR with subject "Tile map" whose text carries that subject as a
      // prefix; each case gives only the tail of the text.
      EXPECT_EQ(problem.severity, Diagnostics::Severity::ERROR);
      EXPECT_EQ(problem.subject, "Tile map");
      EXPECT_TRUE(problem.text.starts_with("Tile map: ")) << problem.text;
      EXPECT_TRUE(problem.text.ends_with(c.problems[i])) << problem.text;
    }
  }
}

TEST_F(TileMapFileTest, AGridByNamePassesTheProblemsOn) {
  ListResources();
  CollectLines();
  // Unlike ReadTileMapFile, this constructor prints the returned problems; the grid keeps its name
  // even though no file exists.
  const TileGrid grid("Gone");
  EXPECT_EQ(CollectedLines(), "Tile map: no file Gone.tilemap in Tilemaps; the map is empty\n");
  EXPECT_EQ(grid.info.name, "Gone");
}

TEST_F(TileMapFileTest, ReaderRulesTable) {
  // Row R0 holds a Tile and a non-Tile element at (2, 0). Row R2 holds a Tile whose ImageID has a
  // leading space and trailing letters and whose BackID is not a number.
  const std::string tiles = R"(<Tiles><R0><Tile X="1" Y="0" ImageID="5" BackID="2" CollisionID="257" EventID="300"/>)"
                            R"(<Other X="2" Y="0" ImageID="9"/></R0>)"
                            R"(<R2><Tile X="3" Y="2" ImageID=" 7abc" BackID="x" CollisionID="1"/></R2></Tiles>)";
  // First row traced: CollisionID 257 is kept as 257 mod 256 = 1 and EventID 300 as 44. ImageID "
  // 7abc" reads as 7, as %d would, while BackID "x" reads nothing and stays -1. The Other element
  // sets nothing at (2, 0), and baseImageID follows ImageID.
  const std::vector<ReadCase> cases = {
      {"properties, then tiles: codes modulo 256, numbers as %d reads them",
       MapText(PROPERTIES + tiles),
       4, 3,
       {{1, 0, 5, 2, 1, 44, 5}, {2, 0, -1, -1, 0, 0, -1}, {3, 2, 7, -1, 1, 0, 7}},
       {}, "Room", 32, ""},
      {"tiles before properties carry no cell data", MapText(tiles + PROPERTIES), 4, 3,
       {{1, 0, -1, -1, 0, 0, -1}, {3, 2, -1, -1, 0, 0, -1}}, {}, "Room", 32, ""},
      {"a later Properties keeps the earlier size and wipes the cells",
       MapText(PROPERTIES + tiles + R"(<Properties YTiles="2" ImageSheet="Tiles" BackgroundSheet="Props"/>)"), 4, 2,
       {{1, 0, -1, -1, 0, 0, -1}}, {}, "Room", 32, ""},
      {"a later Tile without codes resets them and keeps the image",
       MapText(PROPERTIES + tiles + R"(<Tiles><R><Tile X="1" Y="0" BackID="-1"/></R></Tiles>)"), 4, 3,
       {{1, 0, 5, -1, 0, 0, 5}}, {}, "Room", 32, ""},
      {"a Tile right under Tiles is a group of its own",
       MapText(PROPERTIES + R"(<Tiles><Tile X="0" Y="0" ImageID="3"><Tile X="1" Y="1" ImageID="4"/></Tile></Tiles>)"),
       4, 3, {{0, 0, -1, -1, 0, 0, -1}, {1, 1, 4, -1, 0, 0, 4}}, {}, "Room", 32, ""},
      {"without ObjectsFile or tile sizes the defaults hold",
       MapText(R"(<Properties XTiles="2" YTiles="2" ImageSheet="A" BackgroundSheet="B"/>)"), 2, 2, {}, {}, "Room", 32,
       ""},
      {"tile sizes are read", MapText(R"(<Properties XTiles="2" YTiles="1" XTileSize="16" YTileSize="8" ImageSheet="A" BackgroundSheet="B"/>)"),
       2, 1, {}, {}, "Room", 16, ""},
      {"wires in document order, a missing point reads (0, 0), extra points are ignored",
       MapText(PROPERTIES + R"(<Wires><A Size="3"><Elem2>(3,2)</Elem2><Elem0>(1,0)</Elem0><Elem3>(9,9)</Elem3></A>)"
                            R"(<B Size="1"><Elem0> ( 2 , 1 ) </Elem0><Elem0>(0,2)</Elem0></B><C/></Wires>)"),
       4, 3, {}, {{{1, 0}, {0, 0}, {3, 2}}, {{2, 1}}, {}}, "Room", 32, ""},
      {"a declaration and a comment before the map are passed over",
       "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n" + MapText(PROPERTIES + tiles), 4, 3,
       {{1, 0, 5, 2, 1, 44, 5}}, {}, "Room", 32, ""},
      {"a Tile off the grid is skipped with a line",
       MapText(PROPERTIES + R"(<Tiles><R><Tile X="4" Y="0" ImageID="1"/><Tile Y="1" ImageID="1"/>)"
                            R"(<Tile X="0" Y="0" ImageID="2"/></R></Tiles>)"),
       4, 3, {{0, 0, 2, -1, 0, 0, 2}}, {}, "Room", 32,
       "2 Tile elements lie off the 4 x 3 grid (first at (4, 0)); skipped"},
      {"image ids beyond a byte are read as they are, with a line",
       MapText(PROPERTIES + R"(<Tiles><R><Tile X="2" Y="1" ImageID="300" BackID="-7"/></R></Tiles>)"), 4, 3,
       {{2, 1, 300, -7, 0, 0, 300}}, {}, "Room", 32,
       "1 cells have image ids outside -1..255 (first at (2, 1): ImageID 300, BackID -7); they are drawn as their id "
       "modulo 256"},
      {"a tile size of 0 is replaced", MapText(R"(<Properties XTiles="1" YTiles="1" XTileSize="0" ImageSheet="A" BackgroundSheet="B"/>)"),
       1, 1, {}, {}, "Room", 32, "Properties XTileSize 0 is not above 0; using 32"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TileGrid grid(0u, 0u, "Room");
    TileMapFile info;
    const std::string printed = Read(c.text, grid, info);
    // In the row with a second Properties, only YTiles is given, so the width stays 4, the height
    // becomes 2, and cell (1, 0) is back to its unset values. In the row with a Tile straight
    // under Tiles, that Tile is taken as a row, so only its child at (1, 1) is set.
    EXPECT_EQ(grid.width, c.width);
    EXPECT_EQ(grid.height, c.height);
    // Only the listed cells are checked. In the off-grid row, the Tile missing its X and the one
    // at X 4 both count as off the 4-wide grid, while (0, 0) is still set to 2.
    for (const CellRead& cell : c.cells) {
      SCOPED_TRACE(std::to_string(cell.x) + "," + std::to_string(cell.y));
      const Tile* tile = grid.TileAt(cell.x, cell.y);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->ImageID, cell.image);
      EXPECT_EQ(tile->BackID, cell.back);
      EXPECT_EQ(tile->CollisionID, cell.collision);
      EXPECT_EQ(tile->EventID, cell.event);
      EXPECT_EQ(tile->baseImageID, cell.base);
    }
    // In the wire row, A has Size 3, so Elem0 (1,0) and Elem2 (3,2) fill slots 0 and 2. Slot 1
    // reads (0, 0) and Elem3 is dropped. In B the first Elem0 is kept and the second ignored, and
    // C, with no Size, is an empty wire.
    EXPECT_EQ(grid.wires, c.wires);
    EXPECT_EQ(info.name, "Room");
    EXPECT_EQ(info.ObjectsFile, c.objectsFile);
    EXPECT_EQ(info.XTileSize, c.tileWidth);
    EXPECT_EQ(info.YTileSize, c.tileWidth == 16 ? 8 : 32);
    // An empty expectation means no problem at all. Otherwise the one problem must contain the
    // text, and the whole output must be a single line ending in a newline.
    if (c.printed.empty()) {
      EXPECT_EQ(printed, "");
    } else {
      EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
      EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
    }
  }
}

TEST_F(TileMapFileTest, SheetsComeFromThePropertiesOrKeepTheirDefaultWithALine) {
  TileGrid grid(0u, 0u, "Room");
  TileMapFile info;
  Read(MapText(R"(<Properties XTiles="1" YTiles="1" ImageSheet="Tiles" BackgroundSheet="Props"/>)"), grid, info);
  EXPECT_EQ(info.ImageSheet, "Tiles");
  EXPECT_EQ(info.BackgroundSheet, "Props");
  // The second map lacks BackgroundSheet, so the value read falls back to Office and the problem
  // says so.
  const std::string printed = Read(MapText(R"(<Properties XTiles="1" YTiles="1" ImageSheet="Tiles"/>)"), grid, info);
  EXPECT_EQ(info.BackgroundSheet, "Office");
  EXPECT_NE(printed.find("Properties has no BackgroundSheet; using Office"), std::string::npos) << printed;
}

// Damaged or hostile files: each prints one line naming the file and leaves at most a bounded map.
TEST_F(TileMapFileTest, HostileFilesArePrintedAndPassedOver) {
  struct Case {
    const char* name;
    std::string text;
    std::string printed;
    unsigned width, height;
    std::size_t wires;
  };
  std::string deep;
  // 5000 nested open tags are enough to make the parse fail, and the reader reports this as an
  // Error line.
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  std::string manyWires;
  // These are 40 wires of 4000 points each. Sixteen of them make 64,000 points and a seventeenth
  // would pass 65,536, so reading stops at the wire with index 16 and 16 wires remain.
  for (int i = 0; i < 40; ++i) manyWires += R"(<W Size="4000"/>)";
  // 2000 x 2000 is 4,000,000 cells, past the 2048 x 128 = 262,144 that MAX_TILEMAP_CELLS is
  // asserted to equal below. A negative XTiles gets the same kind of message, and in each of these
  // the map stays 0 x 0.
  const std::vector<Case> cases = {
      {"cut short", R"(<Map><Properties XTiles="4" YTiles="3" ImageSheet="A" BackgroundSheet="B"/><Tiles><R><Tile X=)",
       "Room.tilemap: Error", 0, 0, 0},
      {"nested too deep", "<Map>" + deep, "Room.tilemap: Error", 0, 0, 0},
      {"empty", "", "Room.tilemap: Error", 0, 0, 0},
      {"no element", "<!-- nothing -->", "Room.tilemap: no element; the map is empty", 0, 0, 0},
      {"absurd width", MapText(R"(<Properties XTiles="1000000000" YTiles="3" ImageSheet="A" BackgroundSheet="B"/>)"),
       "Properties XTiles 1000000000 x YTiles 3 exceeds the limit", 0, 0, 0},
      {"absurd cell count", MapText(R"(<Properties XTiles="2000" YTiles="2000" ImageSheet="A" BackgroundSheet="B"/>)"),
       "Properties XTiles 2000 x YTiles 2000 exceeds the limit", 0, 0, 0},
      {"negative size", MapText(R"(<Properties XTiles="-5" YTiles="3" ImageSheet="A" BackgroundSheet="B"/>)"),
       "Properties XTiles -5 x YTiles 3 exceeds the limit", 0, 0, 0},
      {"absurd wire", MapText(PROPERTIES + R"(<Wires><W Size="1"><Elem0>(1,1)</Elem0></W><W Size="4000000000"/></Wires>)"),
       "wire 1 would take the map past 65536 wire points; it and the wires after it are passed over", 4, 3, 1},
      {"too many wire points in all", MapText(PROPERTIES + "<Wires>" + manyWires + "</Wires>"),
       "wire 16 would take the map past 65536 wire points", 4, 3, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileGrid grid(0u, 0u, "Room");
    TileMapFile info;
    const std::string printed = Read(c.text, grid, info);
    EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    // Finding the first newline at the last index shows the output is exactly one line.
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
    // Searching backward from position 0 checks that the line begins with the subject.
    EXPECT_EQ(printed.rfind("Tile map: ", 0), 0u) << printed;
    EXPECT_EQ(grid.width, c.width);
    EXPECT_EQ(grid.height, c.height);
    EXPECT_EQ(grid.wires.size(), c.wires);
  }
}

TEST_F(TileMapFileTest, MissingAndOversizedFilesLeaveTheMapEmpty) {
  ListResources();
  TileGrid grid(0u, 0u, "Gone");
  // A missing file still yields the asked name and the default sheet, and the grid gets no cells.
  const ReadResult<TileMapFile> gone = ReadTileMapFile(grid, "Tilemaps", "Gone");
  EXPECT_EQ(Diagnostics::Printed(gone.problems), "Tile map: no file Gone.tilemap in Tilemaps; the map is empty\n");
  EXPECT_EQ(grid.CellCount(), 0u);
  EXPECT_EQ(gone.value.name, "Gone");
  EXPECT_EQ(gone.value.ImageSheet, "Office");

  // A byte past the bound, after a good map.
  const std::int64_t pastTheBound = ComponentManagers::MAX_TILEMAP_FILE_BYTES + 1;
  // An empty path from WriteSparse would mean the file was not made, so the test stops there.
  ASSERT_FALSE(WriteSparse(folder, "Tilemaps/Big.tilemap", MapText(PROPERTIES), pastTheBound).empty());
  ListResources();
  const std::string printed = Diagnostics::Printed(ReadTileMapFile(grid, "", "Big").problems);
  EXPECT_NE(printed.find("Big.tilemap: it holds 28311553 bytes, more than the 27 MB its kind may hold; the map is "
                         "empty"),
            std::string::npos)
      << printed;
  EXPECT_EQ(grid.CellCount(), 0u);
}

// A map as large as it tells (64 GB, sparse) or a FIFO is not read: one line, and the map is empty
// as with a broken file. Nothing waits on the FIFO.
TEST_F(TileMapFileTest, AMapNotReadLeavesTheMapEmptyWithOneLine) {
  struct Case {
    const char* name;
    std::string path;
    const char* why;
  };
  // Made without a size, the sparse file holds 64 GB, as its line states. A FIFO with no writer
  // would block a reader that opened it to read.
  const Case cases[] = {
      {"Sparse", WriteSparse(folder, "Tilemaps/Sparse.tilemap", MapText(PROPERTIES)),
       ": it holds 64 GB, more than the 27 MB its kind may hold; the map is empty\n"},
      {"Pipe", MakeFifo(folder, "Tilemaps/Pipe.tilemap"), ": it is not a regular file; the map is empty\n"},
  };
  ListResources();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.path.empty());
    TileGrid grid(0u, 0u, c.name);
    const ReadResult<TileMapFile> read = ReadTileMapFile(grid, "Tilemaps", c.name);
    // The path in the line is the lexically normal form of the path made, so the expected text is
    // built the same way.
    EXPECT_EQ(Diagnostics::Printed(read.problems),
              "Tile map: " + std::filesystem::path(c.path).lexically_normal().string() + c.why);
    EXPECT_EQ(grid.CellCount(), 0u);
    EXPECT_EQ(read.value.name, c.name);
  }
}

// The file bound holds the largest map the cell bound allows, written as the game's maps are: 2048
// x 128 cells, each with the widest numbers the game keeps, and a wire through 65,536 points are
// read whole, with no line.
TEST_F(TileMapFileTest, AMapAtTheCellBoundInTheShippedFormIsReadWhole) {
  constexpr int COLUMNS = 2048;
  constexpr int ROWS = 128;
  // This ties the map to the cell bound: 2048 x 128 = 262,144 cells.
  static_assert(COLUMNS * ROWS == ComponentManagers::MAX_TILEMAP_CELLS);
  constexpr int POINTS = ComponentManagers::MAX_WIRE_POINTS;
  // Every image(x, y) lies in 100..255, so each id is written with three digits. EventID swaps the
  // arguments so the two columns differ.
  const auto image = [](int x, int y) { return 100 + (x + 3 * y) % 156; };
  std::string text = "<Map>\n  <!-- Made as the game's maps are. -->\n  <Properties XTiles=\"" +
                     std::to_string(COLUMNS) + "\" YTiles=\"" + std::to_string(ROWS) +
                     "\" XTileSize=\"32\" YTileSize=\"32\" ImageSheet=\"Tiles_Prison\" "
                     "BackgroundSheet=\"Props_Prison\" ObjectsFile=\"Huge\"/>\n  <Tiles>\n";
  for (int y = 0; y < ROWS; ++y) {
    text += "    <R" + std::to_string(y) + ">\n";
    for (int x = 0; x < COLUMNS; ++x) {
      text += "      <Tile X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) + "\" ImageID=\"" +
              std::to_string(image(x, y)) + "\" BackID=\"255\" CollisionID=\"255\" EventID=\"" +
              std::to_string(image(y, x)) + "\"/>\n";
    }
    text += "    </R" + std::to_string(y) + ">\n";
  }
  // This is one wire of MAX_WIRE_POINTS points, with point i at (i % 2048, i / 2048), so the last
  // point, 65,535, is (2047, 31).
  text += "  </Tiles>\n  <Wires>\n    <W Size=\"" + std::to_string(POINTS) + "\">";
  for (int i = 0; i < POINTS; ++i) {
    const std::string index = std::to_string(i);
    text += "<Elem" + index + ">(" + std::to_string(i % COLUMNS) + "," + std::to_string(i / COLUMNS) + ")</Elem" +
            index + ">";
  }
  text += "</W>\n  </Wires>\n</Map>\n";
  // The text must pass 24 MiB yet stay within the file bound, which shows the bound leaves room
  // for this largest map.
  EXPECT_GT(text.size(), std::size_t{24} << 20);
  EXPECT_LE(text.size(), static_cast<std::size_t>(ComponentManagers::MAX_TILEMAP_FILE_BYTES));

  TileGrid grid(0u, 0u, "Huge");
  TileMapFile info;
  // A map at every bound reads with no problem at all.
  EXPECT_EQ(Read(text, grid, info), "");
  ASSERT_EQ(grid.width, static_cast<unsigned>(COLUMNS));
  ASSERT_EQ(grid.height, static_cast<unsigned>(ROWS));
  // The checks here stop at the first wrong cell, so one fault does not repeat across all 262,144
  // cells.
  for (int y = 0; y < ROWS; ++y) {
    for (int x = 0; x < COLUMNS; ++x) {
      const Tile* cell = grid.TileAt(x, y);
      ASSERT_NE(cell, nullptr);
      ASSERT_EQ(cell->ImageID, image(x, y)) << x << ", " << y;
      ASSERT_EQ(cell->BackID, 255);
      ASSERT_EQ(cell->CollisionID, 255);
      ASSERT_EQ(cell->EventID, image(y, x));
    }
  }
  ASSERT_EQ(grid.wires.size(), 1u);
  ASSERT_EQ(grid.wires[0].size(), static_cast<std::size_t>(POINTS));
  EXPECT_EQ(grid.wires[0].back(), (L_Math::IVector2D{(POINTS - 1) % COLUMNS, (POINTS - 1) / COLUMNS}));
  EXPECT_EQ(info.ObjectsFile, "Huge");
}

TEST_F(TileMapFileTest, AGridByNameReadsTheFolderTilemaps) {
  // This is a map of the same name in another folder. The grid must take the 4-wide map from
  // Tilemaps, not this 9 x 9 one.
  folder.Write("Elsewhere/Room.tilemap", MapText(R"(<Properties XTiles="9" YTiles="9"/>)"));
  WriteMap("Room", MapText(PROPERTIES));
  ListResources();
  const TileGrid grid("Room");
  EXPECT_EQ(grid.width, 4u);
  EXPECT_EQ(grid.fileName, "Room");
  EXPECT_EQ(grid.name, "Room");
  EXPECT_EQ(grid.info.ImageSheet, "Tiles");
  EXPECT_EQ(grid.info.ObjectsFile, "Room");
}

TEST(WirePoint, TextTable) {
  struct Case {
    const char* xml;
    L_Math::IVector2D expected;
  };
  // Brackets and separators other than "(" and "," are accepted, as "[-3;12]" shows. When the
  // first number fails both read 0, and when only the second fails it alone is 0. Text after a
  // child element is not read.
  const std::vector<Case> cases = {
      {"<E>(4,7)</E>", {4, 7}}, {"<E> ( 4 ,\n 7 ) </E>", {4, 7}}, {"<E>[-3;12]</E>", {-3, 12}},
      {"<E>(a,7)</E>", {0, 0}}, {"<E>(4,b)</E>", {4, 0}},         {"<E></E>", {0, 0}},
      {"<E><X/>(4,7)</E>", {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(c.xml), tinyxml2::XML_SUCCESS);
    EXPECT_EQ(ReadWirePoint(document.FirstChildElement()), c.expected);
  }
  // A null element reads as (0, 0) too.
  EXPECT_EQ(ReadWirePoint(nullptr), (L_Math::IVector2D{0, 0}));
}

TEST(WireElement, SizeCountsThePointsAndTheListIsCleared) {
  tinyxml2::XMLDocument document;
  ASSERT_EQ(document.Parse("<W Size=\"2\"><Elem01>(5,5)</Elem01><Elem1>(1,2)</Elem1></W>"), tinyxml2::XML_SUCCESS);
  Points points{{9, 9}};
  // The list held (9, 9) before the read, and the read replaces it, so only the two points read
  // remain.
  EXPECT_TRUE(ReadWireElement(*document.FirstChildElement(), points));
  // "Elem01" is not the name of point 1.
  EXPECT_EQ(points, (Points{{0, 0}, {1, 2}}));
  // With a limit of 1 point, a Size of 2 is too many: the call fails and leaves the list empty.
  EXPECT_FALSE(ReadWireElement(*document.FirstChildElement(), points, 1));
  EXPECT_TRUE(points.empty());
}

TEST_F(TileMapFileTest, TheSampleRoomReadsCleanly) {
  // A room in the form the map editor writes, declaration and comment first.
  WriteMap("Sample_Room", ReadWholeFile(std::string(QUORVANE_SOURCE_DIR) + "/tests/world/data/Sample_Room.tilemap"));
  ListResources();
  CollectLines();
  const TileGrid grid("Sample_Room");
  EXPECT_EQ(CollectedLines(), "");
  EXPECT_EQ(grid.width, 20u);
  EXPECT_EQ(grid.height, 12u);
  EXPECT_EQ(grid.info.ImageSheet, "Tiles");
  EXPECT_EQ(grid.info.BackgroundSheet, "Props");
  EXPECT_EQ(grid.wires.size(), 2u);
  // The border is solid all round.
  for (unsigned x = 0; x < grid.width; ++x) {
    EXPECT_EQ(grid.TileAt(x, 0)->CollisionID & 1, 1) << x;
    EXPECT_EQ(grid.TileAt(x, grid.height - 1)->CollisionID & 1, 1) << x;
  }
  for (unsigned y = 0; y < grid.height; ++y) {
    EXPECT_EQ(grid.TileAt(0, y)->CollisionID & 1, 1) << y;
    EXPECT_EQ(grid.TileAt(grid.width - 1, y)->CollisionID & 1, 1) << y;
  }
}

}  // namespace
}  // namespace WorldTest
