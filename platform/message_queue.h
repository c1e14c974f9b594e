#pragma once

#include "platform/event_translator.h"
#include "platform/key_tracker.h"
#include "platform/messages.h"

#include <cstdint>
#include <deque>

// The process-wide message queue: SDL events of every SDL window, translated into messages and
// taken one at a time.
class MessageQueue {
 public:
  static MessageQueue& Instance();

  // Takes the oldest waiting message without blocking; false when none waits. Reads every
  // pending SDL event first, so the key state below is current.
  bool Peek(Message& message);

  // Polled key state: 0x8000 set while the key is down, bit 0 set when it went down since the
  // previous poll of that key.
  std::int16_t AsyncKeyState(int virtualKey) { return _keys.Poll(virtualKey); }
  // The live key state behind AsyncKeyState; tests press and release keys here directly.
  KeyTracker& Keys() { return _keys; }

  // Drops waiting messages and forgets every key state.
  void Clear();

 private:
  MessageQueue() = default;
  void Append(const Message& message);

  KeyTracker _keys;
  EventTranslator _translator{_keys};
  std::deque<Message> _messages;
};
