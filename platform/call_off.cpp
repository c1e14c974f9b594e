/*
 * A cancel flag paired with an eventfd, so a waiter can test the flag or poll the descriptor; when
 * eventfd fails only the flag works.
 */
#include "platform/call_off.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace Platform {

CallOff::CallOff() : signal(eventfd(0, EFD_CLOEXEC)) {}

CallOff::~CallOff() {
  if (signal >= 0) close(signal);
}

void CallOff::Now() {
  called = true;
  const std::uint64_t one = 1;
  // Each write adds one to the eventfd counter, keeping it readable; a write interrupted by a
  // signal is retried.
  while (signal >= 0 && write(signal, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

}  // namespace Platform
