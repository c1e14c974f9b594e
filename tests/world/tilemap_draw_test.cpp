#include <gtest/gtest.h>
#include <lodepng.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "components/component_system_manager.h"
#include "components/transform.h"
#include "core/enum_types.h"
#include "core/json_io.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "render/camera_manager.h"
#include "render/graphics_wrapper.h"
#include "render/tilemap_render_program.h"
#include "render/renderer.h"
#include "render/renderer_manager.h"
#include "tests/core/collected_lines.h"
#include "tests/render/changed_frames.h"
#include "tests/render/component_fixture.h"
#include "tests/render/render_fixture.h"
#include "world/cell_registry.h"
#include "world/current_tilemap.h"
#include "world/tilemap.h"
#include "world/tilemap_texels.h"

namespace WorldTest {
namespace {

using ComponentManagers::RendererManager;
using ComponentManagers::Tile;
using ComponentManagers::Tilemap_C;
using EngineManagers::GameObject;
using RenderTest::Rgba;

// An image as the build drew it, read back for comparison.
struct Sheet {
  std::vector<unsigned char> rgba;
  unsigned width = 0;
  unsigned height = 0;

  Rgba At(unsigned x, unsigned y) const {
    const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixel (lx, ly) of piece i of a sheet of 32-pixel pieces.
  Rgba Piece(int i, int lx, int ly) const {
    const int columns = static_cast<int>(width / 32);
    return At(static_cast<unsigned>((i % columns) * 32 + lx), static_cast<unsigned>((i / columns) * 32 + ly));
  }
};

// The sample room (tests/world/data), the shipped maps and map object file, and the sheets the
// build drew, in a resource tree of the test's own; the map object, pointed at the sample room,
// is drawn through the renderer manager's pass. Without a camera a pixel is two world units, so
// the room's 64-unit cells are 32 pixels, one per sheet pixel.
class TilemapDraw : public RenderTest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    const std::filesystem::path shipped = std::filesystem::path(QUORVANE_SOURCE_DIR) / "Holbrax/Resources";
    std::filesystem::copy(shipped / "Tilemaps", root / "Tilemaps");
    std::filesystem::copy_file(std::filesystem::path(QUORVANE_SOURCE_DIR) / "tests/world/data/Sample_Room.tilemap",
                               root / "Tilemaps/Sample_Room.tilemap");
    std::filesystem::create_directories(root / "Objects");
    std::filesystem::copy_file(shipped / "Objects/Tilemap.object", root / "Objects/Tilemap.object");
    std::filesystem::copy(shipped / "Textures/Tilemaps", root / "Textures/Tilemaps");
    for (auto [sheet, name] : {std::pair{&tiles, "Tiles"}, std::pair{&props, "Props"}, std::pair{&wires, "wires"}}) {
      ASSERT_EQ(lodepng::decode(sheet->rgba, sheet->width, sheet->height,
                                (root / "Textures/Tilemaps" / (std::string(name) + ".png")).string()),
                0u)
          << name;
    }
    renderers.imageCache.clear();
    ASSERT_EQ(StartDevice(), 0);
    system.StartUp();
    EngineManagers::SystemManager::Instance().width = RenderTest::WIDTH;
    EngineManagers::SystemManager::Instance().height = RenderTest::HEIGHT;
    RenderTest::EnterGameState(system);
  }
  void TearDown() override {
    RenderTest::LeaveGameState(system);
    ComponentManagers::SetCurrentTilemapSource(nullptr);
    renderers.imageCache.clear();
    RenderFixture::TearDown();
  }

  GameObject& CreateMap(Json::Value overrides = Json::Value()) {
    overrides["Components"]["Tilemap_C"]["_tilemapFile"] = "Sample_Room";
    const EngineManagers::ObjectHandle handle = system.CreateFromDescription(true, "Tilemap", "", "", overrides);
    GameObject* object = system.GetObject(handle);
    EXPECT_NE(object, nullptr);
    ComponentManagers::SetCurrentTilemapSource([handle] { return handle; });
    return *object;
  }
  L_Shader::FramePixels DrawAndRead() {
    renderers.DrawFrame();
    L_Shader::FramePixels frame = Frame();
    renderers.EndFrame();
    // For looking at: each frame drawn, as a numbered PNG in that folder.
    if (const char* folder = std::getenv("QUORVANE_SCREENSHOT_DIR")) {
      const std::string path = std::string(folder) + "/" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                               std::to_string(framesDrawn++) + ".png";
      lodepng::encode(path, frame.rgba, static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height));
    }
    return frame;
  }
  // The window pixel of the cell's top left corner, from where TileToWorld puts the cell's centre.
  static void CellCorner(const Tilemap_C& map, int column, int row, int cellPixels, int& x, int& y) {
    const L_Math::Vector2D centre = map.TileToWorld(column, row);
    const L_Math::Vector2D screen = ComponentManagers::CameraManager::Get().WorldToScreen(centre.x, centre.y);
    x = static_cast<int>(std::lround((screen.x + 1.0f) * 0.5f * RenderTest::WIDTH)) - cellPixels / 2;
    y = static_cast<int>(std::lround((1.0f - screen.y) * 0.5f * RenderTest::HEIGHT)) - cellPixels / 2;
  }
  // Expects pixel (lx, ly) of the cell to be the opaque colour given; a colour that is not
  // opaque cannot be compared with the frame, and fails.
  void ExpectCellPixel(const L_Shader::FramePixels& frame, const Tilemap_C& map, int column, int row, int lx, int ly,
                       Rgba expected, int cellPixels = 32) {
    SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
    if (expected.a != 255) {
      ADD_FAILURE() << "pixel " << lx << "," << ly << " is not opaque (alpha " << expected.a << ")";
      return;
    }
    int x = 0, y = 0;
    CellCorner(map, column, row, cellPixels, x, y);
    ExpectPixel(frame, x + lx, y + ly, expected, 2);
  }

  EngineManagers::ComponentSystemManager& system = EngineManagers::ComponentSystemManager::Instance();
  RendererManager& renderers = RendererManager::Get();
  Sheet tiles, props, wires;
  int framesDrawn = 0;
};

TEST_F(TilemapDraw, TheShippedMapDrawsEachCellWhereTileToWorldPutsIt) {
  CollectLines();
  GameObject& object = CreateMap();
  EXPECT_EQ(CollectedLines(), "");
  EXPECT_EQ(object.name, "MainTilemap");
  Tilemap_C& map = *object.GetComponent<Tilemap_C>();
  ASSERT_EQ(map.grid->width, 20u);
  EXPECT_EQ(ComponentManagers::CellRegistry::Instance().Count(), 240u);
  const ComponentManagers::Renderer_C& renderer = *object.GetComponent<ComponentManagers::Renderer_C>();
  for (const char* layer : {"Tilemap", "Wires", "Props"}) {
    ASSERT_TRUE(renderer.HasLayer(layer)) << layer;
  }

  const L_Shader::FramePixels frame = DrawAndRead();
  int checkedTiles = 0;
  int checkedProps = 0;
  for (const Tile& cell : map.grid->tiles) {
    for (auto [lx, ly] : {std::pair{10, 12}, std::pair{21, 26}}) {
      // Where the sheet is opaque the frame shows it as it is.
      const Rgba expected = cell.BackID == -1 ? tiles.Piece(cell.ImageID, lx, ly) : props.Piece(cell.BackID, lx, ly);
      if (expected.a != 255) continue;
      ExpectCellPixel(frame, map, cell.x, cell.y, lx, ly, expected);
      ++(cell.BackID == -1 ? checkedTiles : checkedProps);
    }
  }
  EXPECT_GT(checkedTiles, 300);
  EXPECT_GT(checkedProps, 6);
  // Outside the map the frame is clear.
  int x = 0, y = 0;
  CellCorner(map, -1, 0, 32, x, y);
  ExpectPixel(frame, x + 16, y + 16, {51, 51, 51, 255});
}

TEST_F(TilemapDraw, ShowingAWireNetworkMakesItsWiresAppear) {
  Tilemap_C& map = *CreateMap().GetComponent<Tilemap_C>();
  // Wire 0's cells that no prop covers.
  std::vector<Tile*> bare;
  for (Tile* cell : map.grid->WireTiles(0)) {
    if (cell->BackID == -1) bare.push_back(cell);
  }
  ASSERT_GE(bare.size(), 5u);
  L_Shader::FramePixels frame = DrawAndRead();
  for (const Tile* cell : bare) ExpectCellPixel(frame, map, cell->x, cell->y, 16, 16, tiles.Piece(cell->ImageID, 16, 16));

  map.ShowWireNetwork(0);
  frame = DrawAndRead();
  for (const Tile* cell : bare) {
    const int piece = ComponentManagers::WireMask(*cell);
    ExpectCellPixel(frame, map, cell->x, cell->y, 16, 16, wires.Piece(piece, 16, 16));
    // Beside the cable the tile shows through.
    ExpectCellPixel(frame, map, cell->x, cell->y, 3, 3, tiles.Piece(cell->ImageID, 3, 3));
  }
  // Wire 1 stays hidden.
  const Tile* other = map.grid->WireTiles(1).front();
  ExpectCellPixel(frame, map, other->x, other->y, 16, 16, tiles.Piece(other->ImageID, 16, 16));

  map.HideWireNetwork(0);
  frame = DrawAndRead();
  for (const Tile* cell : bare) ExpectCellPixel(frame, map, cell->x, cell->y, 16, 16, tiles.Piece(cell->ImageID, 16, 16));
}

TEST_F(TilemapDraw, ChangedCellsAreDrawnAnew) {
  Tilemap_C& map = *CreateMap().GetComponent<Tilemap_C>();
  DrawAndRead();
  Tile& wall = *map.grid->TileAt(2, 2);
  Tile& floor = *map.grid->TileAt(5, 5);
  Tile& tinted = *map.grid->TileAt(3, 3);
  ASSERT_EQ(wall.ImageID, 0);
  ASSERT_EQ(floor.ImageID, 2);
  wall.ImageID = 6;
  map.grid->NotifyTileChanged(&wall, 0);
  floor.AddStatus({TILE_STATUS_OIL, 10, 10}, false);
  system.GetComponentManager<ComponentManagers::TilemapManager>()->Update();
  tinted.tint = {1, 0, 0, 1};
  map.grid->NotifyTileChanged(&tinted, 2);
  L_Shader::FramePixels frame = DrawAndRead();
  ExpectCellPixel(frame, map, 2, 2, 10, 12, tiles.Piece(6, 10, 12));
  ExpectCellPixel(frame, map, 5, 5, 8, 3, tiles.Piece(4, 8, 3));
  ExpectCellPixel(frame, map, 3, 3, 16, 16, {255, 0, 0, 255});
  // The next frame draws the same without anything queued.
  frame = DrawAndRead();
  ExpectCellPixel(frame, map, 2, 2, 10, 12, tiles.Piece(6, 10, 12));
  ExpectCellPixel(frame, map, 3, 3, 16, 16, {255, 0, 0, 255});
}

// The update's frames: a changed cell is drawn on the frame it changes, and a map that shows the
// same as before leaves the frame undrawn.
TEST_F(TilemapDraw, AChangedCellIsDrawnOnItsFrameAndAnUnchangedMapIsNot) {
  Tilemap_C& map = *CreateMap().GetComponent<Tilemap_C>();
  RenderTest::ChangedFrames frames(RenderTest::WIDTH, RenderTest::HEIGHT);
  const L_Shader::FramePixels& frame = frames.last;
  ASSERT_TRUE(frames.Draw());
  ASSERT_TRUE(frames.Settle(4));
  Tile& wall = *map.grid->TileAt(2, 2);
  Tile& tinted = *map.grid->TileAt(3, 3);
  const std::vector<RenderTest::PictureChange> changes = {
      {"a wall's image",
       [&] {
         wall.ImageID = 6;
         map.grid->NotifyTileChanged(&wall, 0);
       },
       [&] { ExpectCellPixel(frame, map, 2, 2, 10, 12, tiles.Piece(6, 10, 12)); }},
      {"a cell's tint",
       [&] {
         tinted.tint = {1, 0, 0, 1};
         map.grid->NotifyTileChanged(&tinted, 2);
       },
       [&] { ExpectCellPixel(frame, map, 3, 3, 16, 16, {255, 0, 0, 255}); }},
  };
  ASSERT_NO_FATAL_FAILURE(RenderTest::ExpectEachChangeDrawnOnItsFrame(frames, changes, 4));
}

TEST_F(TilemapDraw, TwoMapsSharingTheProgramsTexturesEachDrawTheirOwnCells) {
  Json::Value left = ParseJson(R"({"Components": {"Transform_C": {
      "_position": {"Type": "Vector2D", "X": -400, "Y": 300}, "_scale": {"Type": "Vector2D", "X": 640, "Y": 384}}}})");
  Json::Value right = ParseJson(R"({"Components": {"Transform_C": {
      "_position": {"Type": "Vector2D", "X": 400, "Y": -300}, "_scale": {"Type": "Vector2D", "X": 640, "Y": 384}}}})");
  Tilemap_C& first = *CreateMap(left).GetComponent<Tilemap_C>();
  Tilemap_C& second = *CreateMap(right).GetComponent<Tilemap_C>();
  Tile& changed = *second.grid->TileAt(2, 2);
  changed.ImageID = 6;
  second.grid->NotifyTileChanged(&changed, 0);
  // Cells are 16 pixels here: pixel l of a cell shows sheet pixel 2l + 1.
  for (int frameNumber = 0; frameNumber < 2; ++frameNumber) {
    SCOPED_TRACE(frameNumber);
    const L_Shader::FramePixels frame = DrawAndRead();
    ExpectCellPixel(frame, first, 2, 2, 5, 6, tiles.Piece(0, 11, 13), 16);
    ExpectCellPixel(frame, second, 2, 2, 5, 6, tiles.Piece(6, 11, 13), 16);
    ExpectCellPixel(frame, first, 0, 0, 5, 6, tiles.Piece(3, 11, 13), 16);
    ExpectCellPixel(frame, second, 0, 0, 5, 6, tiles.Piece(3, 11, 13), 16);
  }
}

TEST_F(TilemapDraw, KeptLayersDrawTheSamePixelsAsLayersDrawnEachFrame) {
  Tilemap_C& map = *CreateMap().GetComponent<Tilemap_C>();
  auto& program = *EngineManagers::GraphicsWrapper_OpenGL::Instance().GetProgram<L_Shader::TilemapRenderProgram>(
      EngineManagers::PROGRAM_TILEMAP);
  // The same frame drawn through the kept pictures and directly, pixel for pixel. After a change
  // the first frame draws directly, the second keeps the pictures and the third reuses them.
  int frames = 0;
  const auto expectSameFrames = [&](const char* step) {
    SCOPED_TRACE(step);
    program.cacheLayers = true;
    const L_Shader::FramePixels first = DrawAndRead();
    const std::uint64_t keptBefore = program.KeptDraws();
    const L_Shader::FramePixels kept = DrawAndRead();
    const L_Shader::FramePixels keptAgain = DrawAndRead();
    // The tiles and the props layer, in each of the two frames.
    EXPECT_EQ(program.KeptDraws() - keptBefore, 4u);
    program.cacheLayers = false;
    const L_Shader::FramePixels direct = DrawAndRead();
    program.cacheLayers = true;
    ASSERT_EQ(kept.rgba.size(), direct.rgba.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < direct.rgba.size(); ++i) {
      differing += first.rgba[i] != direct.rgba[i] || kept.rgba[i] != direct.rgba[i] || keptAgain.rgba[i] != direct.rgba[i];
    }
    EXPECT_EQ(differing, 0u);
    ++frames;
  };
  expectSameFrames("the map as loaded");

  // A door burnt away: its prop cell emptied and scorched, its floor cell's collision gone.
  Tile* door = nullptr;
  for (Tile& cell : map.grid->tiles) {
    if (cell.BackID != -1 && door == nullptr) door = &cell;
  }
  ASSERT_NE(door, nullptr);
  const L_Shader::FramePixels before = DrawAndRead();
  door->BackID = -1;
  map.grid->NotifyTileChanged(door, 1);
  door->tint = {0.2f, 0.1f, 0.0f, 0.6f};
  map.grid->NotifyTileChanged(door, 2);
  expectSameFrames("a door burnt away");
  EXPECT_NE(DrawAndRead().rgba, before.rgba) << "the change shows";

  map.ShowWireNetwork(0);
  expectSameFrames("a wire shown");
  map.showCollision = true;
  map.showEvents = true;
  map.FillTexels();
  expectSameFrames("collision and event codes shown");

  // The view moved and zoomed: the kept pictures are drawn anew for it.
  auto& transform = *map.owner->GetComponent<ComponentManagers::Transform_C>();
  transform._position = {37.5f, -21.25f};
  transform._scale = {transform._scale.x * 1.37f, transform._scale.y * 1.37f};
  expectSameFrames("the map moved and scaled");
  map.HideWireNetwork(-1);
  expectSameFrames("the wire hidden again");
  EXPECT_EQ(frames, 6);
}

}  // namespace
}  // namespace WorldTest
