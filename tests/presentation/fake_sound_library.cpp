/*
 * Gives the fake its behaviour. Load puts a sound straight into held, while LoadBeside parks it in
 * decoding until Progress moves it to held, keeps it Pending while its path is slow, or drops it
 * as Failed when the path is unloadable. Play takes the first idle channel of the music range [0,
 * MUSIC_CHANNELS) or the effect range [MUSIC_CHANNELS, SOUND_CHANNELS) and bumps that channel's
 * serial. Owns accepts an id only while its channel plays under the same serial, so calls with a
 * stale id do nothing.
 */
#include "tests/presentation/fake_sound_library.h"

#include <algorithm>

namespace PresentationTest {

// Each attempt counts, failed ones too; a failure copies openError and leaves open unchanged.
Platform::OpenResult FakeSoundLibrary::Open(std::string& error) {
  ++opens;
  if (openResult != Platform::OpenResult::Ready) {
    error = openError;
    return openResult;
  }
  open = true;
  return Platform::OpenResult::Ready;
}

// Every call is recorded in loads, failures included. Ids come from nextSound, which starts after
// NO_SOUND and is never reused.
Platform::SoundId FakeSoundLibrary::Load(const std::string& path, std::string& error) {
  loads.push_back(path);
  if (!open || unloadable.contains(path)) {
    error = "not a sound";
    return Platform::NO_SOUND;
  }
  const Platform::SoundId sound = nextSound++;
  held[sound] = path;
  return sound;
}

// Unloadable paths are not checked here; their failure appears later, from Progress.
Platform::SoundId FakeSoundLibrary::LoadBeside(const std::string& path, std::string& error) {
  loads.push_back(path);
  if (!open) {
    error = "not open";
    return Platform::NO_SOUND;
  }
  const Platform::SoundId sound = nextSound++;
  decoding[sound] = path;
  return sound;
}

// held is checked first, so sounds from Load are Ready at once. An id that was never loaded, was
// released or already failed gives Failed.
Platform::Loading FakeSoundLibrary::Progress(Platform::SoundId sound, std::string& error) {
  if (held.contains(sound)) return Platform::Loading::Ready;
  const auto it = decoding.find(sound);
  if (it == decoding.end()) {
    error = "not loaded";
    return Platform::Loading::Failed;
  }
  // The path is copied because the erase below destroys the map entry that holds it.
  const std::string path = it->second;
  if (slow.contains(path)) return Platform::Loading::Pending;
  decoding.erase(it);
  if (unloadable.contains(path)) {
    error = "not a sound";
    return Platform::Loading::Failed;
  }
  held[sound] = path;
  return Platform::Loading::Ready;
}

// Releasing a sound still decoding records its path in calledOff, not in releases. Unknown or
// already released ids are ignored, and releasing a held sound stops every channel playing it.
void FakeSoundLibrary::Release(Platform::SoundId sound) {
  if (const auto it = decoding.find(sound); it != decoding.end()) {
    calledOff.push_back(it->second);
    decoding.erase(it);
    return;
  }
  if (held.erase(sound) == 0) return;
  releases.push_back(sound);
  for (Channel& channel : channels) {
    if (channel.sound == sound) channel.playing = false;
  }
}

Platform::ChannelId FakeSoundLibrary::Play(Platform::SoundId sound, bool music, int loops, float volume,
                                           std::string& error) {
  auto it = held.find(sound);
  if (!open || it == held.end()) {
    error = "not loaded";
    return {};
  }
  if (unstartable.contains(it->second)) {
    error = "the output refused it";
    return {};
  }
  // Example: for music the loop scans channels 0 to MUSIC_CHANNELS-1, and for effects
  // MUSIC_CHANNELS to SOUND_CHANNELS-1. When a channel is reused its serial goes from 1 to 2, so
  // an old id {i, 1} no longer passes Owns.
  const int first = music ? 0 : Platform::MUSIC_CHANNELS;
  const int end = music ? Platform::MUSIC_CHANNELS : Platform::SOUND_CHANNELS;
  for (int i = first; i < end; ++i) {
    Channel& channel = channels[static_cast<std::size_t>(i)];
    if (channel.playing) continue;
    channel = Channel{channel.serial + 1, true, false, volume, sound};
    const Platform::ChannelId id{i, channel.serial};
    starts.push_back(Start{sound, it->second, music, loops, volume, id});
    return id;
  }
  error = "every channel plays";
  return {};
}

// Fails when the library is closed, the index is out of range, the channel is idle or the serial
// differs.
bool FakeSoundLibrary::Owns(Platform::ChannelId channel) const {
  if (!open || channel.index < 0 || channel.index >= Platform::SOUND_CHANNELS) return false;
  const Channel& state = channels[static_cast<std::size_t>(channel.index)];
  return state.playing && state.serial == channel.serial;
}

void FakeSoundLibrary::SetVolume(Platform::ChannelId channel, float volume) {
  if (Owns(channel)) channels[static_cast<std::size_t>(channel.index)].volume = volume;
}

// Reads 0 for an id the fake does not own.
float FakeSoundLibrary::GetVolume(Platform::ChannelId channel) {
  return Owns(channel) ? channels[static_cast<std::size_t>(channel.index)].volume : 0.0f;
}

void FakeSoundLibrary::SetPaused(Platform::ChannelId channel, bool paused) {
  if (Owns(channel)) channels[static_cast<std::size_t>(channel.index)].paused = paused;
}

void FakeSoundLibrary::Stop(Platform::ChannelId channel) {
  if (Owns(channel)) channels[static_cast<std::size_t>(channel.index)].playing = false;
}

// Does nothing when already closed, so closes counts only real closes. It drops held and pending
// sounds without adding to releases or calledOff.
void FakeSoundLibrary::Close() {
  if (!open) return;
  ++closes;
  held.clear();
  decoding.clear();
  for (Channel& channel : channels) channel.playing = false;
  open = false;
}

// The fake cannot tell a natural end from a stop, so the channel just stops.
void FakeSoundLibrary::Finish(Platform::ChannelId channel) { Stop(channel); }

bool FakeSoundLibrary::IsPaused(Platform::ChannelId channel) const {
  return Owns(channel) && channels[static_cast<std::size_t>(channel.index)].paused;
}

// Counts every recorded start of the path, including those already stopped.
int FakeSoundLibrary::StartsOf(const std::string& path) const {
  return static_cast<int>(std::count_if(starts.begin(), starts.end(), [&](const Start& s) { return s.path == path; }));
}

// Counts both immediate and beside-the-frames loads of the path, failed ones included.
int FakeSoundLibrary::LoadsOf(const std::string& path) const {
  return static_cast<int>(std::count(loads.begin(), loads.end(), path));
}

}  // namespace PresentationTest
