#pragma once

#include <json/json.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "components/component_handle.h"
#include "components/input_event.h"
#include "components/member_reflection.h"
#include "core/matrix.h"
#include "core/vector2d.h"
#include "presentation/sprite_image.h"
#include "presentation/ui_elem.h"
#include "render/sprite_sheet.h"

namespace ComponentManagers {

class UIManager;
struct RenderLayer;
class Camera_C;

// Gives an object a two-dimensional user interface: a tree of elements built from a layout file
// in "UI", drawn through the render layer "UI" of the object's Renderer_C and fed with the pointer
// input of its EventHandler_C.
class UI_C : public EngineManagers::ReflectedComponent<UI_C> {
 public:
  using Manager = UIManager;

  UI_C() = default;
  explicit UI_C(const Json::Value& json);
  // A clone: the serialised members, the sheet and the element counter; it builds its own tree.
  UI_C(const UI_C& other);
  // Placing a component into its pool record copies every member; OnCreate then takes the tree.
  UI_C& operator=(const UI_C& other) = default;
  // Releases no element.
  ~UI_C() override = default;

  void Init(EngineManagers::GameObject* object) override;
  // Takes over the elements made during Load and replaces them by an empty root.
  void OnCreate() override;
  // Releases the tree, removes the layer and the listeners.
  void Shutdown() override;
  void Load(const Json::Value& json) override;
  void Override(const Json::Value& json) override;
  void Save(Json::Value& json) override;
  void OnMemberChanged(std::string member) override;

  // Replaces the whole tree by the layout "UI/" + name + ".xml".
  void LoadUIFile(const std::string& layoutName);
  // A new element of this interface; its parent's child list is not changed. None when the
  // element pool is full.
  EngineManagers::ComponentHandle CreateElement(EngineManagers::ComponentHandle parentHandle, const std::string& elementName,
                                                const std::string& image, bool showImage, bool externalImage,
                                                L_Math::Vector2D position, L_Math::Vector2D scale);
  // A new child of the root.
  EngineManagers::ComponentHandle AddElement(const std::string& elementName, const std::string& image,
                                             L_Math::Vector2D position, L_Math::Vector2D scale, bool showImage,
                                             bool externalImage);
  // Removes the element and its subtree; nothing for an element that is not this interface's.
  void RemoveElement(EngineManagers::ComponentHandle handle);
  // The interface's part of an element's release from the pool: its children are released, and it
  // leaves this interface's lists and its record. Nothing for an element this interface does not
  // list.
  void DetachElement(EngineManagers::ComponentHandle handle);
  // The first element of that name below the root; none when there is no such element.
  EngineManagers::ComponentHandle GetElement(const std::string& elementName) const;
  EngineManagers::ComponentHandle GetRootElement() const { return root; }
  // Null for a handle that names no live element.
  UI_Elem* ElementFromHandle(EngineManagers::ComponentHandle handle) const;

  // Show or hide the render layer "UI": the whole interface, without touching its elements.
  void ShowUI();
  void HideUI();
  bool IsLayerVisible() const;

  bool PlayElementAnimation(bool loop, EngineManagers::ComponentHandle element, const std::string& imageName,
                            float frameTime);
  bool StopElementAnimation(bool keep, EngineManagers::ComponentHandle element);
  // The running animation of the element, null when none.
  const ElementAnimation* FindElementAnimation(EngineManagers::ComponentHandle element) const;
  // Advances every running animation by the unscaled frame time.
  void UpdateAnimations();
  void UpdateAnimations(float dt);

  // Input: the listener of the five pointer kinds; true lets the event go on.
  bool OnInputEvent(InputEvent event);
  bool DispatchEvent(InputEvent event);
  // Whether a point of the camera's view space lies over an element that is shown.
  bool IsPointOverUI(float x, float y) const;
  EngineManagers::ComponentHandle KeyboardFocusNext();
  EngineManagers::ComponentHandle KeyboardFocusPrevious();
  void KeyboardPressFocused();
  void ClearFocus();

  // The draw callback of the layer "UI": every visible element, parents before children.
  void Draw(const RenderLayer& layer);

  // While true the interface ignores pointer input; set by the menu that drives it by keyboard.
  bool keyboardMode = false;
  // While shown, nothing behind the interface answers the pointer (the layout's "Modal").
  bool modal = false;
  // The line about elements left undrawn past MAX_UI_SCREENS has been printed for this layout.
  bool areaTold = false;
  EngineManagers::ComponentHandle root;
  // Every element: the root, then the layout's depth first, each parent before its children.
  std::vector<EngineManagers::ComponentHandle> elements;
  // Elements with a TabIndex, ascending.
  std::vector<EngineManagers::ComponentHandle> tabOrder;
  std::int32_t nextElementNumber = 0;
  SpriteSheet sheet;
  // Image file of the layer "UI" and of the sprite sheet, without extension.
  std::string _texFile;
  // Layout name in "UI", without extension.
  std::string _uiFile;
  bool _inGameSpace = false;
  bool _ignoreTransform = false;
  bool _blockEvents = true;
  bool _startsHidden = false;
  bool _onlyRenderUI = true;
  // Translation of the root (and the layer's offset words).
  L_Math::Vector2D _uiOffset{0.0f, 0.0f};
  // Half the root's scale.
  L_Math::Vector2D _uiSize{1.0f, 1.0f};
  EngineManagers::ComponentHandle focus;
  // For the input kinds 1, 2, 4, 5 and 3, in that order.
  std::array<std::int32_t, 5> listenerIds{};
  std::vector<SpriteImage> animationCatalogue;
  std::vector<std::pair<EngineManagers::ComponentHandle, ElementAnimation>> runningAnimations;

 private:
  // A transparent root "Base" replaces nothing; the caller dropped the old one.
  void MakeRoot(bool placeIt);
  // Releases every element of this interface (those it still owns), root first.
  void ReleaseTree();
  void RepointElements();
  void ApplyOnlyRenderUI();
  void RebuildAnimationCatalogue();
  void RebuildTabOrder();
  void UpdateLayerImage();
  // Forgets every record of a removed element: tab order, focus, animations, its parent's list.
  void ForgetElement(EngineManagers::ComponentHandle handle);
  EngineManagers::ComponentHandle MoveFocus(int step);
  InputEvent MadeUpEvent(std::int32_t kind) const;
  // The pointer in the space of the owner box (world for game space) and of the element boxes;
  // false when it cannot be mapped (game space without a camera).
  bool MapPointer(const InputEvent& event, L_Math::Vector2D& ownerPoint, L_Math::Vector2D& elementPoint) const;
  L_Math::Matrix4 GameSpaceMatrix(const Camera_C* camera) const;
};

}  // namespace ComponentManagers
