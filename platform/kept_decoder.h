#pragma once

#include <sys/types.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/decoder_process.h"

namespace Platform {

// The decoder process of a service, kept while it serves: started at the first request (or ahead
// of it), and started afresh after it has ended, failed or been retired. A copy of this program
// made by fork starts its own.
class KeptDecoder {
 public:
  KeptDecoder(const char* service, const DecoderLimits& limits);

  // Starts the process ahead of the first request, so that its start goes on beside other work.
  void Start();
  // Sends `request` and reads its answer with `receive`; false, with why in `error`, when the
  // process or `receive` refuses it. The request is tried once more in a fresh process when the one
  // it met ended before taking it, or ended on it by a fault of its own after serving others (what
  // they left behind may have ended it) having used less than half of each limit: so that no
  // request costs more than its limits once, and one refused for its answer is not tried again.
  // Once `off` is called (from another thread), the request is refused at once (CALLED_OFF) and
  // its process stopped.
  bool Serve(const std::string& request, const std::function<bool(DecoderProcess&, std::string&)>& receive,
             std::string& error, const CallOff* off = nullptr);
  // As Serve, unless it serves another request now: then nothing, at once.
  std::optional<bool> ServeIfFree(const std::string& request,
                                  const std::function<bool(DecoderProcess&, std::string&)>& receive,
                                  std::string& error, const CallOff* off = nullptr);

 private:
  // Serve's work, the mutex held.
  bool ServeHeld(const std::string& request, const std::function<bool(DecoderProcess&, std::string&)>& receive,
                 std::string& error, const CallOff* off);
  // The process, started when there is none or it no longer serves.
  DecoderProcess& Serving();

  const char* const service;
  const DecoderLimits limits;
  std::mutex mutex;
  std::optional<DecoderProcess> process;
  pid_t owner = 0;
};

}  // namespace Platform
