#pragma once

#include <cstdint>

#include "components/object_handle.h"
#include "core/enum_registry.h"

namespace ComponentManagers {

// One object acting on another: a character's use or skill, a generator's power, an element that
// spreads. A plain value; the "Interaction" object event carries the address of a copy, valid only
// while the event is delivered.
struct InteractionMessage {
  InteractionMessage() = default;
  InteractionMessage(EngineManagers::ObjectHandle sourceObject, EngineManagers::ObjectHandle targetObject,
                     EnumValue interactionType, std::int32_t carried)
      : source(sourceObject), target(targetObject), type(interactionType), value(carried) {}

  // The object that acts.
  EngineManagers::ObjectHandle source;
  // The object acted on.
  EngineManagers::ObjectHandle target;
  // An INTERACTION_TYPE value.
  EnumValue type;
  // Set by the sender and carried unchanged; no receiver reads it.
  std::int32_t value = 0;
};

}  // namespace ComponentManagers
