#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/background_decodings.h"
#include "platform/sound_library.h"

struct Mix_Chunk;

namespace Platform {

// The oldest SDL2_mixer the game plays through.
inline constexpr int MIXER_MIN_MAJOR = 2;
inline constexpr int MIXER_MIN_MINOR = 6;
inline constexpr int MIXER_MIN_PATCH = 0;

// The sound library on SDL2_mixer. Sounds are decoded whole (by platform/sound_decoder.h, within
// the bounds of a game sound) into mixer chunks, music included, and each start takes a channel
// of its own. Sounds loaded beside the frames are decoded by BackgroundDecodings. Without a usable audio device it plays into SDL's silent dummy output, so the game
// runs the same.
class MixerSoundLibrary final : public SoundLibrary {
 public:
  MixerSoundLibrary() = default;
  ~MixerSoundLibrary() override { Close(); }

  // The device's own speaker layout first, plain stereo once more when that fails, the dummy
  // output when there is no device or neither open works.
  OpenResult Open(std::string& error) override;
  void Update() override {}
  SoundId Load(const std::string& path, std::string& error) override;
  SoundId LoadBeside(const std::string& path, std::string& error) override;
  Loading Progress(SoundId sound, std::string& error) override;
  void Release(SoundId sound) override;
  ChannelId Play(SoundId sound, bool music, int loops, float volume, std::string& error) override;
  bool IsPlaying(ChannelId channel) override;
  void SetVolume(ChannelId channel, float volume) override;
  float GetVolume(ChannelId channel) override;
  void SetPaused(ChannelId channel, bool paused) override;
  void Stop(ChannelId channel) override;
  void Close() override;

  bool IsOpen() const { return open; }
  // True when the output is SDL's silent dummy driver.
  bool IsSilentOutput() const;

 private:
  // The latest start on one channel.
  struct ChannelState {
    std::uint32_t serial = 0;
    // As given; the mixer gets it scaled to 0..128.
    float volume = 0.0f;
  };

  // This start still owns its channel and the channel plays.
  bool Owns(ChannelId channel) const;
  // Opens the device the audio subsystem chose; false with the mixer's reason.
  bool OpenDevice(std::string& error);
  bool StartSilentOutput(std::string& error);
  // The output's rate and channels, for which sounds are decoded; false, with why, when the output
  // is closed or does not take 16-bit samples.
  bool OutputFormat(int& rate, int& outputChannels, std::string& error) const;
  // Takes the decoded samples into a mixer chunk known as `id`; false, with why, when the mixer
  // refuses them.
  bool Hold(SoundId id, OutputSound& decoded, std::string& error);

  bool open = false;
  // The dummy driver was forced; the hint is reset at Close.
  bool forcedSilent = false;
  std::array<ChannelState, SOUND_CHANNELS> channels{};
  std::unordered_map<SoundId, Mix_Chunk*> sounds;
  // Sounds decoding beside the frames, and what decodes them (made at the first).
  std::unordered_set<SoundId> decoding;
  std::unique_ptr<BackgroundDecodings> beside;
  SoundId nextSound = NO_SOUND + 1;
};

}  // namespace Platform
