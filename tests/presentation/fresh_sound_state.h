#pragma once

#include "presentation/audio_manager.h"

namespace PresentationTest {

// The audio manager's mutes and parked volumes as a new process has them. The manager outlives a
// test: a mute one test leaves would meet the next test's configuration, which a game never sees.
inline void ForgetSoundState(ComponentManagers::AudioManager& audio) {
  audio.effectsMuted = false;
  audio.musicMuted = false;
  audio.parkedEffectVolume = 0.0f;
  audio.parkedMusicVolume = 0.0f;
}

}  // namespace PresentationTest
