#pragma once

#include <cstdint>
#include <string>

#include "platform/sound_library.h"

namespace ComponentManagers {

// Fade states of a music track.
inline constexpr std::int32_t FADE_NONE = 0;
inline constexpr std::int32_t FADE_IN = 1;
inline constexpr std::int32_t FADE_OUT = 2;

// Seconds a music fade lasts unless the track says otherwise.
inline constexpr double DEFAULT_FADE_DURATION = 2.0;
// A fade start below this has not been taken yet: the fade begins at the next audio update.
inline constexpr double FADE_NOT_STARTED = 1e-7;

// One sound effect of an audio component.
struct SoundRecord {
  // A start is requested and not yet made.
  bool play = true;
  // Full path of the sound file.
  std::string path;
  // The effect's own volume, 0..1, multiplied by the effect volume when it starts.
  float volume = 1.0f;
  // The decoded sound of the last start; shared by every record of the same file.
  Platform::SoundId sound = Platform::NO_SOUND;
  Platform::ChannelId channel;
};

// One music track, of a component or preloaded in the audio manager. It plays looping on a
// channel kept for music, its channel volume being the music volume times its fade volume.
struct MusicRecord {
  // Started: a decoded sound and a channel exist.
  bool playing = false;
  // It shall play.
  bool wanted = true;
  // Its channel is held paused.
  bool paused = false;
  // Current fade level, 0..1.
  float fadeVolume = 1.0f;
  // FADE_NONE, FADE_IN or FADE_OUT.
  std::int32_t fadeState = FADE_NONE;
  // Seconds.
  double fadeDuration = DEFAULT_FADE_DURATION;
  // Seconds since the time manager started; below FADE_NOT_STARTED the fade begins at the next
  // audio update. Game code sets -1 with a new fade state to start a fresh fade.
  double fadeStart = -1.0;
  // When the fade was last stepped, in the same seconds: each step adds the part of the fade
  // that passed since.
  double fadeStepped = -1.0;
  // Full path of the music file.
  std::string path;
  Platform::SoundId sound = Platform::NO_SOUND;
  Platform::ChannelId channel;
};

}  // namespace ComponentManagers
