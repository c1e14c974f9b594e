#pragma once

#include <atomic>

namespace Platform {

// Lets one thread call off what another waits for: a decoder's answer (decoder_process.h). Once
// called off it stays so, and its signal stays readable, so that a wait in poll ends at once.
class CallOff {
 public:
  CallOff();
  ~CallOff();
  CallOff(const CallOff&) = delete;
  CallOff& operator=(const CallOff&) = delete;

  // From any thread.
  void Now();
  bool Called() const { return called.load(); }
  // Readable once called off.
  int Signal() const { return signal; }

 private:
  std::atomic<bool> called{false};
  int signal = -1;
};

}  // namespace Platform
