#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/call_off.h"
#include "platform/sound_decoder.h"

namespace Platform {

// Sounds decoded beside the frames: one at a time, in a thread of their own, so that a long track's
// decoding holds no frame; an effect asked meanwhile is decoded by another process (DecodeSound).
// Each is decoded whole, within the limits and bounds of DecodeSound.
class BackgroundDecodings {
 public:
  BackgroundDecodings() = default;
  // Calls off every decoding and waits for the thread, which then ends at once.
  ~BackgroundDecodings();
  BackgroundDecodings(const BackgroundDecodings&) = delete;
  BackgroundDecodings& operator=(const BackgroundDecodings&) = delete;

  // Starts decoding the file for an output of `rate` Hz in `channels` channels, after those
  // started before it; `key`, not in use, names it until it is taken or dropped.
  void Start(std::int32_t key, const std::string& path, std::int64_t rate, std::int64_t channels);

  enum class Progress { Decoding, Decoded, Refused };
  // Decoded: the samples are moved to `sound`; Refused (also for a key not started): why, in
  // `error`. Either way the key is forgotten.
  Progress Take(std::int32_t key, OutputSound& sound, std::string& error);
  // The decoding is no longer wanted: called off when under way, never started when waiting.
  void Drop(std::int32_t key);

 private:
  struct Decoding {
    std::string path;
    std::int64_t rate = 0;
    std::int64_t channels = 0;
    CallOff off;
    // Set by the thread, under the mutex.
    bool done = false;
    bool decoded = false;
    OutputSound sound;
    std::string error;
  };

  void Work();

  std::mutex mutex;
  std::condition_variable wake;
  // Waiting to be decoded, in order.
  std::deque<std::shared_ptr<Decoding>> waiting;
  // Started and neither taken nor dropped.
  std::unordered_map<std::int32_t, std::shared_ptr<Decoding>> started;
  bool stopping = false;
  std::thread worker;
  pid_t owner = 0;
};

}  // namespace Platform
