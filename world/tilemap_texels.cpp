#include "world/tilemap_texels.h"

#include <algorithm>

#include "world/tile.h"

namespace ComponentManagers {

namespace {

constexpr float COLLISION_SHADE = 63.75f;

bool ShowsWire(const Tile* tile) { return tile != nullptr && tile->wireDisplayCount > 0; }

// Codes beyond 4 would pass the top of the byte; they show as the strongest shade.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f)); }

}  // namespace

Texel CellTexel(std::int32_t imageId, std::uint8_t collision, std::uint8_t event, bool showCollision,
                bool showEvents) {
  const bool hasImage = imageId != -1;
  // Ids above 255 share a code with their value modulo 256; the map's reader says so on load.
  const auto code = static_cast<std::uint8_t>(static_cast<std::uint32_t>(imageId) & 0xFFu);
  return {hasImage ? code : std::uint8_t{0}, hasImage ? std::uint8_t{255} : std::uint8_t{0},
          showCollision ? ToByte(static_cast<float>(static_cast<int>(collision * COLLISION_SHADE))) : std::uint8_t{0},
          showEvents ? event : std::uint8_t{0}};
}

Texel TintTexel(const std::array<float, 4>& tint) {
  Texel texel{};
  // NaN compares false everywhere and lands on 0.
  for (std::size_t i = 0; i < 4; ++i) texel[i] = tint[i] * 255.0f > 0.0f ? ToByte(tint[i] * 255.0f) : 0;
  return texel;
}

std::uint8_t WireMask(const Tile& tile) {
  std::uint8_t mask = 0;
  if (ShowsWire(tile.left)) mask |= 8;
  if (ShowsWire(tile.right)) mask |= 4;
  if (ShowsWire(tile.up)) mask |= 2;
  if (ShowsWire(tile.down)) mask |= 1;
  return mask;
}

Texel WireTexel(const Tile& tile) { return {WireMask(tile), 255, 0, 0}; }

}  // namespace ComponentManagers
