#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "components/object_handle.h"
#include "core/enum_registry.h"
#include "core/enum_types.h"
#include "render/sprite_sheet.h"

namespace ComponentManagers {

class StatusManager;

// The elemental state of a figure: how long it still burns or is electrified, which way the wind
// last blew it, and a general state value. It shows each effect as a render layer of its own,
// animated from the status sheet, and passes the effects on to the enemies and prisoners on its
// cells; a burning figure also sets fire to the items there. Nothing is serialised.
class Status_C : public EngineManagers::ReflectedComponent<Status_C> {
 public:
  using Manager = StatusManager;

  Status_C() = default;
  explicit Status_C(const Json::Value& json) { Load(json); }

  // Adds the layers "StatusFire" and "StatusElectric" and their animation sets, stopped and hidden.
  void Init(EngineManagers::GameObject* object) override;
  // Removes the layers and the sets.
  void Shutdown() override;
  void Load(const Json::Value& json) override { description = json; }
  void Override(const Json::Value& json) override { overrides = json; }
  void Save(Json::Value&) override {}

  // One frame of both effects with the scaled frame time: counts down, shows or ends, spreads.
  void Step();

  bool IsNotInPlay() const { return statusType.NameEquals("IS_NOT_IN_PLAY"); }
  bool IsInPlay() const { return !IsNotInPlay(); }
  EnumValue GetStatusType() const { return statusType; }
  bool IsBlown() const { return blowDirection != WIND_DIRECTION_NONE; }
  // "FIRE", "ELECTROCUTED" or "WIND", compared exactly; any other text is false.
  bool HasElementStatus(const std::string& element) const;
  void SetBlowDirection(EnumValue direction) { blowDirection = std::move(direction); }
  EnumValue GetBlowDirection() const { return blowDirection; }
  void SetNormal() { statusType = STATUS_TYPE_NORMAL; }
  // Out of sight and out of reach while a shaft or a lift carries the figure.
  void SetNotInPlay() { statusType = STATUS_TYPE_IS_NOT_IN_PLAY; }

  // A STATUS_TYPE value, set by the trees and the play stage.
  EnumValue statusType = STATUS_TYPE_NORMAL;
  // Seconds of burning left; rests at 0.
  double fireTimer = 0.0;
  // An EFFECT_SIZE value.
  EnumValue fireSize = EFFECT_SIZE_NONE;
  // Seconds of electrification left; rests at 0.
  double electricTimer = 0.0;
  EnumValue electricSize = EFFECT_SIZE_NONE;
  // A WIND_DIRECTION value: where the last wind blew the figure.
  EnumValue blowDirection = WIND_DIRECTION_NONE;
  // Frames of the effect animations.
  SpriteSheet spriteSheet;
  // Items this burn has already set fire to: each catches it once, not in every frame.
  std::vector<EngineManagers::ObjectHandle> itemsSetAlight;

 private:
  enum class Element { FIRE, ELECTRIC };
  // The three cases of one effect: over, out of play, burning.
  void StepEffect(Element element);
  void ShowEffect(const std::string& layer, bool shown);
  void SpreadEffect(Element element);
  // The live objects on the owner's cells, by slot, each once, the owner left out.
  std::vector<EngineManagers::ObjectHandle> Neighbours() const;
};

class StatusManager : public EngineManagers::ComponentManager_Base<Status_C> {
 public:
  // Tells the dark areas which objects burn.
  explicit StatusManager(std::string typeName);

  // The registered manager.
  static StatusManager& Get();

  void OnLoad() override {}
  void OnInit() override {}
  // Status_C::Step of every live status, in pool order.
  void OnUpdate() override;
  void OnFree() override {}
  void OnUnload() override {}
};

}  // namespace ComponentManagers
