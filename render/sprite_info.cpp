/*
 * Builds SpriteInfo values field by field, leaving colour at its default.
 */
#include "render/sprite_info.h"

namespace ComponentManagers {

SpriteInfo MakeSpriteInfo(std::uint32_t textureId, const std::string& imageName, float width, float height,
                          float uvOffsetX, float uvOffsetY, float uvSizeX, float uvSizeY, std::int32_t atlasIndex) {
  SpriteInfo sprite;
  sprite.textureId = textureId;
  sprite.imageName = imageName;
  sprite.width = width;
  sprite.height = height;
  sprite.uvOffset = {uvOffsetX, uvOffsetY};
  sprite.uvSize = {uvSizeX, uvSizeY};
  sprite.atlasIndex = atlasIndex;
  return sprite;
}

// No texture, zero size, uv covering the whole image (offset 0, size 1) and atlas index -1.
SpriteInfo DefaultSpriteInfo() { return MakeSpriteInfo(0, "", 0, 0, 0, 0, 1, 1, -1); }

}  // namespace ComponentManagers
