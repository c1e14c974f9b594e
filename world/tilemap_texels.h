#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ComponentManagers {

struct Tile;

// One RGBA8 texel of the tile-map program's cell and tint textures.
using Texel = std::array<std::uint8_t, 4>;

// A cell of the tiles or props layer: R the image index modulo 256, G 255 when there is an image
// (id not -1), B the collision code x 63.75 and A the event code while their display is on.
Texel CellTexel(std::int32_t imageId, std::uint8_t collision, std::uint8_t event, bool showCollision,
                bool showEvents);
// The tint's components x 255, each clamped to 0..255.
Texel TintTexel(const std::array<float, 4>& tint);
// Which neighbours carry a shown wire: 8 left, 4 right, 2 up, 1 down; picks one of the 16 pieces
// of the 4 x 4 wire sheet.
std::uint8_t WireMask(const Tile& tile);
// A cell on a shown wire: R its mask, G 255.
Texel WireTexel(const Tile& tile);

inline void WriteTexel(std::vector<std::uint8_t>& buffer, std::size_t cell, const Texel& texel) {
  for (std::size_t i = 0; i < 4; ++i) buffer[cell * 4 + i] = texel[i];
}

}  // namespace ComponentManagers
