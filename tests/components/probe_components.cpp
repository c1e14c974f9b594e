#include "probe_components.h"

#include "components/component_system_manager.h"

namespace components_test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

bool& DestroyInEveryInit() {
  static bool destroy = false;
  return destroy;
}

void Probe::Init(GameObject* object) {
  Journal().push_back(name + " Init");
  if (destroyInInit || DestroyInEveryInit()) {
    DestroyObject(*object);
    sawSiblingAfterDestroy = object->components.size() > 1 && object->inUse;
  }
}

void Probe::HandleEvent(std::string event, std::intptr_t eventValue) {
  Journal().push_back(name + " " + event);
  lastValue = eventValue;
  if (destroyOnEvent) {
    DestroyObject(*owner);
    // The object's components must still be there while this call runs.
    sawSiblingAfterDestroy = owner->HasComponent<Alpha_C>() && owner->GetComponent<Alpha_C>()->inUse;
  }
  ++eventsSeen;
}

// Registered out of name order on purpose: the passes must still run by name.
const std::int32_t GAMMA_TYPE_ID = RegisterComponentType<Gamma_C>("Gamma_C");
const std::int32_t ALPHA_TYPE_ID = RegisterComponentType<Alpha_C>("Alpha_C");
const std::int32_t BETA_TYPE_ID = RegisterComponentType<Beta_C>("Beta_C");

}  // namespace components_test
