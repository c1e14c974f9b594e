/*
 * One process-wide queue: Peek drains every pending SDL event through the translator, which
 * updates the shared KeyTracker, then hands out the oldest message.
 */
#include "platform/message_queue.h"

#include <SDL.h>

MessageQueue& MessageQueue::Instance() {
  static MessageQueue queue;
  return queue;
}

bool MessageQueue::Peek(Message& message) {
  // Before SDL's event subsystem is up, only messages already queued are served.
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      Message translated;
      if (_translator.Translate(event, translated)) Append(translated);
    }
  }
  if (_messages.empty()) return false;
  message = _messages.front();
  _messages.pop_front();
  return true;
}

void MessageQueue::Clear() {
  _messages.clear();
  _keys.Clear();
}

void MessageQueue::Append(const Message& message) {
  // Consecutive mouse moves merge into the newest one, as only the latest position matters.
  if (message.message == WM_MOUSEMOVE && !_messages.empty() && _messages.back().message == WM_MOUSEMOVE) {
    _messages.back() = message;
    return;
  }
  _messages.push_back(message);
}
