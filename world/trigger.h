#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/member_reflection.h"
#include "core/trigger.h"
#include "core/vector2d.h"

namespace ComponentManagers {

class TriggerManager;

// Rectangular areas in the object's own coordinates, each with a layer and an active flag; the
// manager finds the object whose area lies under a point. Animations switch the active flags
// frame by frame; darkness and items switch the whole component with _triggersEnabled.
class Trigger_C : public EngineManagers::ReflectedComponent<Trigger_C> {
 public:
  using Manager = TriggerManager;

  Trigger_C() = default;
  explicit Trigger_C(const Json::Value& description);

  // Enters the areas into the manager's lookup list.
  void Init(EngineManagers::GameObject* object) override;
  // Takes them out again.
  void Shutdown() override;
  void Load(const Json::Value& description) override;
  // A description without "_triggerAreas" empties the area list. Re-enters the areas.
  void Override(const Json::Value& description) override;
  void Save(Json::Value& description) override;
  // Any member: the areas are entered again.
  void OnMemberChanged(std::string member) override;

  // Unregister, then Register (only on an object), of this component.
  void Refresh();
  // Index of the first active area in list order; -1 when none is active.
  int FirstActiveArea() const;
  // Whether the point lies strictly inside the area mapped by the object's model matrix (only
  // the two mapped corners span the box); always false while the component is disabled.
  bool Contains(L_Math::Vector2D point, int areaIndex) const;

  std::vector<L_Collision::Trigger> _triggerAreas;
  bool _triggersEnabled = true;
  // False: the point is taken to screen coordinates through the camera before the test.
  bool _inWorldSpace = true;
};

class TriggerManager : public EngineManagers::ComponentManager_Base<Trigger_C> {
 public:
  // One area of one component in the lookup list.
  struct Entry {
    Trigger_C* component = nullptr;
    int areaIndex = 0;
  };

  explicit TriggerManager(std::string typeName);
  // Components still live shut down while the lookup list they leave exists.
  ~TriggerManager() override {
    wrappers.Clear();
    components.Clear();
  }

  // The registered manager.
  static TriggerManager& Get();

  // Appends the component's areas that are not listed yet, drops entries of released components
  // or of areas that no longer exist, and orders the list by layer, keeping the order of equal
  // layers (earlier registrations first, lower indices first).
  void Register(Trigger_C& component);
  // Removes every entry of the component; the others keep their order.
  void Unregister(const Trigger_C& component);
  // The component whose enabled, active area of lowest layer contains the point, with that area's
  // index in areaIndex; null (and areaIndex untouched) when none does. Among areas of that layer
  // under the point, the one whose object is drawn over the others' (RendererManager::DrawnOver);
  // list order where the drawing does not tell them apart.
  Trigger_C* FindAt(L_Math::Vector2D point, int& areaIndex) const;
  // The same, passing over the areas of one component (none: nullptr).
  Trigger_C* FindAtExcept(L_Math::Vector2D point, int& areaIndex, const Trigger_C* passedOver) const;
  void Clear() { entries.clear(); }
  const std::vector<Entry>& Entries() const { return entries; }

  void OnLoad() override {}
  void OnInit() override {}
  void OnUpdate() override {}
  // The list goes before the components shut down.
  void OnFree() override { Clear(); }
  void OnUnload() override {}

 private:
  std::vector<Entry> entries;
};

}  // namespace ComponentManagers
