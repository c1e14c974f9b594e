// Decodes the sound named on each line of its standard input for an output of 44.1 kHz stereo, as
// the game does, and prints one line for each: "plays N frames" or "refused: why". It ends at the
// end of its input. The tests run it with a faulty decoding library preloaded.

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/sound_decoder.h"

int main() {
  for (std::string path; std::getline(std::cin, path);) {
    Platform::OutputSound sound;
    std::string error;
    const bool played = Platform::DecodeSound(path, 44100, 2, sound, error);
    std::printf("%s\n", played ? ("plays " + std::to_string(sound.bytes / 4) + " frames").c_str()
                               : ("refused: " + error).c_str());
    std::fflush(stdout);
  }
  return 0;
}
