#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "components/component_handle.h"
#include "components/input_event.h"
#include "core/matrix.h"
#include "core/vector2d.h"
#include "presentation/ui_types.h"
#include "render/sprite_info.h"

struct UIElementDesc;

namespace ComponentManagers {

class UI_C;

// One element of a user interface: a rectangle placed relative to its parent, with an image, a
// colour, an optional text, script lists and event callbacks. Every element lives in the
// UIManager's pool and is named by handle; the tree holds handles only.
class UI_Elem {
 public:
  UI_Elem() = default;
  // Local and world values both take the given placement; the image is set as ChangeImage does.
  UI_Elem(UI_C* ownerUI, std::int32_t elementId, bool showImageFlag, bool externalImageFlag, float rotation,
          EngineManagers::ComponentHandle parentHandle, std::string elementName, const std::string& image,
          L_Math::Vector2D position, L_Math::Vector2D scale);

  // Pool element protocol. Releasing an element in use shows it again and removes it (with its
  // subtree) from its interface.
  bool IsLive() const { return inUse; }
  void ReleaseInPool();

  // Its own handle in the UIManager's pool; none for a record outside the pool.
  EngineManagers::ComponentHandle GetHandle() const;
  EngineManagers::ComponentHandle GetParent() const { return parent; }
  std::string GetName() const { return name; }
  std::string GetText() const { return text; }
  std::string GetImageName() const { return imageName; }
  L_Math::Vector2D GetPosition(bool local) const { return local ? localPosition : worldPosition; }
  L_Math::Vector2D GetScale(bool local) const { return local ? localScale : worldScale; }
  // Strictly inside the hit box: the world position plus and minus half the absolute world scale.
  bool BoxContains(L_Math::Vector2D point) const;

  // local false: the point is given in the parent's world frame (a root takes it as local).
  void SetPosition(bool local, float x, float y);
  // local false: world values, divided by half the parent's world scale (0 where that is 0).
  void SetScale(bool local, float x, float y);
  // Recomputes the world values of this element and its whole subtree.
  void UpdateTransform();
  // Translation x rotation x scale of the local values.
  L_Math::Matrix4 GetLocalMatrix() const;

  // An image of the interface's sprite sheet, or (external) a texture file of its own. Negative uv
  // values keep the image's own rectangle; only the x values are tested.
  void ChangeImage(bool external, const std::string& image, float offsetX, float offsetY, float sizeX, float sizeY);

  // The recursive forms visit the element first, then every descendant.
  void SetColour(float r, float g, float b, float a, bool recursive);
  void SetAlpha(float a, bool recursive);
  // The recursive forms set the descendants first, then the element.
  void Show(bool recursive);
  void Hide(bool recursive);
  // Flips the children first (recursively when asked), then itself; returns the new value.
  bool ToggleVisible(bool recursive);
  void EnableEvents(bool recursive);
  void DisableEvents(bool recursive);
  void SetText(const std::string& newText);
  void ResetVisibility();

  // The first descendant of that exact name, depth first, each element before its children; the
  // element itself is never compared. None when there is no such descendant.
  EngineManagers::ComponentHandle FindChild(const std::string& childName) const;
  // A new last child, its transform placed; none when the element pool is full.
  EngineManagers::ComponentHandle CreateChild(bool showImageFlag, bool externalImageFlag, const std::string& childName,
                                              const std::string& image, L_Math::Vector2D position,
                                              L_Math::Vector2D scale);
  void Remove();
  // Calls the operation on every child in order.
  void ForEachChild(void (UI_Elem::*operation)(bool), bool argument);

  void AddCallback(int eventList, UIEventCallback callback);
  // Calls the list's callbacks in registration order, unless a cutscene is queued and the element
  // does not ignore cutscenes.
  void FireEvent(int eventList, InputEvent event);

  // The script interpreter: true when every step ran, false when an unknown command ended the
  // run or a step failed.
  bool RunFunctions(const std::vector<UIFunction>& steps);
  // Parses the text and runs it; a text without steps gives false.
  bool RunScript(const std::string& script);

  // Sets the element up from a layout element and builds its subtree.
  void Build(const UIElementDesc& layout);
  // selector 0 = enter list, 2 = exit list, 3 = click list; any other adds nothing.
  void AddScript(int selector, const std::string& script);
  // The automatic state images of the sprite sheet's name + "_Hover", "_Enter" ... variants.
  void AddAutoImages();

  bool PlayAnimation(const std::string& imageName, float frameTime, bool loop);
  bool StopAnimation(bool hold);
  // An empty name matches any animation.
  bool IsAnimationPlaying(const std::string& imageName) const;

  std::array<std::vector<UIFunction>, UI_SCRIPT_LIST_COUNT> scripts;
  // Serial number within its interface.
  std::int32_t id = 0;
  EngineManagers::ComponentHandle parent;
  // Not owned; re-pointed by the interface when it is copied or initialised.
  UI_C* owner = nullptr;
  std::string name;
  L_Math::Vector2D localPosition;
  L_Math::Vector2D localScale;
  // Degrees.
  float localRotation = 0.0f;
  L_Math::Vector2D worldPosition;
  L_Math::Vector2D worldScale;
  float worldRotation = 0.0f;
  L_Math::Matrix4 worldMatrix;
  // RGBA, 0..1: the tint the element is drawn with.
  std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
  // Fractions of the image.
  L_Math::Vector2D uvOffset{0.0f, 0.0f};
  L_Math::Vector2D uvSize{1.0f, 1.0f};
  bool hovered = false;
  bool pressed = false;
  std::array<std::vector<UIEventCallback>, UI_EVENT_LIST_COUNT> callbacks;
  // Registrations ever made.
  std::int32_t callbackCount = 0;
  std::vector<EngineManagers::ComponentHandle> children;
  std::string imageName;
  bool externalImage = false;
  // The image record of an external image.
  SpriteInfo spriteInfo;
  bool visible = true;
  bool receivesEvents = true;
  bool autoImages = true;
  bool showImage = false;
  std::string text;
  TextStyle textStyle;
  bool inUse = false;
  // Keyboard order; -1 = not reachable by keyboard.
  std::int32_t tabIndex = -1;
  // The callbacks fire even while a cutscene is queued.
  bool ignoreCutscene = false;

 private:
  void BuildAtDepth(const UIElementDesc& layout, int depth);
  // Whether the owner's sprite sheet has that image.
  bool SheetHas(const std::string& image) const;
};

// Sorts the keyboard order: a's TabIndex is lower than b's.
bool CompareTabIndex(EngineManagers::ComponentHandle a, EngineManagers::ComponentHandle b);

}  // namespace ComponentManagers
