/*
 * Supplies IComponent's default no-op hooks, forwarding of events to the owning object, and the
 * two free thunks through which an object's signals call a component held as an untyped slot
 * pointer.
 */
#include "components/component.h"

#include "components/game_object.h"

namespace EngineManagers {

void IComponent::HandleEvent(std::string, std::intptr_t) {}
void IComponent::OnMemberChanged(std::string) {}
void IComponent::StoreOverride(const MemberDescriptor&) {}
void* IComponent::GetMemberAddress(const MemberDescriptor&) { return nullptr; }
void IComponent::SetMember(const MemberDescriptor&, const void*) {}

void IComponent::SendEvent(std::intptr_t value, const std::string& event) {
  if (owner == nullptr) return;
  // The type name prefixes the event: a component named Timer_C that sends Done emits
  // Timer_C:Done.
  owner->EmitEvent(name + ":" + event, value);
}

void ComponentEventThunk(void* component, const std::string& event, std::intptr_t value) {
  static_cast<IComponent*>(component)->HandleEvent(event, value);
}

void ComponentInitThunk(void* component, GameObject* object) {
  static_cast<IComponent*>(component)->Init(object);
}

}  // namespace EngineManagers
