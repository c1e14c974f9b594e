#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/vector2d.h"

namespace ComponentManagers {

// One image as the renderer draws it: which texture, which part of it, how large, which colour.
struct SpriteInfo {
  // RGBA, sent as the shader colour.
  std::array<float, 4> colour{0.0f, 0.0f, 0.0f, 1.0f};
  // Drawn part of the image, in fractions of the image (0..1).
  L_Math::Vector2D uvOffset{0.0f, 0.0f};
  L_Math::Vector2D uvSize{1.0f, 1.0f};
  // Pixels.
  float width = 0.0f;
  float height = 0.0f;
  // GL texture name of the image's own texture or of its atlas page; 0 = none.
  std::uint32_t textureId = 0;
  // Id of the atlas page holding the image; -1 when it has a texture of its own.
  std::int32_t atlasIndex = -1;
  // Resource name without extension.
  std::string imageName;

  std::string GetImageName() const { return imageName; }
  bool operator==(const SpriteInfo&) const = default;
};

// Colour is always (0, 0, 0, 1).
SpriteInfo MakeSpriteInfo(std::uint32_t textureId, const std::string& imageName, float width, float height,
                          float uvOffsetX, float uvOffsetY, float uvSizeX, float uvSizeY, std::int32_t atlasIndex);

// No texture, the whole image, size 0: what empty or missing image names give.
SpriteInfo DefaultSpriteInfo();

}  // namespace ComponentManagers
