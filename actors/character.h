#pragma once

#include <json/json.h>

#include <string>

#include "components/component_manager_base.h"
#include "components/object_handle.h"
#include "components/member_reflection.h"
#include "core/enum_registry.h"
#include "core/enum_types.h"

namespace ComponentManagers {

class CharacterManager;

// Marks its object as one of the three player characters. Each frame it brings the character's
// button in the level's main user interface up to date from the object's Unit_C and Status_C:
// portrait, fire and electricity markers, and health bar; and, while the sign of an order the
// character dropped shows and the character is off screen, that sign. In a play level the main interface is
// the play stage's "GameUI"; levels that name no main interface are left alone.
class Character_C : public EngineManagers::ReflectedComponent<Character_C> {
 public:
  using Manager = CharacterManager;

  Character_C() = default;
  explicit Character_C(const Json::Value& json) { Load(json); }

  void Init(EngineManagers::GameObject*) override {}
  void Shutdown() override {}
  // An unknown "_charType" is printed and taken as MISC.
  void Load(const Json::Value& json) override;
  void Override(const Json::Value& json) override;
  void Save(Json::Value& json) override;

  void SetCharType(EnumValue type) { _charType = std::move(type); }
  // "Firey", "Sparky" or "Windy"; empty for MISC or anything else.
  std::string DisplayName() const;
  // One frame of the character's button.
  void UpdateHud();

  // A CHARACTER_TYPE value.
  EnumValue _charType = CHARACTER_TYPE_MISC;
  // The sign over the character's head of the last order it dropped; stale once the sign is gone.
  // Not saved.
  EngineManagers::ObjectHandle droppedOrderSign = EngineManagers::NONE_OBJECT;
};

class CharacterManager : public EngineManagers::ComponentManager_Base<Character_C> {
 public:
  explicit CharacterManager(std::string typeName);
  void OnLoad() override {}
  void OnInit() override {}
  // Character_C::UpdateHud of every live character, in pool order.
  void OnUpdate() override;
  void OnFree() override {}
  void OnUnload() override {}
};

}  // namespace ComponentManagers
