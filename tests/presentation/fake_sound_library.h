#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/sound_library.h"

namespace PresentationTest {

// A sound library that plays nothing and records every call. Files are not read: a path plays
// unless the test marks it unloadable or unstartable. A sound loaded beside the frames is ready at
// once unless the test marks its path slow: then it stays pending until the mark is taken off. Channels are handed out as the real library does (the
// first free one of the music or the effect range), so reuse and serials behave alike.
class FakeSoundLibrary final : public Platform::SoundLibrary {
 public:
  struct Start {
    Platform::SoundId sound = Platform::NO_SOUND;
    std::string path;
    bool music = false;
    int loops = 0;
    float volume = 0.0f;
    Platform::ChannelId channel;
  };

  Platform::OpenResult Open(std::string& error) override;
  void Update() override { ++updates; }
  Platform::SoundId Load(const std::string& path, std::string& error) override;
  Platform::SoundId LoadBeside(const std::string& path, std::string& error) override;
  Platform::Loading Progress(Platform::SoundId sound, std::string& error) override;
  void Release(Platform::SoundId sound) override;
  Platform::ChannelId Play(Platform::SoundId sound, bool music, int loops, float volume, std::string& error) override;
  bool IsPlaying(Platform::ChannelId channel) override { return Owns(channel); }
  void SetVolume(Platform::ChannelId channel, float volume) override;
  float GetVolume(Platform::ChannelId channel) override;
  void SetPaused(Platform::ChannelId channel, bool paused) override;
  void Stop(Platform::ChannelId channel) override;
  void Close() override;

  // The start ends by itself, as a sound that has played to its end.
  void Finish(Platform::ChannelId channel);
  bool IsPaused(Platform::ChannelId channel) const;
  // Sounds loaded and not yet released.
  int HeldSounds() const { return static_cast<int>(held.size()); }
  // Starts of the path so far.
  int StartsOf(const std::string& path) const;
  int LoadsOf(const std::string& path) const;

  Platform::OpenResult openResult = Platform::OpenResult::Ready;
  std::string openError = "no output";
  std::set<std::string> unloadable;
  // Paths whose sounds load and whose starts the output refuses.
  std::set<std::string> unstartable;
  // Paths whose decoding beside the frames has not finished.
  std::set<std::string> slow;

  int opens = 0;
  int closes = 0;
  int updates = 0;
  std::vector<std::string> loads;
  std::vector<Start> starts;
  std::vector<Platform::SoundId> releases;
  // Decodings beside the frames released before they finished.
  std::vector<std::string> calledOff;

 private:
  struct Channel {
    std::uint32_t serial = 0;
    bool playing = false;
    bool paused = false;
    float volume = 0.0f;
    Platform::SoundId sound = Platform::NO_SOUND;
  };
  bool Owns(Platform::ChannelId channel) const;

  bool open = false;
  std::array<Channel, Platform::SOUND_CHANNELS> channels{};
  std::map<Platform::SoundId, std::string> held;
  std::map<Platform::SoundId, std::string> decoding;
  Platform::SoundId nextSound = Platform::NO_SOUND + 1;
};

}  // namespace PresentationTest
