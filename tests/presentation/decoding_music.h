#pragma once

// Tracks are decoded beside the frames: a test that looks at a track's channel or its line steps
// frames until its decoding is done.

#include <chrono>
#include <thread>

#include "presentation/audio_manager.h"

namespace PresentationTest {

// A started preloaded track whose sound is still being decoded: it plays, unheard.
inline bool MusicStillDecoding(const ComponentManagers::AudioManager& audio) {
  for (const ComponentManagers::MusicRecord& track : audio.preloadedMusic) {
    if (track.playing && track.channel.IsNone()) return true;
  }
  return false;
}

// Runs `frame` until no preloaded track is still being decoded, a moment apart; false when one
// still is after two minutes, long past any decoding's time.
template <typename Frame>
bool FramesWhileMusicDecodes(const ComponentManagers::AudioManager& audio, Frame frame) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (MusicStillDecoding(audio)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    frame();
  }
  return true;
}

}  // namespace PresentationTest
