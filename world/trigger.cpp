/*
 * Trigger_C reads and writes its areas through the TriggerMembers table. TriggerManager keeps one
 * flat list of (component, area index) entries sorted by layer, so a point lookup walks the layers
 * in order and stops after the first layer that has a hit. Components enter the list on Init and
 * leave it on Shutdown. Override and member changes re-enter them through Refresh. Contains maps
 * an area's two corners through the object's model matrix and tests the point strictly between
 * them.
 */
#include "world/trigger.h"

#include <algorithm>

#include "components/saved_members.h"
#include "components/transform.h"
#include "core/json_io.h"
#include "render/camera_manager.h"
#include "render/renderer_manager.h"

namespace ComponentManagers {

using namespace EngineManagers;
using L_Collision::Trigger;

namespace {

// As a function-local static, the table is built on first use, whichever namespace-scope
// registration asks for it.
const SavedMembers<Trigger_C>& TriggerMembers() {
  static const SavedMembers<Trigger_C> members = {
      Reflected<&Trigger_C::_triggerAreas>("_triggerAreas", {}, nullptr, ReadAbsentAsEmpty<Trigger>),
      Reflected<&Trigger_C::_triggersEnabled>("_triggersEnabled", true),
      Reflected<&Trigger_C::_inWorldSpace>("_inWorldSpace", true),
  };
  return members;
}

// The type first: member registrations record the name it is registered under.
const std::int32_t TRIGGER_TYPE_ID = RegisterComponentType<Trigger_C>("Trigger_C");
// The bool only exists so that the registration runs during static initialisation.
const bool TRIGGER_MEMBERS_REGISTERED = RegisterSavedMembers(TriggerMembers());

// Uses the 2D part of the matrix: columns 0 and 1 for rotation and scale, column 3 for
// translation; z is ignored. With only a translation of (10, 5), the corner (1, 2) maps to (11,
// 7).
L_Math::Vector2D Apply(const L_Math::Matrix4& m, float x, float y) {
  return {m(0, 0) * x + m(0, 1) * y + m(0, 3), m(1, 0) * x + m(1, 1) * y + m(1, 3)};
}

// The order of a and b does not matter, so a mirrored model still spans the box. Edges count as
// outside: 3 lies between 5 and 1, but 5 does not.
bool StrictlyBetween(float value, float a, float b) { return std::min(a, b) < value && value < std::max(a, b); }

// Precondition: entry.areaIndex indexes the component's current area list.
int LayerOf(const TriggerManager::Entry& entry) {
  return entry.component->_triggerAreas[static_cast<std::size_t>(entry.areaIndex)].layer;
}

}  // namespace

Trigger_C::Trigger_C(const Json::Value& json) { Load(json); }

void Trigger_C::Init(GameObject*) { TriggerManager::Get().Register(*this); }

void Trigger_C::Shutdown() { TriggerManager::Get().Unregister(*this); }

void Trigger_C::Load(const Json::Value& json) {
  description = json;
  ReadSavedMembers(TriggerMembers(), *this, json, false);
}

void Trigger_C::Override(const Json::Value& json) {
  overrides = json;
  ReadSavedMembers(TriggerMembers(), *this, json, true);
  Refresh();
}

void Trigger_C::Save(Json::Value& json) { WriteSavedMembers(TriggerMembers(), *this, json); }

void Trigger_C::OnMemberChanged(std::string) { Refresh(); }

void Trigger_C::Refresh() {
  TriggerManager& triggers = TriggerManager::Get();
  // Removing first means Register appends all areas afresh. Among areas of equal layer, this
  // component's areas therefore move behind the others.
  triggers.Unregister(*this);
  // Only a component on an object lives in its pool; one that is not would be listed by a
  // pointer that goes stale.
  if (owner != nullptr) triggers.Register(*this);
}

int Trigger_C::FirstActiveArea() const {
  for (std::size_t i = 0; i < _triggerAreas.size(); ++i) {
    if (_triggerAreas[i].active) return static_cast<int>(i);
  }
  return -1;
}

bool Trigger_C::Contains(L_Math::Vector2D point, int areaIndex) const {
  if (!_triggersEnabled || owner == nullptr) return false;
  if (areaIndex < 0 || areaIndex >= static_cast<int>(_triggerAreas.size())) return false;
  const Transform_C* transform = owner->GetComponent<Transform_C>();
  if (transform == nullptr) return false;
  const L_Math::Rect& area = _triggerAreas[static_cast<std::size_t>(areaIndex)].area;
  const L_Math::Matrix4 model = transform->GetMatrix();
  const L_Math::Vector2D a = Apply(model, area.left, area.bottom);
  const L_Math::Vector2D b = Apply(model, area.right, area.top);
  // The corners are in world units after the model matrix. When _inWorldSpace is false, the point
  // is moved to screen units through the camera instead.
  if (!_inWorldSpace) point = CameraManager::Get().WorldToScreen(point.x, point.y);
  return StrictlyBetween(point.x, a.x, b.x) && StrictlyBetween(point.y, a.y, b.y);
}

TriggerManager::TriggerManager(std::string typeName)
    : ComponentManager_Base<Trigger_C>(std::move(typeName), COMPONENT_POOL_CAPACITY) {}

TriggerManager& TriggerManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static TriggerManager& manager = *ComponentSystemManager::Instance().GetComponentManager<TriggerManager>();
  return manager;
}

void TriggerManager::Register(Trigger_C& component) {
  // listed marks the area indices that already have an entry, so a repeated Register adds no
  // duplicates.
  std::vector<bool> listed(component._triggerAreas.size(), false);
  for (const Entry& entry : entries) {
    if (entry.component != &component) continue;
    if (entry.areaIndex >= 0 && entry.areaIndex < static_cast<int>(listed.size())) {
      listed[static_cast<std::size_t>(entry.areaIndex)] = true;
    }
  }
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (!listed[i]) entries.push_back({&component, static_cast<int>(i)});
  }
  // Prunes the entries of every component, not only this one.
  std::erase_if(entries, [](const Entry& entry) {
    return !entry.component->inUse || entry.areaIndex < 0 ||
           entry.areaIndex >= static_cast<int>(entry.component->_triggerAreas.size());
  });
  // Stable: areas of equal layers keep the order in which they were entered, however long the list.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return LayerOf(a) < LayerOf(b); });
}

void TriggerManager::Unregister(const Trigger_C& component) {
  std::erase_if(entries, [&](const Entry& entry) { return entry.component == &component; });
}

Trigger_C* TriggerManager::FindAt(L_Math::Vector2D point, int& areaIndex) const {
  return FindAtExcept(point, areaIndex, nullptr);
}

Trigger_C* TriggerManager::FindAtExcept(L_Math::Vector2D point, int& areaIndex, const Trigger_C* passedOver) const {
  const Entry* found = nullptr;
  for (const Entry& entry : entries) {
    const Trigger_C& component = *entry.component;
    if (&component == passedOver || !component.inUse || !component._triggersEnabled) continue;
    if (entry.areaIndex >= static_cast<int>(component._triggerAreas.size())) continue;
    // Sorted by layer: past the layer of the first hit, nothing can win.
    if (found != nullptr && LayerOf(entry) != LayerOf(*found)) break;
    if (!component._triggerAreas[static_cast<std::size_t>(entry.areaIndex)].active) continue;
    if (!component.Contains(point, entry.areaIndex)) continue;
    // Where areas of one layer overlap, the object the player sees on top takes the point.
    if (found == nullptr || (component.owner != found->component->owner &&
                             RendererManager::Get().DrawnOver(*component.owner, *found->component->owner))) {
      found = &entry;
    }
  }
  if (found == nullptr) return nullptr;
  // areaIndex is written only on success.
  areaIndex = found->areaIndex;
  return found->component;
}

}  // namespace ComponentManagers
