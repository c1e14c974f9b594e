/*
 * Gathers sprites of the Basic program into instance records and draws them through the graphics
 * device, either one by one or as a single instanced call. Add fills one record per sprite and
 * flushes first when a textured sprite brings a new texture. Flush draws the records and then sets
 * the device's transform, colour and texture state as the last sprite would have, so later single
 * draws see the same state.
 */
#include "render/sprite_batch.h"

#include "render/graphics_wrapper.h"

namespace ComponentManagers {

using EngineManagers::GraphicsWrapper_OpenGL;

void ApplySpriteState(const L_Math::Matrix4& transform, const SpriteInfo& sprite) {
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  device.currentTransform = transform;
  if (sprite.textureId != 0) {
    device.SetSpriteUniforms(sprite.textureId, sprite.uvOffset, sprite.uvSize, sprite.atlasIndex, sprite.imageName);
  } else {
    device.SetUntextured();
  }
  device.currentColor[0] = sprite.colour[0];
  device.currentColor[1] = sprite.colour[1];
  device.currentColor[2] = sprite.colour[2];
  device.SetAlpha(sprite.colour[3]);
}

bool SpriteBatch::Available() {
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  if (device.CurrentProgram() != EngineManagers::PROGRAM_BASIC) return false;
  const auto* basic = device.GetProgram<L_Shader::BasicRenderProgram>(EngineManagers::PROGRAM_BASIC);
  return basic != nullptr && basic->InUse() && basic->CanDrawInstances();
}

void SpriteBatch::Add(const L_Math::Matrix4& transform, const SpriteInfo& sprite, const float* atlasRect) {
  if (sprite.textureId != 0) {
    // Plain sprites never set or change the texture, so they join whichever batch is open.
    if (_texture != 0 && sprite.textureId != _texture) Flush();
    _texture = sprite.textureId;
  }
  L_Shader::SpriteInstance& instance = _instances.emplace_back();
  for (int column = 0; column < 4; ++column) {
    // Copied column by column into the record's array: element (row, column) lands at column*4 +
    // row.
    for (int row = 0; row < 4; ++row) instance.transform[column * 4 + row] = transform(row, column);
  }
  for (int i = 0; i < 4; ++i) instance.colour[i] = sprite.colour[i];
  instance.texRect[0] = sprite.uvOffset.x;
  instance.texRect[1] = sprite.uvOffset.y;
  instance.texRect[2] = sprite.uvSize.x;
  instance.texRect[3] = sprite.uvSize.y;
  if (sprite.textureId != 0 && atlasRect != nullptr) {
    for (int i = 0; i < 4; ++i) instance.atlasRect[i] = atlasRect[i];
  } else if (sprite.textureId != 0) {
    GraphicsWrapper_OpenGL::Instance().AtlasRect(sprite.atlasIndex, sprite.imageName, instance.atlasRect,
                                                 instance.atlasRect + 2);
  } else {
    // Plain quads sample nothing.
    instance.atlasRect[0] = instance.atlasRect[1] = 0;
    instance.atlasRect[2] = instance.atlasRect[3] = 1;
  }
  instance.hasTexture = sprite.textureId != 0 ? 1.0f : 0.0f;
  _lastTransform = transform;
  _lastSprite = &sprite;
}

void SpriteBatch::Flush() {
  if (_instances.empty()) return;
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  if (_instances.size() == 1) {
    // One sprite is cheaper drawn the ordinary way.
    ApplySpriteState(_lastTransform, *_lastSprite);
    device.Draw();
  } else {
    device.DrawSpriteInstances(_texture, _instances.data(), static_cast<int>(_instances.size()));
    // Set after the draw so the device ends as it would after drawing the last sprite alone.
    ApplySpriteState(_lastTransform, *_lastSprite);
  }
  _instances.clear();
  _texture = 0;
  _lastSprite = nullptr;
}

}  // namespace ComponentManagers
