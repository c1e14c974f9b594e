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
  // process or `receive` refuses it. A process that ended on a request after serving others may
  // have ended on what they left behind: the request is tried once more in a fresh one, unless the
  // process passed a limit or used most of one, so that no request costs more than its limits once.
  // Once `off` is called (from another thread), the request is refused at once (CALLED_OFF) and
  // its process stopped.
  bool Serve(const std::string& request, const std::function<bool(DecoderProcess&, std::string&)>& receive,
             std::string& error, const CallOff* off = nullptr);

 private:
  // The process, started when there is none or it no longer serves.
  DecoderProcess& Serving();

  const char* const service;
  const DecoderLimits limits;
  std::mutex mutex;
  std::optional<DecoderProcess> process;
  pid_t owner = 0;
};

}  // namespace Platform
