// The tile maps the game ships (made from Holbrax/Levels by scripts/levels) against the reader
// and against the sheets the build draws.

#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/collected_lines.h"
#include "tests/world/tile_world_fixture.h"
#include "world/tile_grid.h"
#include "world/tile_map_file.h"

namespace WorldTest {
namespace {

namespace fs = std::filesystem;
using ComponentManagers::Tile;
using ComponentManagers::TileGrid;

// Both paths rest on the source directory given at build time, so the tests read the files in the
// source tree.
const fs::path RESOURCES = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources";
const fs::path DRAWINGS = fs::path(QUORVANE_SOURCE_DIR) / "Holbrax/Art/Tilemaps";
// Side of one tile piece in a sheet image, in pixels.
constexpr int PIECE = 32;

// The play levels' maps. The menu levels' maps ("Stage_...") are empty backdrops behind their
// interfaces: nobody walks there.
std::vector<std::string> ShippedMaps() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(RESOURCES / "Tilemaps")) {
    const std::string name = entry.path().stem().string();
    // Only files with the .tilemap extension count, and those named with the "Stage_" prefix are
    // left out.
    if (entry.path().extension() == ".tilemap" && !name.starts_with("Stage_")) names.push_back(name);
  }
  // Directory iteration order is unspecified, so the names are sorted to keep failure traces in
  // the same order everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

// A sheet as the build drew it: which of its 32-pixel pieces hold any visible pixel.
struct DrawnSheet {
  unsigned width = 0;
  unsigned height = 0;
  std::set<int> drawn;

  explicit DrawnSheet(const std::string& name) {
    std::vector<unsigned char> rgba;
    const fs::path png = RESOURCES / "Textures/Tilemaps" / (name + ".png");
    // A sheet that fails to decode stays 0 x 0 with no drawn pieces, so every membership check
    // against it fails.
    if (lodepng::decode(rgba, width, height, png.string()) != 0) return;
    // Pieces are numbered row by row over whole 32-pixel columns. In a 256-pixel-wide sheet (8
    // columns), pixel (40, 70) falls in piece 2 x 8 + 1 = 17.
    const unsigned columns = width / PIECE;
    for (unsigned y = 0; y < height; ++y) {
      for (unsigned x = 0; x < width; ++x) {
        // Byte 3 of each 4-byte RGBA pixel is alpha; any nonzero alpha marks the piece as drawn.
        if (rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] != 0) {
          drawn.insert(static_cast<int>((y / PIECE) * columns + x / PIECE));
        }
      }
    }
  }
};

class ShippedTilemaps : public TileWorldFixture {
 protected:
  void SetUp() override {
    TileWorldFixture::SetUp();
    // The shipped maps are copied into the fixture's folder and listed there, so the
    // TileGrid(name) loads below find them by name.
    fs::create_directories(folder.path / "Tilemaps");
    fs::copy(RESOURCES / "Tilemaps", folder.path / "Tilemaps");
    ListResources();
  }
};

TEST_F(ShippedTilemaps, EachReadsCleanlyWithASolidBorderAndItsWiresOnTheMap) {
  const std::vector<std::string> names = ShippedMaps();
  // With fewer than ten maps the test stops, so an empty or wrong directory cannot pass by looping
  // over nothing.
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Anything the reader prints while loading a map fails the test.
    CollectLines();
    const TileGrid grid(name);
    EXPECT_EQ(CollectedLines(), "");
    ASSERT_GE(grid.width, 3u);
    ASSERT_GE(grid.height, 3u);
    EXPECT_EQ(grid.info.ObjectsFile, name);
    for (unsigned x = 0; x < grid.width; ++x) {
      // The low collision bit must be set on every edge cell: here the top and bottom rows, and
      // below the first and last columns.
      EXPECT_EQ(grid.TileAt(x, 0)->CollisionID & 1, 1) << "column " << x;
      EXPECT_EQ(grid.TileAt(x, grid.height - 1)->CollisionID & 1, 1) << "column " << x;
    }
    for (unsigned y = 0; y < grid.height; ++y) {
      EXPECT_EQ(grid.TileAt(0, y)->CollisionID & 1, 1) << "row " << y;
      EXPECT_EQ(grid.TileAt(grid.width - 1, y)->CollisionID & 1, 1) << "row " << y;
    }
    for (const std::vector<L_Math::IVector2D>& wire : grid.wires) {
      for (const L_Math::IVector2D& point : wire) {
        // Every wire point must name a cell on this map.
        EXPECT_NE(grid.TileAt(point.x, point.y), nullptr) << point.x << "," << point.y;
      }
    }
  }
}

TEST_F(ShippedTilemaps, EveryImageTheyUseIsDrawnInTheirSheets) {
  std::map<std::string, DrawnSheet> sheets;
  auto sheet = [&sheets](const std::string& name) -> const DrawnSheet& {
    // try_emplace decodes each sheet once, on first use. std::map keeps the returned references
    // valid while more sheets are added.
    return sheets.try_emplace(name, name).first->second;
  };
  for (const std::string& name : ShippedMaps()) {
    SCOPED_TRACE(name);
    const TileGrid grid(name);
    for (const std::string& used : {grid.info.ImageSheet, grid.info.BackgroundSheet}) {
      // The drawing each sheet is built from must exist for both sheets a map names.
      EXPECT_TRUE(fs::exists(DRAWINGS / (used + ".svg"))) << used;
    }
    const DrawnSheet& tiles = sheet(grid.info.ImageSheet);
    const DrawnSheet& props = sheet(grid.info.BackgroundSheet);
    for (const Tile& cell : grid.tiles) {
      // Negative ids mean the cell has no image and are skipped.
      if (cell.ImageID >= 0) {
        EXPECT_TRUE(tiles.drawn.count(cell.ImageID)) << "image " << cell.ImageID;
      }
      if (cell.BackID >= 0) {
        EXPECT_TRUE(props.drawn.count(cell.BackID)) << "prop " << cell.BackID;
      }
    }
  }
}

// The missions' sheets keep the cell layout of the base sheets and draw every piece they draw, so
// an image id means the same kind of tile whichever sheet a map names.
TEST(MissionSheets, DrawEveryPieceOfTheBaseSheetsAtTheSameSize) {
  const DrawnSheet tiles("Tiles");
  const DrawnSheet props("Props");
  ASSERT_FALSE(tiles.drawn.empty());
  // The base sheet must have decoded with content, and piece 37 must be drawn, before it serves as
  // the reference.
  ASSERT_TRUE(tiles.drawn.count(37));
  for (const char* mission : {"Tutorial", "Prison", "Mansion"}) {
    SCOPED_TRACE(mission);
    for (const auto& [base, name] : {std::pair{&tiles, std::string("Tiles_") + mission},
                                     std::pair{&props, std::string("Props_") + mission}}) {
      SCOPED_TRACE(name);
      const DrawnSheet drawn(name);
      // The same pixel size gives the same piece numbering, because ids count whole 32-pixel
      // columns.
      EXPECT_EQ(drawn.width, base->width);
      EXPECT_EQ(drawn.height, base->height);
      for (int piece : base->drawn) EXPECT_TRUE(drawn.drawn.count(piece)) << "piece " << piece;
    }
  }
}

}  // namespace
}  // namespace WorldTest
