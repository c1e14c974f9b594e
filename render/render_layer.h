#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "render/sprite_info.h"

namespace ComponentManagers {

class Renderer_C;
struct RenderLayer;

// Draws a layer in its own way instead of its sprite; the bound target lives in the closure.
// Receives the layer's callback context and the layer.
using LayerDrawCallback = std::function<void(void* context, RenderLayer& layer)>;

// The Basic program: what a layer draws with unless told otherwise.
inline constexpr std::int32_t DEFAULT_LAYER_PROGRAM = 2;

// One named draw entry of a renderer: one sprite at a z-order with a shader program, or a
// callback. Names need not be unique.
struct RenderLayer {
  RenderLayer(Renderer_C* layerOwner, std::string layerName, const SpriteInfo& image, std::int32_t layerZOrder);

  std::string name;
  bool visible = true;
  SpriteInfo sprite;
  // Part of the draw-order key; also the z translation of the layer's model matrix.
  std::int32_t zOrder = 0;
  // Index in the device's program table.
  std::int32_t programIndex = DEFAULT_LAYER_PROGRAM;
  // Drawn in screen space, over the view (an interface): after every layer of the world, whatever
  // the keys say.
  bool screenSpace = false;
  LayerDrawCallback drawCallback;
  // Supplies the model matrix and the object layer of the sort key; may be null.
  Renderer_C* owner = nullptr;
  void* callbackContext = nullptr;
};

}  // namespace ComponentManagers
