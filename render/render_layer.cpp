/*
 * Builds a render layer, moving the name into place and setting the sprite, z-order and owner from
 * the arguments.
 */
#include "render/render_layer.h"

#include <utility>

namespace ComponentManagers {

RenderLayer::RenderLayer(Renderer_C* layerOwner, std::string layerName, const SpriteInfo& image,
                         std::int32_t layerZOrder)
    : name(std::move(layerName)), sprite(image), zOrder(layerZOrder), owner(layerOwner) {}

}  // namespace ComponentManagers
