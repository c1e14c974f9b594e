/*
 * Keeps an object's render layers, each a named sprite at a z-order, and moves them to and from
 * JSON. The default image name and the default z-order are saved members; every other layer is an
 * "R_"-prefixed member holding its z-order. Load appends layers from a description, and Override
 * appends only names not yet present. OnCreate adds the "Default" layer when it is missing and
 * points every layer at this renderer and its object, which the draw pass needs for placement and
 * sort keys. The layer setters go through FindLayer, so an unknown name changes the first layer.
 */
#include "render/renderer.h"

#include <algorithm>

#include "components/game_object.h"
#include "components/saved_members.h"
#include "core/diagnostics.h"
#include "core/json_io.h"
#include "render/renderer_manager.h"

namespace ComponentManagers {

namespace {

using EngineManagers::Reflected;
using EngineManagers::SavedMember;
using EngineManagers::SavedMembers;

const std::string DEFAULT_LAYER = "Default";
const std::string LAYER_PREFIX = "R_";
const std::string IMAGE_EXTENSION = "png";

// A member named only "R_" passes and gives a layer with an empty name.
bool IsLayerMember(const std::string& memberName) { return memberName.compare(0, LAYER_PREFIX.size(), LAYER_PREFIX) == 0; }

// The z-order of an "R_" member; false (with a line) when the value is not a number.
bool ReadLayerZOrder(const Json::Value& json, const std::string& memberName, std::int32_t& zOrder) {
  const Json::Value& value = json[memberName];
  if (!value.isNumeric()) {
    Diagnostics::Error("Renderer_C") << "Renderer_C: layer member " << memberName << " is not a number; no layer made";
    return false;
  }
  // asInt truncates a fractional number: 2.7 gives z-order 2.
  zOrder = value.asInt();
  return true;
}

SpriteInfo LookUpImage(const std::string& imageName) {
  return RendererManager::Get().GetImageInfo(true, imageName, IMAGE_EXTENSION);
}

// The default image is looked up whenever its name is read: always when loading, when overriding
// only for a name given (a null keeps the image), and then the layer "Default" shows it.
SavedMember<Renderer_C> ImageFileMember() {
  SavedMember<Renderer_C> member = Reflected<&Renderer_C::_imageFile>("_imageFile", std::string());
  member.read = [name = member.name, read = member.read](Renderer_C& renderer, Json::Value& source, bool overriding) {
    // An absent member reads as null here, so an override that does not name the image leaves both
    // the image and the layers untouched.
    if (overriding && source.get(name, Json::Value()).isNull()) return;
    read(renderer, source, overriding);
    // When loading, the layers are built later from defaultImage, so only an override has an
    // existing layer to update.
    renderer.defaultImage = LookUpImage(renderer._imageFile);
    if (!overriding) return;
    // FindLayer answers with the first layer when none is named "Default"; that layer receives the
    // image then. The same holds for the z-order below.
    if (RenderLayer* layer = renderer.FindLayer(DEFAULT_LAYER)) layer->sprite = renderer.defaultImage;
  };
  return member;
}

// An override sets the layer "Default" to the z-order, given or kept.
SavedMember<Renderer_C> ZOrderMember() {
  SavedMember<Renderer_C> member = Reflected<&Renderer_C::_defaultZOrder>("_defaultZOrder", 0);
  member.read = [read = member.read](Renderer_C& renderer, Json::Value& source, bool overriding) {
    read(renderer, source, overriding);
    if (!overriding) return;
    if (RenderLayer* layer = renderer.FindLayer(DEFAULT_LAYER)) layer->zOrder = renderer._defaultZOrder;
  };
  return member;
}

// The layers ("R_" members and "Default") are read and written by the component itself.
const SavedMembers<Renderer_C>& RendererMembers() {
  static const SavedMembers<Renderer_C> members = {ImageFileMember(), ZOrderMember()};
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t RENDERER_TYPE_ID = EngineManagers::RegisterComponentType<Renderer_C>("Renderer_C");
const bool RENDERER_MEMBERS_REGISTERED = EngineManagers::RegisterSavedMembers(RendererMembers());

}  // namespace

Renderer_C::Renderer_C() : Renderer_C(0, DefaultSpriteInfo()) {}

Renderer_C::Renderer_C(std::int32_t zOrder, const SpriteInfo& image) : defaultImage(image), _defaultZOrder(zOrder) {
  // A zero-sized image stores no file name, so _imageFile stays empty.
  if (image.width != 0.0f || image.height != 0.0f) _imageFile = image.imageName;
}

// defaultImage is set before Load runs the member reads, which replace it with the looked-up image
// before the "R_" layers copy it.
Renderer_C::Renderer_C(const Json::Value& json) : defaultImage(DefaultSpriteInfo()) { Load(json); }

Renderer_C::Renderer_C(const Renderer_C& other)
    : ReflectedComponent(), defaultImage(other.defaultImage), layers(other.layers) {
  EngineManagers::CopySavedMembers(RendererMembers(), *this, other);
}

Renderer_C& Renderer_C::operator=(const Renderer_C& other) {
  if (this == &other) return *this;
  ReflectedComponent::operator=(other);
  defaultImage = other.defaultImage;
  EngineManagers::CopySavedMembers(RendererMembers(), *this, other);
  layers = other.layers;
  return *this;
}

void Renderer_C::OnCreate() {
  // Appended after any layers from Load, so "Default" is not necessarily the first layer that
  // FindLayer falls back to.
  if (!HasLayer(DEFAULT_LAYER)) layers.emplace_back(this, DEFAULT_LAYER, defaultImage, _defaultZOrder);
  for (RenderLayer& layer : layers) {
    layer.owner = this;
    // Each layer's context becomes the owning game object, replacing any context set through
    // SetLayerDrawCallback before this call.
    layer.callbackContext = owner;
  }
}

void Renderer_C::Load(const Json::Value& json) {
  // The member reads run even for a non-object description; only the layer scan needs an object.
  description = json;
  EngineManagers::ReadSavedMembers(RendererMembers(), *this, json, false);
  if (!json.isObject()) return;
  // getMemberNames lists names in ascending byte order.
  for (const std::string& memberName : json.getMemberNames()) {
    std::int32_t zOrder = 0;
    if (!IsLayerMember(memberName) || !ReadLayerZOrder(json, memberName, zOrder)) continue;
    // Example: {"R_b": 3, "R_a": 1} appends "a" at 1, then "b" at 3. Their owner stays null until
    // OnCreate, so before that they have no placement and sort as object layer 0.
    layers.emplace_back(nullptr, memberName.substr(LAYER_PREFIX.size()), defaultImage, zOrder);
  }
}

void Renderer_C::Override(const Json::Value& json) {
  overrides = json;
  if (!json.isObject()) return;
  // Unlike Load, a non-object override reads no members.
  EngineManagers::ReadSavedMembers(RendererMembers(), *this, json, true);
  for (const std::string& memberName : json.getMemberNames()) {
    std::int32_t zOrder = 0;
    if (!IsLayerMember(memberName)) continue;
    const std::string layerName = memberName.substr(LAYER_PREFIX.size());
    // An existing name keeps its z-order, and its value is not even checked, so a non-number there
    // prints nothing.
    if (HasLayer(layerName) || !ReadLayerZOrder(json, memberName, zOrder)) continue;
    layers.emplace_back(this, layerName, defaultImage, zOrder);
  }
}

void Renderer_C::Save(Json::Value& json) {
  EngineManagers::WriteSavedMembers(RendererMembers(), *this, json);
  for (const RenderLayer& layer : layers) {
    // "Default" is written under its own name, without the prefix; its z-order also travels as
    // _defaultZOrder.
    WriteJsonInt(json, layer.name == DEFAULT_LAYER ? DEFAULT_LAYER : LAYER_PREFIX + layer.name, layer.zOrder);
  }
}

void Renderer_C::OnMemberChanged(std::string member) {
  if (member != "_imageFile") return;
  const SpriteInfo image = LookUpImage(_imageFile);
  // A name without a texture is undone: _imageFile goes back to the current image's name and the
  // layers stay as they are.
  if (image.textureId == 0) {
    _imageFile = defaultImage.imageName;
    return;
  }
  defaultImage = image;
  // Every layer, not only "Default", takes the whole sprite, its colour and uv rectangle included.
  for (RenderLayer& layer : layers) layer.sprite = image;
}

// Returns the first exact match, or else the first layer; null only when there are no layers.
// Example: after Load of {"R_shadow": 1} and OnCreate the order is "shadow", "Default", and
// FindLayer("glow") returns "shadow".
RenderLayer* Renderer_C::FindLayer(const std::string& layerName) {
  if (layers.empty()) return nullptr;
  for (RenderLayer& layer : layers) {
    if (layer.name == layerName) return &layer;
  }
  return &layers.front();
}

bool Renderer_C::HasLayer(const std::string& layerName) const {
  return std::any_of(layers.begin(), layers.end(), [&](const RenderLayer& layer) { return layer.name == layerName; });
}

RenderLayer* Renderer_C::AddLayer(const std::string& layerName, const SpriteInfo& image, std::int32_t zOrder) {
  return &layers.emplace_back(this, layerName, image, zOrder);
}

void Renderer_C::RemoveLayer(const std::string& layerName) {
  if (layerName == DEFAULT_LAYER) return;
  // A name that matches no layer removes nothing, unlike the setters, which fall back to the first
  // layer.
  layers.remove_if([&](const RenderLayer& layer) { return layer.name == layerName; });
}

void Renderer_C::ShowLayer(const std::string& layerName) {
  if (RenderLayer* layer = FindLayer(layerName)) layer->visible = true;
}

void Renderer_C::HideLayer(const std::string& layerName) {
  if (RenderLayer* layer = FindLayer(layerName)) layer->visible = false;
}

bool Renderer_C::IsLayerVisible(const std::string& layerName) {
  RenderLayer* layer = FindLayer(layerName);
  // An unknown name reports the first layer's visibility.
  return layer != nullptr && layer->visible;
}

void Renderer_C::ShowAllLayers() {
  for (RenderLayer& layer : layers) layer.visible = true;
}

void Renderer_C::HideAllLayers() {
  for (RenderLayer& layer : layers) layer.visible = false;
}

void Renderer_C::SetLayerZOrder(std::int32_t zOrder, const std::string& layerName) {
  if (RenderLayer* layer = FindLayer(layerName)) layer->zOrder = zOrder;
}

void Renderer_C::SetLayerColour(float r, float g, float b, float a, const std::string& layerName) {
  if (RenderLayer* layer = FindLayer(layerName)) layer->sprite.colour = {r, g, b, a};
}

std::array<float, 4>* Renderer_C::GetLayerColor(const std::string& layerName) {
  RenderLayer* layer = FindLayer(layerName);
  return layer == nullptr ? nullptr : &layer->sprite.colour;
}

void Renderer_C::SetColor(float r, float g, float b, float a) {
  for (RenderLayer& layer : layers) layer.sprite.colour = {r, g, b, a};
}

void Renderer_C::SetLayerImage(const SpriteInfo& image, const std::string& layerName) {
  if (RenderLayer* layer = FindLayer(layerName)) layer->sprite = image;
}

void Renderer_C::SetLayerUVOffsetX(const std::string& layerName, float value) {
  if (RenderLayer* layer = FindLayer(layerName)) layer->sprite.uvOffset.x = value;
}

void Renderer_C::SetLayerUVOffsetY(const std::string& layerName, float value) {
  if (RenderLayer* layer = FindLayer(layerName)) layer->sprite.uvOffset.y = value;
}

void Renderer_C::SetLayerUVSizeX(const std::string& layerName, float value) {
  if (RenderLayer* layer = FindLayer(layerName)) layer->sprite.uvSize.x = value;
}

void Renderer_C::SetLayerUVSizeY(const std::string& layerName, float value) {
  if (RenderLayer* layer = FindLayer(layerName)) layer->sprite.uvSize.y = value;
}

void Renderer_C::LoadLayerImage(bool useAtlases, const std::string& imageName, const std::string& extension,
                                const std::string& layerName) {
  const SpriteInfo image = RendererManager::Get().GetImageInfo(useAtlases, imageName, extension);
  // The texture is checked before the layer is looked up. GetImageInfo answers a failure with the
  // manager's default image, which passes this check whenever that image has a texture.
  if (image.textureId == 0) return;
  if (RenderLayer* layer = FindLayer(layerName)) layer->sprite = image;
}

void Renderer_C::SetLayerDrawCallback(std::int32_t programIndex, void* context, LayerDrawCallback callback,
                                      const std::string& layerName) {
  RenderLayer* layer = FindLayer(layerName);
  if (layer == nullptr) return;
  // The program index is part of the layer's sort key and is the program the draw pass selects
  // before calling the callback, so this also moves the layer in draw order.
  layer->programIndex = programIndex;
  layer->drawCallback = std::move(callback);
  // A later OnCreate overwrites this context with the game object.
  layer->callbackContext = context;
}

std::vector<RenderLayer*> Renderer_C::GetVisibleLayers() {
  std::vector<RenderLayer*> visible;
  for (RenderLayer& layer : layers) {
    // These pointers stay valid until their layers are removed or Shutdown clears the list.
    if (layer.visible) visible.push_back(&layer);
  }
  return visible;
}

}  // namespace ComponentManagers
