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
  return ServeHeld(request, receive, error, off);
}

std::optional<bool> KeptDecoder::ServeIfFree(const std::string& request,
                                             const std::function<bool(DecoderProcess&, std::string&)>& receive,
                                             std::string& error, const CallOff* off) {
  const std::unique_lock lock(mutex, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  return ServeHeld(request, receive, error, off);
}

bool KeptDecoder::ServeHeld(const std::string& request,
                            const std::function<bool(DecoderProcess&, std::string&)>& receive, std::string& error,
                            const CallOff* off) {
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
    // Tried once more only where the process's end may have been others' doing: it ended before it
    // took this request, or on it by a fault of its own after serving others, having used little
    // of each limit. Not when it passed a limit, was stopped for its answer or was called off.
    const DecoderProcess::State standing = serving.Standing();
    const bool earlier = standing == DecoderProcess::State::Retired ||
                         (standing == DecoderProcess::State::Failed && !fresh && !serving.UsedMostOfALimit());
    if (retried || !earlier) return false;
  }
}

}  // namespace Platform
