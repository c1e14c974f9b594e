#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// Channels the mixer plays on. The first MUSIC_CHANNELS of them are kept for music, so that a
// burst of effects never takes a track's channel and several tracks can cross-fade.
inline constexpr int SOUND_CHANNELS = 100;
inline constexpr int MUSIC_CHANNELS = 8;

// A decoded sound held by the library; NO_SOUND is none.
using SoundId = std::int32_t;
inline constexpr SoundId NO_SOUND = 0;

// One start of a sound on a channel. A channel is reused once its sound ends; the serial tells
// this start from a later one on the same channel.
struct ChannelId {
  std::int32_t index = -1;
  std::uint32_t serial = 0;

  bool IsNone() const { return index < 0; }
  bool operator==(const ChannelId&) const = default;
};

enum class OpenResult {
  Ready,
  // The library is older than the game needs.
  TooOld,
  // No output at all, not even a silent one.
  Failed,
};

// How a sound decoded beside the frames stands.
enum class Loading {
  Pending,
  Ready,
  // Refused; the sound is freed.
  Failed,
};

// What the game needs of a sound library: an output with a fixed set of channels, whole decoded
// sounds, and starts of them with volume, pause, loop and stop. Every call comes from the main
// thread. Calls on the none channel, on a channel whose start has ended or been replaced, or on
// NO_SOUND do nothing.
class SoundLibrary {
 public:
  SoundLibrary() = default;
  SoundLibrary(const SoundLibrary&) = delete;
  SoundLibrary& operator=(const SoundLibrary&) = delete;
  virtual ~SoundLibrary() = default;

  // Starts the output with SOUND_CHANNELS channels; the reason in error when it does not answer
  // Ready.
  virtual OpenResult Open(std::string& error) = 0;
  // Once per frame while open.
  virtual void Update() = 0;
  // Decodes the whole file; NO_SOUND, with the reason in error, when it is missing or is not a
  // sound the library can decode.
  virtual SoundId Load(const std::string& path, std::string& error) = 0;
  // As Load, decoding the file beside the frames (a long track takes seconds): the sound plays
  // once Progress tells it Ready. NO_SOUND, with why in error, when the output is not open.
  virtual SoundId LoadBeside(const std::string& path, std::string& error) = 0;
  // How a sound of LoadBeside stands; why in error when Failed. A sound of Load is Ready.
  virtual Loading Progress(SoundId sound, std::string& error) = 0;
  // Stops every channel that plays the sound, then frees it; a decoding beside the frames is
  // called off.
  virtual void Release(SoundId sound) = 0;
  // Starts the sound on a free channel (one kept for music when music is set) at the volume,
  // played `loops` more times after the first, -1 for ever. The none channel, with why in error,
  // when none is free or the output refuses the start.
  virtual ChannelId Play(SoundId sound, bool music, int loops, float volume, std::string& error) = 0;
  // True while this start plays, also while it is paused.
  virtual bool IsPlaying(ChannelId channel) = 0;
  // 0 is silent, 1 full; the value is kept as given and the output clamps it.
  virtual void SetVolume(ChannelId channel, float volume) = 0;
  // The volume last given to this start; 0 when it is not playing.
  virtual float GetVolume(ChannelId channel) = 0;
  virtual void SetPaused(ChannelId channel, bool paused) = 0;
  virtual void Stop(ChannelId channel) = 0;
  // Frees every sound and closes the output; nothing when it is not open.
  virtual void Close() = 0;
};

}  // namespace Platform
