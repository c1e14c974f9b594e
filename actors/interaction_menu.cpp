// Highlighting of interactable objects and their floating menu: the icons of what they accept, the
// display name on a back sized to it, and the pointer over the selected character.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/character.h"
#include "actors/interactable.h"
#include "actors/item.h"
#include "actors/level_hooks.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/transform.h"
#include "core/time_manager.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "world/current_tilemap.h"
#include "world/tilemap.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// Names shorter than this still get a back this wide.
constexpr std::size_t MIN_NAME_CHARACTERS = 8;
// Element units per character of the name back's width, and of its centre's shift to the right.
constexpr float NAME_BACK_WIDTH_PER_CHARACTER = 0.05f;
constexpr float NAME_BACK_SHIFT_PER_CHARACTER = 0.02f;

struct PointerLook {
  const char* type;
  HighlightColour colour;
};

// The colour of the selected-character pointer over each player character; the layout places it.
constexpr PointerLook POINTER_LOOKS[] = {
    {"Firey", {1.0f, 0.0f, 0.0f, 0.75f}},
    {"Windy", {0.0f, 0.0f, 1.0f, 0.75f}},
    {"Sparky", {1.0f, 1.0f, 0.0f, 0.75f}},
};

void Colour(GameObject* object, const HighlightColour& colour) {
  if (object == nullptr) return;
  if (Renderer_C* renderer = object->GetComponent<Renderer_C>()) {
    renderer->SetColor(colour[0], colour[1], colour[2], colour[3]);
  }
}

// Characters, not bytes: a UTF-8 continuation byte does not count.
std::size_t CharacterCount(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool HasComponentNamed(GameObject& object, const std::string& typeName) {
  ComponentManager_Interface* manager = ComponentSystemManager::Instance().GetManager(typeName);
  if (manager == nullptr) return false;
  return std::any_of(object.components.begin(), object.components.end(),
                     [&](const ComponentEntry& entry) { return entry.typeId == manager->id; });
}

void ShowWiresUnder(ObjectHandle object, bool show) {
  Tilemap_C* map = CurrentTilemap();
  if (map == nullptr) return;
  for (const int wire : map->WireNetworksUnder(object)) {
    if (show) {
      map->ShowWireNetwork(wire);
    } else {
      map->HideWireNetwork(wire);
    }
  }
}

}  // namespace

void Interactable_C::SetHighlight(HighlightColour colour) {
  if (owner != nullptr && owner->HasComponent<Renderer_C>()) {
    Colour(owner, colour);
    highlightColour = colour;
  }
  highlighted = true;
}

void Interactable_C::ClearHighlight() {
  Colour(owner, savedColour);
  highlightColour = {};
  highlighted = false;
}

void Interactable_C::HighlightConnected(bool showWires, bool withLinks) {
  const bool broken = IsBrokenItem(owner);
  if (!highlighted) Colour(owner, broken ? BROKEN_HOVER_COLOUR : HOVER_COLOUR);
  hovered = true;
  if (!withLinks || owner == nullptr || broken) return;
  const Item_C* item = owner->GetComponent<Item_C>();
  if (item == nullptr || !item->behaviour) return;
  // A linked object's own hover may not change this list, but a copy costs little.
  const std::vector<ObjectHandle> links = item->linkedObjects;
  for (const ObjectHandle handle : links) {
    GameObject* linked = ComponentSystemManager::Instance().GetLiveObject(handle);
    if (linked == nullptr || IsBrokenItem(linked)) continue;
    if (Interactable_C* other = linked->GetComponent<Interactable_C>()) other->HighlightConnected(showWires, false);
  }
  if (showWires) ShowWiresUnder(owner->handle, true);
}

void Interactable_C::UnhighlightConnected(bool hideWires, bool withLinks) {
  Colour(owner, savedColour);
  hovered = false;
  if (!withLinks || owner == nullptr) return;
  const Item_C* item = owner->GetComponent<Item_C>();
  if (item == nullptr || !item->behaviour) return;
  const std::vector<ObjectHandle> links = item->linkedObjects;
  for (const ObjectHandle handle : links) {
    GameObject* linked = ComponentSystemManager::Instance().GetLiveObject(handle);
    if (linked == nullptr) continue;
    if (Interactable_C* other = linked->GetComponent<Interactable_C>()) other->UnhighlightConnected(hideWires, false);
  }
  if (hideWires) ShowWiresUnder(owner->handle, false);
}

void Interactable_C::Update() {
  if (owner == nullptr) return;
  // The item's step may destroy the object; the release waits until this call is over.
  GameObject::CallScope scope(*owner);
  const float dt = static_cast<float>(TimeManager::Instance().scaledFrameTime);
  for (float& pause : effectPause) pause = std::max(0.0f, pause - dt);
  if (_interactUpdate) {
    if (Item_C* item = owner->GetComponent<Item_C>()) item->Update();
  }
  if (!owner->initialised || !owner->HasComponent<UI_C>()) return;
  FollowObject();
  ShowMenu();
  ShowSelectedPointer();
}

void Interactable_C::FollowObject() {
  UI_C& ui = *owner->GetComponent<UI_C>();
  const Camera_C* camera = UIManager::Get().LevelCamera();
  const Transform_C* transform = owner->GetComponent<Transform_C>();
  UI_Elem* root = ui.ElementFromHandle(ui.GetRootElement());
  // Without a camera there is no screen point to follow.
  if (camera == nullptr || transform == nullptr || root == nullptr) return;
  // A figure's marks stand on its head at every zoom: its root follows the top of its picture,
  // or of the sign of an order it dropped while that shows over its head, so as not to hide it.
  float y = transform->_position.y;
  if (owner->HasComponent<Unit_C>()) y += std::fabs(transform->_scale.y) / 2.0f;
  const Character_C* character = owner->GetComponent<Character_C>();
  GameObject* sign = character == nullptr ? nullptr : ComponentSystemManager::Instance().GetLiveObject(character->droppedOrderSign);
  if (const Transform_C* signTransform = sign == nullptr ? nullptr : sign->GetComponent<Transform_C>()) {
    y = std::max(y, signTransform->_position.y + std::fabs(signTransform->_scale.y) / 2.0f);
  }
  const L_Math::Vector2D screen = camera->WorldToScreen(transform->_position.x, y);
  root->SetPosition(true, screen.x, screen.y);
}

void Interactable_C::ShowMenu() {
  UI_C& ui = *owner->GetComponent<UI_C>();
  UI_Elem* menu = ui.ElementFromHandle(ui.GetElement("Interaction"));
  if (!hovered) {
    if (menu != nullptr) menu->Hide(true);
    ui.HideUI();
    return;
  }
  ui.ShowUI();
  if (menu != nullptr) menu->Show(false);

  if (UI_Elem* icons = ui.ElementFromHandle(ui.GetElement("InteractIcons"))) {
    const Item_C* item = owner->GetComponent<Item_C>();
    const EnumValue itemType = item == nullptr ? ITEM_TYPE_NONE : item->GetItemType();
    const bool powers = itemType == ITEM_TYPE_GENERATOR || itemType == ITEM_TYPE_LASER_TRAP;
    const std::pair<const char*, bool> shown[] = {{"Regular", _interactRegular},
                                                  {"Sparky", _interactElectric},
                                                  {"Firey", _interactFire},
                                                  {"Windy", _interactWind},
                                                  {"Generator", powers}};
    for (const auto& [iconName, show] : shown) {
      UI_Elem* icon = ui.ElementFromHandle(icons->FindChild(iconName));
      if (icon == nullptr) continue;
      if (show) {
        icon->Show(true);
      } else {
        icon->Hide(true);
      }
    }
  }

  UI_Elem* text = ui.ElementFromHandle(ui.GetElement("DescText"));
  UI_Elem* back = ui.ElementFromHandle(ui.GetElement("DescBack"));
  if (text != nullptr && !_interactableName.empty()) {
    text->SetText(_interactableName);
    // The back grows to the right of the text's start, so the name starts there too.
    text->textStyle.alignH = FONT_ALIGN_H_LEFT;
    text->Show(true);
    if (back == nullptr) return;
    back->Show(true);
    const float n = static_cast<float>(std::max(CharacterCount(_interactableName), MIN_NAME_CHARACTERS) + 1);
    back->SetScale(true, n * NAME_BACK_WIDTH_PER_CHARACTER, back->GetScale(true).y);
    back->SetPosition(true, text->GetPosition(true).x + n * NAME_BACK_SHIFT_PER_CHARACTER, back->GetPosition(true).y);
    return;
  }
  if (text != nullptr) text->Hide(true);
  if (back != nullptr) back->Hide(true);
}

void Interactable_C::ShowSelectedPointer() {
  UI_C& ui = *owner->GetComponent<UI_C>();
  UI_Elem* pointer = ui.ElementFromHandle(ui.GetElement("SelectedPointer"));
  const ObjectHandle selected = CurrentCharacter();
  const bool isSelected = HasComponentNamed(*owner, "Character_C") &&
                          ComponentSystemManager::Instance().IsValid(selected) && selected == owner->handle;
  if (!isSelected) {
    if (pointer != nullptr) pointer->Hide(true);
    StackMenuOn(nullptr);
    return;
  }
  // A selected character's interface shows also while it is not hovered.
  ui.ShowUI();
  if (pointer == nullptr) return;
  pointer->Show(true);
  for (const PointerLook& look : POINTER_LOOKS) {
    if (owner->type != look.type) continue;
    pointer->SetColour(look.colour[0], look.colour[1], look.colour[2], look.colour[3], false);
  }
  StackMenuOn(pointer);
}

void Interactable_C::StackMenuOn(const UI_Elem* pointer) {
  if (!HasComponentNamed(*owner, "Character_C")) return;
  UI_C& ui = *owner->GetComponent<UI_C>();
  UI_Elem* menu = ui.ElementFromHandle(ui.GetElement("Interaction"));
  if (menu == nullptr) return;
  // Both stand on the character's head: the menu on top of the pointer while that shows.
  const float base = pointer == nullptr ? 0.0f
                                        : pointer->GetPosition(true).y + std::fabs(pointer->GetScale(true).y) / 2.0f;
  menu->SetPosition(true, menu->GetPosition(true).x, base);
}

}  // namespace ComponentManagers
