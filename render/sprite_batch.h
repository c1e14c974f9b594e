#pragma once

#include <GL/glew.h>

#include <vector>

#include "core/matrix.h"
#include "render/basic_render_program.h"
#include "render/sprite_info.h"

namespace ComponentManagers {

// Everything the Basic program (current) needs to draw one sprite, short of the draw: the
// device's transform, the texture uniforms or the plain flag, and the colour.
void ApplySpriteState(const L_Math::Matrix4& transform, const SpriteInfo& sprite);

// Sprites of the Basic program gathered while they share a texture and drawn with one instanced
// call: the same pixels, in the same order, as drawing each alone. Whoever draws anything else
// through the device flushes first.
class SpriteBatch {
 public:
  // Whether the device can draw batches now: the Basic program current and able to draw instances.
  static bool Available();

  // Queues one sprite under its model-view-projection; the sprite must live until the flush. A
  // textured sprite whose texture differs from the queued ones draws those first. atlasRect is
  // the offset and size of its image in the texture when the caller knows them, else null.
  void Add(const L_Math::Matrix4& transform, const SpriteInfo& sprite, const float* atlasRect = nullptr);
  // Draws what is queued and leaves the device as drawing the last sprite alone would have: its
  // transform, colour and texture uniforms.
  void Flush();
  bool Empty() const { return _instances.empty(); }

 private:
  std::vector<L_Shader::SpriteInstance> _instances;
  // The texture of the queued textured sprites; 0 while only plain ones are queued.
  GLuint _texture = 0;
  L_Math::Matrix4 _lastTransform;
  const SpriteInfo* _lastSprite = nullptr;
};

}  // namespace ComponentManagers
