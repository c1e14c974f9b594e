/*
 * Keeps an object's sound requests as records keyed by file path; the audio manager reads and acts
 * on these flags in its update pass. Every record whose path matches a request is updated, and a
 * new record is added only when none matches. Only StopAll touches the sound library directly;
 * fades, pauses and effect starts happen later in the manager. On shutdown, the component's music
 * is handed to its manager so that fades still finish.
 */
#include "presentation/audio.h"

#include "components/component_system_manager.h"
#include "presentation/audio_manager.h"

namespace ComponentManagers {

namespace {

// Registers the type under the name "Audio_C" during static initialisation.
const std::int32_t AUDIO_TYPE_ID = EngineManagers::RegisterComponentType<Audio_C>("Audio_C");

}  // namespace

// Drops any sound and channel handles copied from another component, so two components never drive
// the same channel.
void Audio_C::OnCreate() {
  for (SoundRecord& record : sounds) {
    record.sound = Platform::NO_SOUND;
    record.channel = {};
  }
  for (MusicRecord& record : music) {
    record.sound = Platform::NO_SOUND;
    record.channel = {};
    record.playing = false;
  }
}

void Audio_C::Shutdown() {
  // FadeOutAll runs first so that the adopted tracks fade out instead of stopping abruptly.
  FadeOutAll();
  // Left alone, the tracks of a released component would never be visited again and a looping
  // one would play on for the rest of the run.
  if (manager != nullptr && !music.empty()) static_cast<AudioManager*>(manager)->AdoptMusic(music);
  music.clear();
  sounds.clear();
}

void Audio_C::Play(const std::string& path, bool isMusic) {
  if (isMusic) {
    RequestMusic(path, nullptr);
  } else {
    RequestSound(path);
  }
}

// The effect's volume is multiplied by the manager's effect volume at start: 0.5 here with an
// effect volume of 0.8 plays at 0.4.
void Audio_C::PlayAtVolume(const std::string& path, float volume, bool isMusic) {
  if (isMusic) {
    RequestMusic(path, &volume);
    return;
  }
  bool found = false;
  for (SoundRecord& record : sounds) {
    if (record.path != path) continue;
    record.play = true;
    record.volume = volume;
    found = true;
  }
  // A new effect is pending, with no sound and no channel yet.
  if (!found) sounds.push_back(SoundRecord{true, path, volume, Platform::NO_SOUND, {}});
}

void Audio_C::RequestSound(const std::string& path) {
  bool found = false;
  for (SoundRecord& record : sounds) {
    if (record.path != path) continue;
    record.play = true;
    found = true;
  }
  if (!found) sounds.push_back(SoundRecord{true, path, 1.0f, Platform::NO_SOUND, {}});
}

// A request also unpauses the track; the fade volume changes only when a volume is given.
void Audio_C::RequestMusic(const std::string& path, const float* fadeVolume) {
  bool found = false;
  for (MusicRecord& record : music) {
    if (record.path != path) continue;
    record.wanted = true;
    record.paused = false;
    if (fadeVolume != nullptr) record.fadeVolume = *fadeVolume;
    found = true;
  }
  if (found) return;
  MusicRecord record;
  record.path = path;
  if (fadeVolume != nullptr) record.fadeVolume = *fadeVolume;
  music.push_back(std::move(record));
}

void Audio_C::StopAll() {
  // Only a component placed by its manager has channels to stop.
  Platform::SoundLibrary* library = manager != nullptr ? &static_cast<AudioManager*>(manager)->Library() : nullptr;
  for (MusicRecord& record : music) {
    record.wanted = false;
    if (library != nullptr) library->Stop(record.channel);
    record.playing = false;
  }
  for (SoundRecord& record : sounds) {
    if (library != nullptr) library->Stop(record.channel);
    record.play = false;
  }
}

// Only the flag changes; the manager applies the pause in its next pass.
void Audio_C::SetMusicPaused(const std::string& path, bool paused) {
  for (MusicRecord& record : music) {
    if (record.path == path) record.paused = paused;
  }
}

// Only tracks that are playing get stepped through the fade; the others just stop being wanted.
void Audio_C::FadeOutAll() {
  for (MusicRecord& record : music) {
    record.wanted = false;
    record.fadeState = FADE_OUT;
  }
}

}  // namespace ComponentManagers
