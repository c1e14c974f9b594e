#pragma once

#include <json/json.h>

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "components/member_reflection.h"
#include "render/render_layer.h"
#include "render/sprite_info.h"

namespace ComponentManagers {

class RendererManager;

// Makes an object visible: its render layers, drawn by the manager's draw pass. A layer name that
// the renderer does not have addresses its first layer.
class Renderer_C : public EngineManagers::ReflectedComponent<Renderer_C> {
 public:
  using Manager = RendererManager;
  using Layers = std::list<RenderLayer>;

  // Layer "Default" at z-order 0 with no image, once placed in a pool.
  Renderer_C();
  Renderer_C(std::int32_t zOrder, const SpriteInfo& image);
  explicit Renderer_C(const Json::Value& description);
  // A copy's layers keep their owner and context until its OnCreate.
  Renderer_C(const Renderer_C& other);
  Renderer_C& operator=(const Renderer_C& other);

  void Init(EngineManagers::GameObject*) override {}
  void OnCreate() override;
  void Shutdown() override { layers.clear(); }
  void Load(const Json::Value& description) override;
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;
  void OnMemberChanged(std::string member) override;
  bool IsRegistered() override { return typeId != -1; }

  RenderLayer* FindLayer(const std::string& layerName);
  bool HasLayer(const std::string& layerName) const;
  // Appends even when the name is taken. Other layers keep their addresses.
  RenderLayer* AddLayer(const std::string& layerName, const SpriteInfo& image, std::int32_t zOrder);
  // Every layer of exactly that name, except "Default", which stays.
  void RemoveLayer(const std::string& layerName);
  void ShowLayer(const std::string& layerName);
  void HideLayer(const std::string& layerName);
  bool IsLayerVisible(const std::string& layerName);
  void ShowAllLayers();
  void HideAllLayers();
  void SetLayerZOrder(std::int32_t zOrder, const std::string& layerName);
  void SetLayerColour(float r, float g, float b, float a, const std::string& layerName);
  // Null only on a renderer without layers.
  std::array<float, 4>* GetLayerColor(const std::string& layerName);
  void SetColor(float r, float g, float b, float a);
  // The whole sprite, colour and uv rectangle included.
  void SetLayerImage(const SpriteInfo& image, const std::string& layerName);
  void SetLayerUVOffsetX(const std::string& layerName, float value);
  void SetLayerUVOffsetY(const std::string& layerName, float value);
  void SetLayerUVSizeX(const std::string& layerName, float value);
  void SetLayerUVSizeY(const std::string& layerName, float value);
  // Leaves the layer as it was when the image has no texture.
  void LoadLayerImage(bool useAtlases, const std::string& imageName, const std::string& extension,
                      const std::string& layerName);
  void SetLayerDrawCallback(std::int32_t programIndex, void* context, LayerDrawCallback callback,
                            const std::string& layerName);
  std::vector<RenderLayer*> GetVisibleLayers();
  const Layers& GetLayers() const { return layers; }
  // For the draw pass, which reads and draws the layers in place.
  Layers& GetLayers() { return layers; }

  SpriteInfo defaultImage;
  // Z-order of the layer "Default".
  std::int32_t _defaultZOrder = 0;
  // Name of the default image, without extension.
  std::string _imageFile;

 private:
  // A list, so that adding or removing a layer never moves the others: the draw pass holds
  // pointers to them while callbacks run.
  Layers layers;
};

}  // namespace ComponentManagers
