/*
 * Decodes queued sounds one at a time on a single worker thread, which the first Start creates.
 * Start puts each request both in `started`, where Take and Drop find it by key, and at the back
 * of `waiting`, which Work drains in order. The worker writes each result into the shared Decoding
 * under the mutex, and Take hands it over once `done` is set. Both containers hold the Decoding by
 * shared_ptr, so one taken or dropped while under way still lives until the worker is done with
 * it.
 */
#include "platform/background_decodings.h"

#include <unistd.h>

#include <utility>

namespace Platform {

// No thread exists until Start has run, so there is nothing to stop or join.
BackgroundDecodings::~BackgroundDecodings() {
  if (!worker.joinable()) return;
  // A copy of this program made by fork has no such thread to wait for.
  if (getpid() != owner) {
    worker.detach();
    return;
  }
  {
    const std::lock_guard lock(mutex);
    stopping = true;
    // Every Decoding still started is called off, so a DecodeSound under way is told to stop
    // rather than making join wait out a whole track; `stopping` makes the worker return at its
    // next check, leaving queued requests undecoded.
    for (const auto& [key, decoding] : started) decoding->off.Now();
  }
  wake.notify_one();
  worker.join();
}

void BackgroundDecodings::Start(std::int32_t key, const std::string& path, std::int64_t rate,
                                std::int64_t channels) {
  auto decoding = std::make_shared<Decoding>();
  decoding->path = path;
  decoding->rate = rate;
  decoding->channels = channels;
  {
    const std::lock_guard lock(mutex);
    // A key already in use is replaced here, while its earlier Decoding stays queued and is still
    // decoded, though no key reaches its result.
    started[key] = decoding;
    waiting.push_back(std::move(decoding));
    if (!worker.joinable()) {
      // The process that made the thread is recorded, so that the destructor can tell a forked
      // copy of it.
      owner = getpid();
      worker = std::thread(&BackgroundDecodings::Work, this);
    }
  }
  wake.notify_one();
}

BackgroundDecodings::Progress BackgroundDecodings::Take(std::int32_t key, OutputSound& sound, std::string& error) {
  const std::lock_guard lock(mutex);
  const auto it = started.find(key);
  if (it == started.end()) {
    error = "it is not being decoded";
    return Progress::Refused;
  }
  Decoding& decoding = *it->second;
  // The key stays while not done, so Take can be asked again, for instance once per frame.
  if (!decoding.done) return Progress::Decoding;
  const bool decoded = decoding.decoded;
  if (decoded) {
    sound = std::move(decoding.sound);
  } else {
    error = std::move(decoding.error);
  }
  started.erase(it);
  return decoded ? Progress::Decoded : Progress::Refused;
}

void BackgroundDecodings::Drop(std::int32_t key) {
  const std::lock_guard lock(mutex);
  const auto it = started.find(key);
  if (it == started.end()) return;
  // Now() both marks a queued Decoding, so Work skips it, and signals one under way; erasing the
  // key leaves the worker its own shared_ptr.
  it->second->off.Now();
  started.erase(it);
}

void BackgroundDecodings::Work() {
  for (;;) {
    std::shared_ptr<Decoding> decoding;
    {
      std::unique_lock lock(mutex);
      // The predicate covers spurious wake-ups; `stopping` wins over queued work.
      wake.wait(lock, [&] { return stopping || !waiting.empty(); });
      if (stopping) return;
      decoding = std::move(waiting.front());
      waiting.pop_front();
    }
    // One dropped while it waited is never sent.
    if (decoding->off.Called()) continue;
    OutputSound sound;
    std::string error;
    // The mutex is not held while decoding, so Start, Take and Drop go on meanwhile; `off` lets
    // Drop or the destructor cut it short.
    const bool decoded =
        DecodeSound(decoding->path, decoding->rate, decoding->channels, sound, error, &decoding->off);
    // Take reads `done` and moves `sound` under this same lock, so it never sees a result half
    // written.
    const std::lock_guard lock(mutex);
    decoding->done = true;
    decoding->decoded = decoded;
    decoding->sound = std::move(sound);
    decoding->error = std::move(error);
  }
}

}  // namespace Platform
