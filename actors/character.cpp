#include "actors/character.h"

#include <cmath>
#include <utility>

#include "actors/level_hooks.h"
#include "actors/status.h"
#include "actors/unit.h"
#include "components/component_system_manager.h"
#include "components/game_object.h"
#include "components/limits.h"
#include "components/saved_members.h"
#include "components/transform.h"
#include "core/diagnostics.h"
#include "core/json_io.h"
#include "presentation/ui_elem.h"
#include "presentation/ui_manager.h"
#include "presentation/user_interface.h"
#include "render/camera.h"

namespace ComponentManagers {

using namespace EngineManagers;

namespace {

// The type first: member registrations record the name it is registered under.
const std::int32_t CHARACTER_TYPE_ID = RegisterComponentType<Character_C>(std::string("Character") + "_C");

// An unknown character type is printed and takes the fallback.
EnumValue KnownCharType(const std::string& name, EnumValue read, EnumValue fallback) {
  if (read.GetIndex() != -1) return read;
  Diagnostics::Error("Character_C") << "Character_C: " << name << " names no CHARACTER_TYPE value; using "
                                    << fallback.GetName();
  return fallback;
}

// Setting the type by name goes through the character's setter.
const SavedMembers<Character_C>& CharacterMembers() {
  static const SavedMembers<Character_C> members = {
      Reflected<&Character_C::_charType, &Character_C::SetCharType>("_charType", CHARACTER_TYPE_MISC, KnownCharType),
  };
  return members;
}

const bool CHARACTER_MEMBERS_REGISTERED = RegisterSavedMembers(CharacterMembers());

struct DisplayNameRow {
  const EnumValue* type;
  const char* name;
};

const DisplayNameRow DISPLAY_NAMES[] = {
    {&CHARACTER_TYPE_FIREY, "Firey"}, {&CHARACTER_TYPE_SPARKY, "Sparky"}, {&CHARACTER_TYPE_WINDY, "Windy"}};

// The descendant of that name; null when there is none.
UI_Elem* Part(UI_C& ui, const UI_Elem& button, const char* name) {
  return ui.ElementFromHandle(button.FindChild(name));
}

void SetShown(UI_Elem* element, bool shown) {
  if (element == nullptr) return;
  if (shown) {
    element->Show(true);
  } else {
    element->Hide(true);
  }
}

// Whether no part of the object's picture is in the level camera's view; with no camera, the view
// is unknown and the object counts as seen.
bool OffScreen(GameObject& object) {
  const Camera_C* camera = UIManager::Get().LevelCamera();
  const Transform_C* transform = object.GetComponent<Transform_C>();
  if (camera == nullptr || transform == nullptr) return false;
  const float halfW = std::fabs(transform->_scale.x) / 2.0f;
  const float halfH = std::fabs(transform->_scale.y) / 2.0f;
  const L_Math::Vector2D low = camera->WorldToScreen(transform->_position.x - halfW, transform->_position.y - halfH);
  const L_Math::Vector2D high = camera->WorldToScreen(transform->_position.x + halfW, transform->_position.y + halfH);
  return high.x < -1.0f || low.x > 1.0f || high.y < -1.0f || low.y > 1.0f;
}

void SetPortrait(UI_Elem* element, const std::string& image) {
  if (element != nullptr) element->ChangeImage(false, image, -1.0f, -1.0f, -1.0f, -1.0f);
}

}  // namespace

void Character_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(CharacterMembers(), *this, json, false);
}

void Character_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(CharacterMembers(), *this, json, true);
}

void Character_C::Save(Json::Value& json) { WriteSavedMembers(CharacterMembers(), *this, json); }

std::string Character_C::DisplayName() const {
  for (const DisplayNameRow& row : DISPLAY_NAMES) {
    if (_charType == *row.type) return row.name;
  }
  return {};
}

void Character_C::UpdateHud() {
  const std::string label = DisplayName();
  if (label.empty() || owner == nullptr) return;
  ComponentSystemManager& system = ComponentSystemManager::Instance();
  const ObjectHandle interfaceObject = MainInterfaceObject();
  if (!system.IsValid(interfaceObject)) return;
  UI_C* ui = system.GetObject(interfaceObject)->GetComponent<UI_C>();
  if (ui == nullptr) return;
  UI_Elem* button = ui->ElementFromHandle(ui->GetElement(label + "Btn"));
  if (button == nullptr) return;
  // A character object carries both; without them the button is left as it is.
  const Unit_C* unit = owner->GetComponent<Unit_C>();
  const Status_C* status = owner->GetComponent<Status_C>();
  if (unit == nullptr || status == nullptr) return;

  button->Show(false);
  UI_Elem* portrait = Part(*ui, *button, "Image");
  UI_Elem* overlay = Part(*ui, *button, "Overlay");
  UI_Elem* text = Part(*ui, *button, "Text");
  if (unit->_health <= 0.0f) {
    SetPortrait(portrait, "Icon_" + label + "_Dead");
    SetPortrait(overlay, "Icon_Dead_Overlay");
    SetShown(overlay, true);
    SetShown(text, false);
  } else {
    // Selection is read from the portrait itself: the play stage sets it, this step keeps it.
    if (portrait != nullptr && portrait->GetImageName() == "Icon_" + label + "_Selected") {
      SetShown(text, false);
    } else {
      SetPortrait(portrait, "Icon_" + label + "_Idle");
      SetShown(text, true);
    }
    SetShown(overlay, false);
  }
  SetShown(Part(*ui, *button, "FireEffect"), status->fireTimer > 0.0);
  SetShown(Part(*ui, *button, "ElectricEffect"), status->electricTimer > 0.0);
  // A player who cannot see the character still sees that it gave an order up.
  SetShown(Part(*ui, *button, "Refused"),
           unit->_health > 0.0f && system.IsValid(droppedOrderSign) && OffScreen(*owner));

  UI_Elem* bar = Part(*ui, *button, "Healthbar");
  if (bar == nullptr) return;
  UI_Elem* back = Part(*ui, *button, "HealthbarBack");
  float ratio = unit->_health / unit->_maxHealth;
  if (ratio < 0.0f) ratio = 0.0f;
  if (ratio > 1.0f || std::isnan(ratio)) {
    SetShown(back, false);
    return;
  }
  SetShown(back, true);
  bar->SetScale(true, ratio, bar->GetScale(true).y);
  bar->SetPosition(true, (1.0f - ratio) * -0.5f, bar->GetPosition(true).y);
}

CharacterManager::CharacterManager(std::string typeName)
    : ComponentManager_Base<Character_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

void CharacterManager::OnUpdate() {
  for (int i = 0; i < wrappers.Used(); ++i) {
    Wrapper& wrapper = wrappers.At(i);
    if (wrapper.IsActive()) wrapper.Component()->UpdateHud();
  }
}

}  // namespace ComponentManagers
