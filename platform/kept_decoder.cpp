#include "platform/kept_decoder.h"

#include <unistd.h>

namespace Platform {

KeptDecoder::KeptDecoder(const char* serviceName, const DecoderLimits& processLimits)
    : service(serviceName), limits(processLimits) {}

DecoderProcess& KeptDecoder::Serving() {
  if (process && owner != getpid()) process->Abandon();
  if (!process || !process->Serving()) {
    process.emplace(service, limits);
    owner = getpid();
  }
  return *process;
}

void KeptDecoder::Start() {
  const std::lock_guard lock(mutex);
  Serving();
}

bool KeptDecoder::Serve(const std::string& request, const std::function<bool(DecoderProcess&, std::string&)>& receive,
                        std::string& error, const CallOff* off) {
  const std::lock_guard lock(mutex);
  for (bool retried = false;; retried = true) {
    if (off != nullptr && off->Called()) {
      error = CALLED_OFF;
      return false;
    }
    DecoderProcess& serving = Serving();
    const bool fresh = serving.Requests() == 0;
    const bool answered = serving.Ask(request, error, off) && receive(serving, error);
    // A refusal of the process's own leaves it serving.
    serving.Answered();
    if (answered || serving.Running()) return answered;
    if (serving.Standing() == DecoderProcess::State::CalledOff) return false;
    // A request that passed a limit used more than all of it.
    if (fresh || retried || serving.UsedMostOfALimit()) return false;
  }
}

}  // namespace Platform
