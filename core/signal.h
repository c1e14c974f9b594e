#pragma once

#include <cstdint>
#include <list>

// A list of callbacks called in priority order: highest priority first, newest first among equals.
// Emission is re-entrant: callbacks may emit again, connect or disconnect. Slots are only erased
// when no emission of this signal is running, so the walk never touches a freed slot.
template <typename... Args>
class Signal {
 public:
  using Function = void (*)(void* object, Args...);
  using CombinerFunction = bool (*)(void* object);

  struct Slot {
    void* object = nullptr;
    // Null marks a disconnected slot, skipped by emission and erased by the next purge.
    Function function = nullptr;
    float priority = 0.0f;
  };

  struct Combiner {
    void* object = nullptr;
    CombinerFunction function = nullptr;
  };

  // Inserts in front of the first slot whose priority is <= the new one; returns how many slots
  // stand in front of the new one.
  int Connect(float priority, void* object, Function function) {
    int position = 0;
    auto it = _slots.begin();
    while (it != _slots.end() && it->priority > priority) {
      ++it;
      ++position;
    }
    _slots.insert(it, Slot{object, function, priority});
    return position;
  }

  // Blanks every slot with this object and function; they are erased at the next purge.
  void Disconnect(void* object, Function function) {
    for (Slot& slot : _slots) {
      if (slot.object == object && slot.function == function) slot = Slot{};
    }
  }

  void PurgeDisconnected() {
    if (_emitDepth > 0) return;
    _slots.remove_if([](const Slot& slot) { return slot.function == nullptr; });
  }

  // Drops every connection (the combiner stays). During an emission the slots are blanked instead.
  void DisconnectAll() {
    for (Slot& slot : _slots) slot = Slot{};
    PurgeDisconnected();
  }

  void Emit(Args... args) {
    PurgeDisconnected();
    ++_emitDepth;
    for (auto it = _slots.begin(); it != _slots.end(); ++it) {
      if (it->function == nullptr) continue;
      it->function(it->object, args...);
      if (combiner.function != nullptr && !combiner.function(combiner.object)) break;
    }
    --_emitDepth;
    PurgeDisconnected();
  }

  // Live and blanked slots not yet purged.
  std::uint32_t SlotCount() const { return static_cast<std::uint32_t>(_slots.size()); }
  const std::list<Slot>& Slots() const { return _slots; }

  // Written directly by the signal's owner; an unset function means no combiner.
  Combiner combiner;

 private:
  std::list<Slot> _slots;
  int _emitDepth = 0;
};
