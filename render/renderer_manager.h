#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/limits.h"
#include "core/collision_shapes.h"
#include "core/matrix.h"
#include "render/frame_readback.h"
#include "render/render_layer.h"
#include "render/renderer.h"
#include "render/sprite_batch.h"
#include "render/sprite_info.h"

namespace ComponentManagers {

class Transform_C;

// A filled rectangle in world units; (x1, y1) and (x2, y2) are opposite corners, (x1, y1) the
// upper left one when given the usual way.
struct DebugRect {
  float x1, y1, x2, y2;
  float r, g, b, a;
};

struct DebugLine {
  L_Math::Line2D line;
  float r, g, b, a;
};

// Owns every renderer, the image cache and the debug shapes of the frame; its update draws the
// frame and swaps the buffers.
class RendererManager : public EngineManagers::ComponentManager_Base<Renderer_C> {
 public:
  explicit RendererManager(std::string typeName)
      : ComponentManager_Base(std::move(typeName), EngineManagers::COMPONENT_POOL_CAPACITY) {}

  // The registered manager.
  static RendererManager& Get();

  // The image of that name: from the atlases first when preferred, else from its file with that
  // extension; the default image (not cached) when the name is empty or nothing holds the image.
  // Every answer found is cached for the whole run.
  SpriteInfo GetImageInfo(bool useAtlases, const std::string& imageName, const std::string& extension);

  // Shapes queued before this frame's draw pass appear in this frame, later ones in the next.
  void AddDebugRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
  // The four edges of an axis-aligned box as debug lines.
  void AddDebugBoxOutline(float centreX, float centreY, float r, float g, float b, float a, float width,
                          float height);

  // One frame: DrawChangedFrame, then EndFrame when it drew.
  void Draw();
  // DrawFrame, unless the frame would draw the same picture as the last frame drawn by this
  // call (the same signature of everything sent to the device) and the window system asked for
  // no redraw since; true when it drew. After UNSIGNED_AFTER frames drawn in a row, frames are
  // drawn unsigned but for two of every PROBE_EVERY, which find out whether they settled.
  bool DrawChangedFrame();
  // Clears, draws every visible layer of every renderer back to front, then the debug shapes.
  void DrawFrame();
  // Leaves no program in use and swaps the window's buffers.
  void EndFrame();
  // Whether the last update swapped (false after a frame left undrawn as unchanged).
  bool LastFrameSwapped() const { return lastFrameSwapped; }
  // Buffer swaps so far.
  unsigned SwapCount() const { return swapCount; }

  // z-order + 10 x program + 100 x the owning object's layer, wrapping as 32-bit ints.
  static std::int32_t LayerKey(const RenderLayer& layer);
  // a is drawn before b: the world before the screen-space layers, and within each, larger keys
  // further back.
  static bool CompareLayers(const RenderLayer* a, const RenderLayer* b) {
    if (a->screenSpace != b->screenSpace) return b->screenSpace;
    return LayerKey(*a) > LayerKey(*b);
  }
  // Whether the draw pass draws a's own picture (its layer "Default", by the lookup rule) after
  // b's, over it: by CompareLayers, then by collection order. An object whose picture is not
  // shown (no renderer, the layer hidden) is drawn over nothing, and nothing over it but shown
  // pictures. Picking asks this, so that a click goes to what the player sees on top.
  bool DrawnOver(EngineManagers::GameObject& a, EngineManagers::GameObject& b);
  // One layer, inside DrawFrame: its program made current, then its callback or its sprite.
  void DrawRenderer(RenderLayer& layer);

  void OnLoad() override;
  void OnInit() override { ClearDebugShapes(); }
  void OnUpdate() override { Draw(); }
  void OnFree() override { ClearDebugShapes(); }
  void OnUnload() override {}

  struct CachedImage {
    std::string name;
    SpriteInfo image;
  };

  const SpriteInfo defaultImage = DefaultSpriteInfo();
  // Searched front to back; never emptied.
  std::vector<CachedImage> imageCache;
  std::deque<DebugLine> debugLines;
  std::deque<DebugRect> debugRects;
  // Runs of consecutive sprite layers of the Basic program that share a texture are drawn with
  // one instanced call each; off, every layer is drawn alone. The pictures are the same.
  bool batchSprites = true;
  // Off, the update draws nothing and swaps nothing, only drops the frame's debug shapes: a test
  // that steps the game without reading its pictures skips the frame's whole cost.
  bool drawFrames = true;
  // Off, every frame is drawn, changed or not.
  bool skipUnchangedFrames = true;
  // On, a frame left undrawn as unchanged is drawn all the same (not swapped) and read back, and
  // a picture that differs from the one last shown, in size or in any pixel, is a fault of the
  // signature: reported, counted and passed to skippedFrameFault. Each signed frame that is drawn
  // is read back too; until one has been, no frame is left undrawn.
  bool checkSkippedFrames = false;
  void (*skippedFrameFault)(const std::string& description) = nullptr;
  unsigned SkippedFrameFaults() const { return skippedFrameFaults; }
  // Frames left undrawn that the check drew and compared.
  unsigned SkippedFramesChecked() const { return skippedFramesChecked; }

  // Changed frames in a row after which frames go unsigned, and the period of the probes then.
  static constexpr unsigned UNSIGNED_AFTER = 8;
  static constexpr unsigned PROBE_EVERY = 16;

 private:
  void ClearDebugShapes();
  void DrawDebugShapes();
  void DrawDebugRect(const DebugRect& rect);
  void AppendDebugLineVertices(const DebugLine& line, std::vector<float>& vertices) const;
  const SpriteInfo* FindCached(const std::string& imageName, std::int32_t atlasIndex) const;
  // The renderer's place in collection order (its wrapper's index in the pool); -1 when it is no
  // live renderer of this manager.
  int CollectionIndex(const Renderer_C& renderer) const;

  struct LayerEntry {
    RenderLayer* layer;
    std::int32_t key;
    bool screenSpace;
    bool operator==(const LayerEntry&) const = default;
  };
  // Everything DrawFrame does but the clear and the draws, whose inputs go into the frame's
  // signature instead; none when a layer draws in a way the signature does not describe.
  std::optional<std::uint64_t> SignFrame();
  // Whether this frame is signed: frames that keep changing are not, but for the probes.
  bool SignsThisFrame() const;
  // The skipped frame drawn and compared with the picture shown, when checkSkippedFrames is on.
  void CheckSkippedFrame();
  // The layers, sorted, and the debug shapes, inside a frame.
  void DrawLayers();
  // The visible layers in collection order (renderers in pool order, layers in order).
  void CollectLayers();
  // Sorts the collected layers into drawing order, unless they are the same as last frame's.
  void SortLayers();
  // What was last worked out for a layer in drawing order, with what it was made from.
  struct LayerMemo {
    // The object's transform component as last found; it stays the one while it is in use and
    // owned by the object (pool elements never move).
    const Transform_C* placement = nullptr;
    bool transformValid = false;
    // The object's position x, y, rotation and scale x, y.
    std::array<float, 5> inputs{};
    std::int32_t zOrder = 0;
    L_Math::Matrix4 transform;

    // Where the sprite's image lies in its texture, for this image on this start of the device.
    bool atlasValid = false;
    std::uint32_t textureId = 0;
    std::int32_t atlasIndex = -1;
    unsigned deviceStart = 0;
    std::string imageName;
    float atlasRect[4] = {};
  };
  // The layer's model-view-projection; false when its object has no place in the world. With a
  // memo, the transform is worked out anew only when its inputs changed (compared bit for bit,
  // so the answer is the same either way).
  bool LayerTransform(const RenderLayer& layer, L_Math::Matrix4& transform, LayerMemo* memo = nullptr) const;
  // Offset and size of a textured sprite's image in its texture, looked up only when the image
  // or the device changed.
  static const float* SpriteAtlasRect(const SpriteInfo& sprite, LayerMemo& memo);

  // Projection x view of the frame being drawn.
  L_Math::Matrix4 viewProjection;
  // This frame's and the previous frame's collection, and the drawing order of the previous
  // one: the same collection sorts the same way, so its order is kept.
  std::vector<LayerEntry> collected;
  std::vector<LayerEntry> previousCollected;
  std::vector<LayerEntry> sortedLayers;
  // One per sorted layer; forgotten when the order changes, their transforms when the camera does.
  std::vector<LayerMemo> memos;
  SpriteBatch spriteBatch;
  // The signature of the picture last drawn by DrawChangedFrame, with the device start and the
  // window's redraw count it was drawn under; none when DrawFrame drew something else since.
  std::optional<std::uint64_t> shownSignature;
  unsigned shownDeviceStart = 0;
  unsigned shownRedrawRequests = 0;
  // Frames DrawChangedFrame drew since it last left one undrawn.
  unsigned changedInARow = 0;
  // The picture of shownSignature, read back before its swap while checkSkippedFrames is on.
  L_Shader::FramePixels shownPicture;
  // shownPicture is that of shownSignature.
  bool shownPictureRead = false;
  unsigned skippedFrameFaults = 0;
  unsigned skippedFramesChecked = 0;
  bool lastFrameSwapped = false;
  unsigned swapCount = 0;
};

}  // namespace ComponentManagers
