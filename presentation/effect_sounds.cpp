/*
 * Keeps one decoded sound per effect file: Get decodes a file on first use and caches only a
 * successful load, so a failed file is tried again on its next Get. AddStart notes the channels
 * playing each sound, and ReleaseUnplayed frees a sound once none of them plays.
 */
#include "presentation/effect_sounds.h"

#include <algorithm>

namespace ComponentManagers {

Platform::SoundId EffectSounds::Get(Platform::SoundLibrary& library, const std::string& path, std::string& error) {
  auto it = entries.find(path);
  if (it != entries.end()) return it->second.sound;
  const Platform::SoundId sound = library.Load(path, error);
  if (sound != Platform::NO_SOUND) entries[path].sound = sound;
  return sound;
}

void EffectSounds::AddStart(Platform::SoundLibrary& library, const std::string& path, Platform::ChannelId channel) {
  auto it = entries.find(path);
  // A start is noted only for a file Get has already loaded, and only on a real channel.
  if (it == entries.end() || channel.IsNone()) return;
  // An effect started every frame would otherwise grow the list without end.
  DropEndedStarts(library, it->second);
  it->second.starts.push_back(channel);
}

void EffectSounds::ReleaseUnplayed(Platform::SoundLibrary& library) {
  for (auto it = entries.begin(); it != entries.end();) {
    DropEndedStarts(library, it->second);
    // Also frees a sound that was loaded but never started.
    if (it->second.starts.empty()) {
      library.Release(it->second.sound);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

void EffectSounds::DropEndedStarts(Platform::SoundLibrary& library, Entry& entry) {
  std::erase_if(entry.starts, [&](Platform::ChannelId channel) { return !library.IsPlaying(channel); });
}

}  // namespace ComponentManagers
