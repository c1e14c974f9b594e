/*
 * Draws every active renderer's visible layers each frame, and holds the image cache, the queued
 * debug shapes and the frame-skipping state. Draw calls DrawChangedFrame, which may first run the
 * draw pass with the frame signature recording (SignFrame). When that hash, the device start count
 * and the window's redraw requests all equal those of the picture last shown, the frame is not
 * swapped; otherwise DrawFrame draws and EndFrame swaps. DrawLayers collects and sorts the layers,
 * reusing the order and per-entry memos of transforms and atlas rectangles while the collection is
 * unchanged. An optional check redraws skipped frames and compares their pixels with the picture
 * read back when it was shown.
 */
#include "render/renderer_manager.h"

#include <algorithm>
#include <cstring>

#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/rect.h"
#include "render/camera.h"
#include "render/camera_manager.h"
#include "platform/window_redraw.h"
#include "render/debug_render_program.h"
#include "render/frame_signature.h"
#include "render/graphics_wrapper.h"

namespace ComponentManagers {

namespace {

using EngineManagers::GraphicsWrapper_OpenGL;

L_Math::Matrix4 ViewProjection() {
  CameraManager& cameras = CameraManager::Get();
  // Computed anew on each call from the cameras' current matrices.
  return Product(cameras.GetProjectionMatrix(), cameras.GetViewMatrix());
}

// Only a started device has programs to draw with.
bool DeviceReady() { return GraphicsWrapper_OpenGL::Instance().GetProgram(EngineManagers::PROGRAM_BASIC) != nullptr; }

void SetDeviceColour(float r, float g, float b, float a) {
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  device.currentColor[0] = r;
  device.currentColor[1] = g;
  device.currentColor[2] = b;
  device.SetAlpha(a);
}

// The window's pixels as far as the viewport and the bars that centre it reach.
L_Shader::FramePixels ReadBackShownFrame() {
  const GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  // Example: a 1280-pixel viewport with a 40-pixel bar on each side reads 1360 columns; a negative
  // sum reads none.
  return L_Shader::ReadBackFrame(std::max(device.ViewportWidth() + 2 * device.ViewportOffsetX(), 0),
                                 std::max(device.ViewportHeight() + 2 * device.ViewportOffsetY(), 0));
}

}  // namespace

RendererManager& RendererManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static RendererManager& manager = *EngineManagers::ComponentSystemManager::Instance().GetComponentManager<RendererManager>();
  return manager;
}

// Keyed by name and atlas page together, so an atlas image and a file of the same name are
// separate entries; -1 marks a file.
const SpriteInfo* RendererManager::FindCached(const std::string& imageName, std::int32_t atlasIndex) const {
  for (const CachedImage& entry : imageCache) {
    if (entry.name == imageName && entry.image.atlasIndex == atlasIndex) return &entry.image;
  }
  return nullptr;
}

SpriteInfo RendererManager::GetImageInfo(bool useAtlases, const std::string& imageName, const std::string& extension) {
  // An empty name gets the manager's default image, which is not cached.
  if (imageName.empty()) return defaultImage;
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  if (useAtlases) {
    GLuint pageTexture = 0;
    int pageId = -1;
    L_Math::Rect rect;
    device.FindImage(imageName, pageTexture, pageId, rect);
    // A page id of -1 means no atlas holds the image, and the file is loaded instead.
    if (pageId != -1) {
      if (const SpriteInfo* cached = FindCached(imageName, pageId)) return *cached;
      const SpriteInfo image =
          MakeSpriteInfo(pageTexture, imageName, rect.right - rect.left, rect.top - rect.bottom, 0, 0, 1, 1, pageId);
      imageCache.push_back({imageName, image});
      return image;
    }
  }
  // Requests that preferred atlases share the file's entry too, so its decoded size is kept.
  if (const SpriteInfo* cached = FindCached(imageName, -1)) return *cached;
  unsigned width = 0;
  unsigned height = 0;
  const unsigned texture = device.LoadTexture(imageName, extension, width, height);
  // A failed load is not cached, so each later request for that name tries the file again.
  if (texture == 0) return defaultImage;
  const SpriteInfo image = MakeSpriteInfo(texture, imageName, static_cast<float>(width), static_cast<float>(height),
                                          0, 0, 1, 1, -1);
  imageCache.push_back({imageName, image});
  return image;
}

void RendererManager::AddDebugRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
  // Queued until the next drawn frame draws it, or until Draw drops it while frames are off.
  debugRects.push_back({x1, y1, x2, y2, r, g, b, a});
}

void RendererManager::AddDebugBoxOutline(float cx, float cy, float r, float g, float b, float a, float width,
                                         float height) {
  const float hw = width * 0.5f;
  const float hh = height * 0.5f;
  const L_Math::Vector2D topLeft{cx - hw, cy + hh};
  const L_Math::Vector2D topRight{cx + hw, cy + hh};
  const L_Math::Vector2D bottomLeft{cx - hw, cy - hh};
  const L_Math::Vector2D bottomRight{cx + hw, cy - hh};
  // Example: centre (0, 0), width 4, height 2 gives corners (±2, 1) and (±2, -1), with lines for
  // the top, left, bottom and right edges.
  for (const auto& [start, end] : {std::pair{topLeft, topRight}, std::pair{topLeft, bottomLeft},
                                   std::pair{bottomLeft, bottomRight}, std::pair{topRight, bottomRight}}) {
    debugLines.push_back({L_Math::Line2D(start, end), r, g, b, a});
  }
}

std::int32_t RendererManager::LayerKey(const RenderLayer& layer) {
  std::int32_t objectLayer = 0;
  // A layer without a renderer or game object sorts as on object layer 0. Example: z-order 3,
  // program 2, object layer 1 give 3 + 20 + 100 = 123.
  if (layer.owner != nullptr && layer.owner->owner != nullptr) objectLayer = layer.owner->owner->layer;
  // Unsigned arithmetic wraps as the 32-bit key does, without overflow.
  const std::uint32_t key = static_cast<std::uint32_t>(layer.zOrder) + 10u * static_cast<std::uint32_t>(layer.programIndex) +
                            100u * static_cast<std::uint32_t>(objectLayer);
  return static_cast<std::int32_t>(key);
}

int RendererManager::CollectionIndex(const Renderer_C& renderer) const {
  // Only active wrappers count; -1 when no active wrapper holds the renderer.
  for (int i = 0; i < wrappers.Used(); ++i) {
    const Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive() && wrapper.Component() == &renderer) return i;
  }
  return -1;
}

bool RendererManager::DrawnOver(EngineManagers::GameObject& a, EngineManagers::GameObject& b) {
  Renderer_C* aRenderer = a.GetComponent<Renderer_C>();
  Renderer_C* bRenderer = b.GetComponent<Renderer_C>();
  const RenderLayer* aPicture = aRenderer == nullptr ? nullptr : aRenderer->FindLayer("Default");
  const RenderLayer* bPicture = bRenderer == nullptr ? nullptr : bRenderer->FindLayer("Default");
  // An object without a visible picture is never over another; a visible one is always over an
  // object without one.
  if (aPicture == nullptr || !aPicture->visible) return false;
  if (bPicture == nullptr || !bPicture->visible) return true;
  if (CompareLayers(bPicture, aPicture)) return true;
  if (CompareLayers(aPicture, bPicture)) return false;
  // Equal places keep collection order: the later renderer is drawn last.
  return CollectionIndex(*aRenderer) > CollectionIndex(*bRenderer);
}

void RendererManager::Draw() {
  // Reset first, so that it reports only what this call swapped.
  lastFrameSwapped = false;
  if (!drawFrames) {
    // Shapes queued while frames are off are dropped rather than kept for a later drawn frame.
    ClearDebugShapes();
    return;
  }
  if (DrawChangedFrame()) EndFrame();
}

bool RendererManager::DrawChangedFrame() {
  if (!DeviceReady()) return false;
  // Without signing the signature is empty and never matches, so the frame is drawn.
  const std::optional<std::uint64_t> signature = SignsThisFrame() ? SignFrame() : std::nullopt;
  const unsigned deviceStart = GraphicsWrapper_OpenGL::Instance().StartCount();
  const unsigned redrawRequests = Platform::WindowRedrawRequests();
  // A check turned on after the picture was shown has nothing to compare with: the frame is drawn.
  if (signature && signature == shownSignature && deviceStart == shownDeviceStart &&
      redrawRequests == shownRedrawRequests && (!checkSkippedFrames || shownPictureRead)) {
    // Reset so that the frames after a skip are all signed again.
    changedInARow = 0;
    if (checkSkippedFrames) CheckSkippedFrame();
    return false;
  }
  DrawFrame();
  // Set after DrawFrame, which clears it.
  shownSignature = signature;
  shownDeviceStart = deviceStart;
  shownRedrawRequests = redrawRequests;
  ++changedInARow;
  // Only a signed frame's picture is read, since only a signed frame can later be skipped and
  // checked against it.
  shownPictureRead = checkSkippedFrames && signature;
  if (shownPictureRead) shownPicture = ReadBackShownFrame();
  return true;
}

bool RendererManager::SignsThisFrame() const {
  if (!skipUnchangedFrames) return false;
  // Signing a frame that then changes costs a pass over its layers for nothing; while frames keep
  // changing, two in a row of every PROBE_EVERY are signed: the second shows whether they settled.
  return changedInARow < UNSIGNED_AFTER || (changedInARow - UNSIGNED_AFTER) % PROBE_EVERY < 2;
}

void RendererManager::CheckSkippedFrame() {
  const std::optional<std::uint64_t> signature = shownSignature;
  // Draws the skipped frame into the back buffer only; nothing here swaps.
  DrawFrame();
  // Restored because DrawFrame clears it, so skipping can go on with the same signature.
  shownSignature = signature;
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  device.GetProgram(device.CurrentProgram())->Unuse();
  const L_Shader::FramePixels drawn = ReadBackShownFrame();
  ++skippedFramesChecked;
  std::string description;
  if (drawn.width != shownPicture.width || drawn.height != shownPicture.height) {
    // The signature holds the viewport, so the same signature at another size is its fault too.
    description = "a frame left undrawn as unchanged would have been " + std::to_string(drawn.width) + " x " +
                  std::to_string(drawn.height) + " pixels, the picture shown is " + std::to_string(shownPicture.width) +
                  " x " + std::to_string(shownPicture.height);
  } else {
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < drawn.rgba.size(); i += 4) {
      if (std::memcmp(&drawn.rgba[i], &shownPicture.rgba[i], 4) == 0) continue;
      // Pixels are compared as 4 RGBA bytes; `first` is the pixel index of the first difference.
      if (differing++ == 0) first = i / 4;
    }
    if (differing == 0) return;
    const auto channels = [](const std::uint8_t* p) {
      return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " " +
             std::to_string(p[3]);
    };
    const int x = static_cast<int>(first % static_cast<std::size_t>(drawn.width));
    // Example: width 100 and first pixel 250 give (50, 2).
    const int y = static_cast<int>(first / static_cast<std::size_t>(drawn.width));
    description = "a frame left undrawn as unchanged would have shown " + std::to_string(differing) +
                  " pixels otherwise; the first at (" + std::to_string(x) + ", " + std::to_string(y) + "): shown " +
                  channels(shownPicture.At(x, y)) + ", drawn " + channels(drawn.At(x, y));
  }
  ++skippedFrameFaults;
  Diagnostics::Error("Renderer") << description;
  if (skippedFrameFault != nullptr) skippedFrameFault(description);
}

std::optional<std::uint64_t> RendererManager::SignFrame() {
  // Debug shapes are drawn once and dropped: a frame with any is drawn.
  if (!debugRects.empty() || !debugLines.empty()) return std::nullopt;
  // The signing pass issues the same draws as a real frame, into the back buffer, with signature
  // recording around them.
  L_Shader::FrameSignature::Begin();
  GraphicsWrapper_OpenGL::Instance().BeginFrame();
  DrawLayers();
  const std::optional<std::uint64_t> signature = L_Shader::FrameSignature::End();
  // Between frames no program is in use, as after EndFrame.
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  device.GetProgram(device.CurrentProgram())->Unuse();
  return signature;
}

void RendererManager::DrawFrame() {
  if (!DeviceReady()) return;
  // Whatever this draws, the next DrawChangedFrame draws anew.
  shownSignature.reset();
  GraphicsWrapper_OpenGL::Instance().BeginFrame();
  DrawLayers();
}

// viewProjection is taken here and used by every LayerTransform of this pass, so transforms are
// valid only within a pass.
void RendererManager::DrawLayers() {
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  const bool signing = L_Shader::FrameSignature::Recording();
  const L_Math::Matrix4 previousViewProjection = viewProjection;
  viewProjection = ViewProjection();
  // A camera change invalidates every memoised transform; the atlas rectangles are kept.
  if (std::memcmp(&previousViewProjection, &viewProjection, sizeof viewProjection) != 0) {
    for (LayerMemo& memo : memos) memo.transformValid = false;
  }
  CollectLayers();
  // After SortLayers, memos[i] belongs to sortedLayers[i]; both are rebuilt together when the
  // collection changes.
  SortLayers();
  for (std::size_t i = 0; i < sortedLayers.size(); ++i) {
    RenderLayer& layer = *sortedLayers[i].layer;
    // Interfaces and tile maps draw through what the signature hashes (a tile map's kept layers
    // by their keys); the others (particles) keep state of their own, so their frames are drawn.
    if (signing && layer.drawCallback && layer.programIndex != EngineManagers::PROGRAM_BASIC &&
        layer.programIndex != EngineManagers::PROGRAM_TILEMAP) {
      L_Shader::FrameSignature::MarkUnknown();
      // The remaining layers are not visited in this pass.
      break;
    }
    // The Basic program scales its output's alpha by the sprite colour's: at 0 every pixel stays
    // as it is, so a sprite faded out (a finished fade, a hidden logo) costs nothing.
    if (!layer.drawCallback && layer.programIndex == EngineManagers::PROGRAM_BASIC && layer.sprite.colour[3] == 0.0f) {
      continue;
    }
    // Only plain Basic sprites are batched; anything else first flushes the batch so that it is
    // drawn after what precedes it.
    const bool batched = batchSprites && !layer.drawCallback && layer.programIndex == EngineManagers::PROGRAM_BASIC;
    if (!batched) {
      spriteBatch.Flush();
      DrawRenderer(layer);
      continue;
    }
    device.SetProgram(layer.programIndex);
    L_Math::Matrix4 transform;
    // A layer without an object or a Transform_C is skipped.
    if (!LayerTransform(layer, transform, &memos[i])) continue;
    if (SpriteBatch::Available()) {
      spriteBatch.Add(transform, layer.sprite, SpriteAtlasRect(layer.sprite, memos[i]));
    } else {
      // Without batch support each sprite is drawn on its own, still with the memoised transform.
      ApplySpriteState(transform, layer.sprite);
      device.Draw();
    }
  }
  spriteBatch.Flush();
  // Skipped while signing; the shapes stay queued for the real draw.
  if (!signing) DrawDebugShapes();
}

void RendererManager::CollectLayers() {
  collected.clear();
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (!wrapper.IsActive()) continue;
    for (RenderLayer& layer : wrapper.Component()->GetLayers()) {
      // Entries follow wrapper order, then each renderer's layer order. The key is taken now, so a
      // changed z-order, program or object layer changes the entry.
      if (layer.visible) collected.push_back({&layer, LayerKey(layer), layer.screenSpace});
    }
  }
}

void RendererManager::SortLayers() {
  // An unchanged collection keeps last frame's sorted order and memos.
  if (collected == previousCollected) return;
  previousCollected = collected;
  sortedLayers = collected;
  memos.assign(sortedLayers.size(), LayerMemo());
  // World layers come before screen-space ones. Within each group a higher key comes first and is
  // drawn under lower ones, so key 123 is drawn before key 23. The stable sort keeps collection
  // order among equal keys, which DrawnOver's tie-break follows.
  std::stable_sort(sortedLayers.begin(), sortedLayers.end(),
                   [](const LayerEntry& a, const LayerEntry& b) {
                     if (a.screenSpace != b.screenSpace) return b.screenSpace;
                     return a.key > b.key;
                   });
}

void RendererManager::EndFrame() {
  if (!DeviceReady()) return;
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  device.GetProgram(device.CurrentProgram())->Unuse();
  device.SwapBuffers();
  lastFrameSwapped = true;
  ++swapCount;
}

bool RendererManager::LayerTransform(const RenderLayer& layer, L_Math::Matrix4& transform,
                                     LayerMemo* memo) const {
  EngineManagers::GameObject* object = layer.owner == nullptr ? nullptr : layer.owner->owner;
  if (object == nullptr) return false;
  const Transform_C* placement = memo != nullptr ? memo->placement : nullptr;
  // A memoised Transform_C is reused only while it is still in use and owned by this object;
  // otherwise it is fetched again and the memoised transform is dropped.
  if (placement == nullptr || !placement->inUse || placement->owner != object) {
    placement = object->GetComponent<Transform_C>();
    if (memo != nullptr) {
      memo->placement = placement;
      memo->transformValid = false;
    }
  }
  if (placement == nullptr) return false;
  const std::array<float, 5> inputs = {placement->_position.x, placement->_position.y, placement->_rotation,
                                       placement->_scale.x, placement->_scale.y};
  // The cached result holds while position, rotation, scale and z-order are bitwise the same as
  // when it was computed.
  if (memo != nullptr && memo->transformValid && memo->zOrder == layer.zOrder &&
      std::memcmp(memo->inputs.data(), inputs.data(), sizeof inputs) == 0) {
    transform = memo->transform;
    return true;
  }
  L_Math::Matrix4 model = placement->GetMatrix();
  L_Math::Matrix4 depth;
  L_Math::Matrix4Identity(depth);
  // Row 2, column 3 is the z translation in the row-major layout, moving the layer by its z-order.
  depth(2, 3) = static_cast<float>(layer.zOrder);
  L_Math::Matrix4Multiply(model, depth);
  transform = Product(viewProjection, model);
  if (memo != nullptr) {
    memo->transformValid = true;
    memo->inputs = inputs;
    memo->zOrder = layer.zOrder;
    memo->transform = transform;
  }
  return true;
}

const float* RendererManager::SpriteAtlasRect(const SpriteInfo& sprite, LayerMemo& memo) {
  if (sprite.textureId == 0) return nullptr;
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  // The device is asked again whenever the texture, atlas page, image name or device start count
  // differ from those remembered.
  if (!memo.atlasValid || memo.textureId != sprite.textureId || memo.atlasIndex != sprite.atlasIndex ||
      memo.deviceStart != device.StartCount() || memo.imageName != sprite.imageName) {
    // AtlasRect fills the four floats through two pointers: one at the start and one two floats
    // in.
    device.AtlasRect(sprite.atlasIndex, sprite.imageName, memo.atlasRect, memo.atlasRect + 2);
    memo.atlasValid = true;
    memo.textureId = sprite.textureId;
    memo.atlasIndex = sprite.atlasIndex;
    memo.deviceStart = device.StartCount();
    memo.imageName = sprite.imageName;
  }
  return memo.atlasRect;
}

void RendererManager::DrawRenderer(RenderLayer& layer) {
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  // Also selected before a callback, so the callback runs with its layer's program selected.
  device.SetProgram(layer.programIndex);
  if (layer.drawCallback) {
    layer.drawCallback(layer.callbackContext, layer);
    return;
  }
  L_Math::Matrix4 transform;
  // Without a place in the world there is nothing to draw.
  if (!LayerTransform(layer, transform)) return;
  // No memo is used here: the transform is computed on each call.
  ApplySpriteState(transform, layer.sprite);
  device.Draw();
}

void RendererManager::DrawDebugShapes() {
  if (debugRects.empty() && debugLines.empty()) return;
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  device.SetProgram(EngineManagers::PROGRAM_BASIC);
  while (!debugRects.empty()) {
    // Rectangles are drawn and consumed first, each with its own transform and colour.
    DrawDebugRect(debugRects.front());
    debugRects.pop_front();
  }
  if (debugLines.empty()) return;
  device.SetUntextured();
  SetDeviceColour(0.0f, 0.0f, 0.0f, 1.0f);
  device.SetProgram(EngineManagers::PROGRAM_DEBUG);
  std::vector<float> vertices;
  // Each line has two vertices of six floats (x, y, r, g, b, a): three lines make 36 floats and 6
  // vertices.
  vertices.reserve(debugLines.size() * 12);
  while (!debugLines.empty()) {
    AppendDebugLineVertices(debugLines.front(), vertices);
    debugLines.pop_front();
  }
  // All lines go up in one upload and are drawn in one call.
  device.GetProgram<L_Shader::DebugRenderProgram>(EngineManagers::PROGRAM_DEBUG)
      ->UploadVertices(vertices.data(), static_cast<int>(vertices.size() / 6));
  device.Draw();
}

void RendererManager::DrawDebugRect(const DebugRect& rect) {
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  L_Math::Matrix4 model;
  L_Math::Matrix4Identity(model);
  // Example: x1 0, y1 10, x2 4, y2 6 scale by 4 x 4 and centre at (2, 8); y1 above y2 gives a
  // positive height.
  model(0, 0) = rect.x2 - rect.x1;
  model(1, 1) = rect.y1 - rect.y2;
  model(0, 3) = (rect.x1 + rect.x2) * 0.5f;
  model(1, 3) = (rect.y1 + rect.y2) * 0.5f;
  device.currentTransform = Product(ViewProjection(), model);
  device.SetUntextured();
  SetDeviceColour(rect.r, rect.g, rect.b, rect.a);
  device.Draw();
}

void RendererManager::AppendDebugLineVertices(const DebugLine& line, std::vector<float>& vertices) const {
  const L_Math::Matrix4 c = ViewProjection();
  for (const L_Math::Vector2D& p : {line.line.start, line.line.end}) {
    // Endpoints are taken to clip space here on the CPU, so the Debug program receives finished
    // positions.
    const L_Math::Vector2D clip = TransformPoint(c, p.x, p.y);
    vertices.insert(vertices.end(), {clip.x, clip.y, line.r, line.g, line.b, line.a});
  }
}

void RendererManager::OnLoad() {
  // Before the device has started there are no programs whose uniforms could be reset.
  if (!DeviceReady()) return;
  GraphicsWrapper_OpenGL& device = GraphicsWrapper_OpenGL::Instance();
  for (int index : {EngineManagers::PROGRAM_BASIC, EngineManagers::PROGRAM_TILEMAP, EngineManagers::PROGRAM_UI,
                    EngineManagers::PROGRAM_DEBUG, EngineManagers::PROGRAM_TEXT}) {
    device.GetProgram(index)->SetDefaultUniforms();
  }
}

void RendererManager::ClearDebugShapes() {
  debugLines.clear();
  debugRects.clear();
}

}  // namespace ComponentManagers
