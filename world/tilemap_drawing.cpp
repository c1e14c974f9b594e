#include <algorithm>
#include <cmath>
#include <cstring>

#include "components/transform.h"
#include "render/camera_manager.h"
#include "render/graphics_wrapper.h"
#include "render/renderer_manager.h"
#include "render/tilemap_render_program.h"
#include "render/uniform_info.h"
#include "world/tilemap.h"
#include "world/tilemap_texels.h"

// The drawing of a tile map: texel buffers, their queues and the layers' draw callback.

namespace ComponentManagers {

namespace {

using EngineManagers::GraphicsWrapper_OpenGL;
using L_Shader::TilemapRenderProgram;

constexpr int WIRE_SHEET_PIECES = 4;

// Numbers the texel buffers' contents, so a program texture's mark names one filling of one buffer.
std::uint64_t NextTexelMark() {
  static std::uint64_t last = 0;
  return ++last;
}

// Below this share of the cells, changed texels are sent one by one.
constexpr std::size_t SINGLE_UPDATE_DIVISOR = 8;

void SetAtlasUniforms(TilemapRenderProgram& program, float width, float height, int columns, int rows) {
  const float size[2] = {width, height};
  // A sheet smaller than one tile still has one, so the shader never divides by zero.
  const int tiles[2] = {std::max(columns, 1), std::max(rows, 1)};
  program.SetUniform("uAtlasSize", L_Shader::Uniform2FVsInfo(1), size);
  program.SetUniform("uAtlasTileNum", L_Shader::Uniform2IVsInfo(1), tiles);
}

// Whole tiles across a sheet's side; a tile size of 0 counts as 1 pixel.
int SheetTiles(float pixels, std::uint32_t tilePixels) {
  const float tiles = pixels / static_cast<float>(std::max<std::uint32_t>(tilePixels, 1));
  return tiles >= 1.0f ? static_cast<int>(std::min(tiles, 65536.0f)) : 1;
}

void SetEventAtlas(TilemapRenderProgram& program, const SpriteInfo& eventImage) {
  program.BindTexture(3, eventImage.textureId);
  const float size[2] = {eventImage.width, eventImage.height};
  program.SetUniform("uEventAtlasSize", L_Shader::Uniform2FVsInfo(1), size);
}

}  // namespace

std::size_t Tilemap_C::CellIndex(const Tile& tile) const {
  return static_cast<std::size_t>(tile.x) + static_cast<std::size_t>(tile.y) * grid->width;
}

void Tilemap_C::OnTileChanged(Tilemap_C* map, Tile* tile, int layer) {
  if (map == nullptr || tile == nullptr || !map->grid || tile->grid != map->grid.get()) return;
  if (layer == TILE_LAYER_TILES) map->Enqueue(map->tileQueue, tile, layer);
  if (layer == TILE_LAYER_PROPS) map->Enqueue(map->propQueue, tile, layer);
  if (layer == TILE_LAYER_TINT) map->Enqueue(map->tintQueue, tile, layer);
}

void Tilemap_C::Enqueue(std::vector<Tile*>& queue, Tile* tile, int layer) {
  const std::size_t index = CellIndex(*tile);
  if (index >= queuedLayers.size()) return;
  if (layer != TILE_LAYER_PROPS) tilesVersion = NextTexelMark();
  if (layer != TILE_LAYER_TILES) propsVersion = NextTexelMark();
  const auto bit = static_cast<std::uint8_t>(1u << layer);
  // Encoding a cell twice gives the same texel, so a cell waits once; the queue stays within the
  // cell count however long nobody draws.
  if ((queuedLayers[index] & bit) != 0) return;
  queuedLayers[index] |= bit;
  queue.push_back(tile);
}

void Tilemap_C::FillTexels() {
  const std::size_t count = grid ? grid->CellCount() : 0;
  tileTexels.assign(count * 4, 0);
  propTexels.assign(count * 4, 0);
  tintTexels.assign(count * 4, 0);
  tileQueue.clear();
  propQueue.clear();
  tintQueue.clear();
  queuedLayers.assign(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const Tile& tile = grid->tiles[i];
    WriteTexel(tileTexels, i, CellTexel(tile.ImageID, tile.CollisionID, tile.EventID, showCollision, showEvents));
    WriteTexel(propTexels, i, CellTexel(tile.BackID, tile.CollisionID, tile.EventID, showCollision, showEvents));
    if (tile.tint[3] > 0.0f) WriteTexel(tintTexels, i, TintTexel(tile.tint));
  }
  tileMark = NextTexelMark();
  propMark = NextTexelMark();
  tintMark = NextTexelMark();
  tilesVersion = NextTexelMark();
  propsVersion = NextTexelMark();
}

const std::vector<float>& Tilemap_C::ShownTriangles(ShownCells& shown, const std::vector<std::uint8_t>& texels,
                                                    std::uint64_t version) {
  if (shown.made && shown.version == version) return shown.triangles;
  shown.made = true;
  shown.version = version;
  shown.triangles.clear();
  const int width = static_cast<int>(grid->width);
  const int height = static_cast<int>(grid->height);
  // A cell shows something when it has an image, a collision shade or an event marker.
  const auto shows = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const std::uint8_t* texel = &texels[(static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * grid->width) * 4];
    return texel[1] != 0 || texel[2] != 0 || texel[3] != 0;
  };
  // The cells beside a shown one are covered too: a pixel on a cell's edge may be shaded as
  // either cell, and the copy holds nothing there to hide where neither shows.
  const auto covered = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (shows(x + dx, y + dy)) return true;
      }
    }
    return false;
  };
  const float cellWidth = 1.0f / static_cast<float>(width);
  const float cellHeight = 1.0f / static_cast<float>(height);
  // Row 0 is the map's top; runs of covered cells in a row become one rectangle each, so no
  // pixel is covered twice.
  for (int y = 0; y < height; ++y) {
    const float top = 0.5f - static_cast<float>(y) * cellHeight;
    const float bottom = 0.5f - static_cast<float>(y + 1) * cellHeight;
    for (int x = 0; x < width;) {
      if (!covered(x, y)) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < width && covered(x, y)) ++x;
      const float left = -0.5f + static_cast<float>(first) * cellWidth;
      const float right = -0.5f + static_cast<float>(x) * cellWidth;
      shown.triangles.insert(shown.triangles.end(),
                             {left, top, left, bottom, right, top, right, top, left, bottom, right, bottom});
    }
  }
  return shown.triangles;
}

void Tilemap_C::EncodeQueued(const std::vector<Tile*>& queue, int layer) {
  const auto bit = static_cast<std::uint8_t>(1u << layer);
  for (Tile* tile : queue) {
    const std::size_t index = CellIndex(*tile);
    queuedLayers[index] &= static_cast<std::uint8_t>(~bit);
    if (layer == TILE_LAYER_TILES) {
      WriteTexel(tileTexels, index, CellTexel(tile->ImageID, tile->CollisionID, tile->EventID, showCollision, showEvents));
    } else if (layer == TILE_LAYER_PROPS) {
      WriteTexel(propTexels, index, CellTexel(tile->BackID, tile->CollisionID, tile->EventID, showCollision, showEvents));
    } else {
      WriteTexel(tintTexels, index, TintTexel(tile->tint));
    }
  }
}

void Tilemap_C::UploadCells(std::vector<Tile*>& queue, const std::vector<std::uint8_t>& texels, std::uint64_t& mark,
                            int layer) {
  auto& program = *GraphicsWrapper_OpenGL::Instance().GetProgram<TilemapRenderProgram>(EngineManagers::PROGRAM_TILEMAP);
  const int width = static_cast<int>(grid->width);
  const int height = static_cast<int>(grid->height);
  const bool tint = layer == TILE_LAYER_TINT;
  const bool first = layer == TILE_LAYER_TILES;
  const std::uint64_t held = tint ? program.TintContent() : program.InfoContent(first);
  const bool fewChanged = queue.size() < grid->CellCount() / SINGLE_UPDATE_DIVISOR + 1;
  if (held == mark && fewChanged) {
    for (const Tile* tile : queue) {
      const std::uint8_t* texel = &texels[CellIndex(*tile) * 4];
      if (tint) {
        program.UpdateTintTexture(texel, tile->x, tile->y, 1, 1);
      } else {
        program.UpdateInfoTexture(texel, tile->x, tile->y, 1, 1, first);
      }
    }
    if (tint) {
      program.BindTintTexture();
    } else {
      program.BindInfoTexture(first);
    }
  } else if (tint) {
    program.UploadTintTexture(width, height, texels.data());
    program.SetTintContent(mark);
  } else {
    program.UploadInfoTexture(width, height, texels.data(), first);
    program.SetInfoContent(first, mark);
  }
  queue.clear();
}

void Tilemap_C::DrawLayer(RenderLayer& layer) {
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  auto* program = device.GetProgram<TilemapRenderProgram>(EngineManagers::PROGRAM_TILEMAP);
  const Transform_C* transform = Placement();
  if (!IsLive() || !grid || grid->CellCount() == 0 || program == nullptr || transform == nullptr) return;
  const bool tiles = layer.name == TILES_LAYER;
  const bool props = layer.name == PROPS_LAYER;
  const bool wires = layer.name == WIRES_LAYER;
  if (!tiles && !props && !wires) return;
  // Without a shown wire the layer is empty; not drawing it also leaves the tiles' texels in
  // the texture they share.
  if (wires && shownWires.empty()) return;

  CameraManager& cameras = CameraManager::Get();
  device.currentTransform = Product(Product(cameras.GetProjectionMatrix(), cameras.GetViewMatrix()), transform->GetMatrix());
  if (wires) {
    DrawLayerDirectly(layer, tiles, wires);
    return;
  }
  // The tiles and props change rarely: their picture is kept and blended again each frame over
  // the cells that show anything, and drawn anew only when it would differ.
  const SpriteInfo& sheet = layer.sprite;
  const auto bits = [](float value) {
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return word;
  };
  TilemapRenderProgram::CacheKey key;
  const std::uint64_t version = tiles ? tilesVersion : propsVersion;
  key.reserve(40);
  key.insert(key.end(), {static_cast<std::uint32_t>(version), static_cast<std::uint32_t>(version >> 32),
                         static_cast<std::uint32_t>(grid->width), static_cast<std::uint32_t>(grid->height),
                         sheet.textureId, bits(sheet.width), bits(sheet.height), _tileSizeX, _tileSizeY,
                         eventImage.textureId, bits(eventImage.width), bits(eventImage.height)});
  for (float value : device.currentTransform.m) key.push_back(bits(value));
  for (float value : sheet.colour) key.push_back(bits(value));
  // The shown cells as they are now; the layer's drawing uploads the same texels.
  EncodeQueued(tiles ? tileQueue : propQueue, tiles ? TILE_LAYER_TILES : TILE_LAYER_PROPS);
  const std::vector<float>& shown = tiles ? ShownTriangles(shownTiles, tileTexels, tilesVersion)
                                          : ShownTriangles(shownProps, propTexels, propsVersion);
  const L_Math::Matrix4 placed = device.currentTransform;
  program->DrawCachedLayer(&layer, std::move(key), placed, shown,
                           [&]() { DrawLayerDirectly(layer, tiles, wires); });
}

void Tilemap_C::DrawLayerDirectly(RenderLayer& layer, bool tiles, bool wires) {
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  auto* program = device.GetProgram<TilemapRenderProgram>(EngineManagers::PROGRAM_TILEMAP);
  const int mapTiles[2] = {static_cast<int>(grid->width), static_cast<int>(grid->height)};
  program->SetUniform("uTilemapTileNum", L_Shader::Uniform2IVsInfo(1), mapTiles);
  if (wires) {
    if (wireImage.textureId == 0) wireImage = TilemapImage("wires");
    SetAtlasUniforms(*program, wireImage.width, wireImage.height, WIRE_SHEET_PIECES, WIRE_SHEET_PIECES);
    program->BindTexture(2, wireImage.textureId);
    SetEventAtlas(*program, eventImage);
    FillWireTexels(wireTexels);
    program->UploadInfoTexture(mapTiles[0], mapTiles[1], wireTexels.data(), true);
  } else {
    const SpriteInfo& sheet = layer.sprite;
    SetAtlasUniforms(*program, sheet.width, sheet.height, SheetTiles(sheet.width, _tileSizeX),
                     SheetTiles(sheet.height, _tileSizeY));
    program->BindTexture(2, sheet.textureId);
    if (tiles) {
      SetEventAtlas(*program, eventImage);
      EncodeQueued(tileQueue, TILE_LAYER_TILES);
      UploadCells(tileQueue, tileTexels, tileMark, TILE_LAYER_TILES);
    } else {
      EncodeQueued(propQueue, TILE_LAYER_PROPS);
      UploadCells(propQueue, propTexels, propMark, TILE_LAYER_PROPS);
    }
  }
  EncodeQueued(tintQueue, TILE_LAYER_TINT);
  UploadCells(tintQueue, tintTexels, tintMark, TILE_LAYER_TINT);

  const std::array<float, 4>& colour = layer.sprite.colour;
  device.currentColor = colour;
  device.SetAlpha(colour[3]);
  program->SetUniform("uAlpha", L_Shader::Uniform1fInfo(colour[3]), nullptr);
  device.Draw();
}

}  // namespace ComponentManagers
