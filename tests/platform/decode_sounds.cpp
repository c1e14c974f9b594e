// Decodes the sound named on each line of its standard input for an output of 44.1 kHz stereo, as
// the game does, and prints one line for each: "plays N frames" or "refused: why". A line
// "beside PATH" decodes that sound beside, as the game decodes its music beside the frames: it
// prints "decoding beside" at once and "beside: " and the sound's line once decoded. It ends at the
// end of its input, once those are decoded. The tests run it with a faulty decoding library
// preloaded.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/background_decodings.h"
#include "platform/sound_decoder.h"

namespace {

constexpr std::int64_t RATE = 44100;
constexpr std::int64_t CHANNELS = 2;

std::mutex printing;

void PrintLine(const std::string& line) {
  const std::lock_guard lock(printing);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string Line(bool played, const Platform::OutputSound& sound, const std::string& error) {
  return played ? "plays " + std::to_string(sound.bytes / 4) + " frames" : "refused: " + error;
}

}  // namespace

int main() {
  Platform::BackgroundDecodings beside;
  std::mutex mutex;
  std::deque<std::int32_t> decoding;
  std::atomic<bool> read{false};
  // Prints each decoding beside once it is done, as the game looks at its music's at each frame.
  std::thread printer([&] {
    for (;;) {
      {
        const std::lock_guard lock(mutex);
        if (read && decoding.empty()) return;
        if (!decoding.empty()) {
          Platform::OutputSound sound;
          std::string error;
          const auto progress = beside.Take(decoding.front(), sound, error);
          if (progress != Platform::BackgroundDecodings::Progress::Decoding) {
            PrintLine("beside: " + Line(progress == Platform::BackgroundDecodings::Progress::Decoded, sound, error));
            decoding.pop_front();
          }
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::int32_t key = 0;
  const std::string besideLine = "beside ";
  for (std::string path; std::getline(std::cin, path);) {
    if (path.starts_with(besideLine)) {
      const std::lock_guard lock(mutex);
      beside.Start(++key, path.substr(besideLine.size()), RATE, CHANNELS);
      decoding.push_back(key);
      PrintLine("decoding beside");
    } else {
      Platform::OutputSound sound;
      std::string error;
      const bool played = Platform::DecodeSound(path, RATE, CHANNELS, sound, error);
      PrintLine(Line(played, sound, error));
    }
  }
  read = true;
  printer.join();
  return 0;
}
