#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sound_library.h"

namespace ComponentManagers {

// The decoded sound effects: one per file, shared by every record and every start of that file,
// and kept while any of its starts plays.
class EffectSounds {
 public:
  // The file's sound, decoded at its first use; NO_SOUND, with the reason in error, when the
  // library cannot load it.
  Platform::SoundId Get(Platform::SoundLibrary& library, const std::string& path, std::string& error);
  // Notes a start of the file's sound, which keeps the sound until the start ends.
  void AddStart(Platform::SoundLibrary& library, const std::string& path, Platform::ChannelId channel);
  // Frees every sound none of whose starts still plays.
  void ReleaseUnplayed(Platform::SoundLibrary& library);
  // Forgets every sound without freeing it (the library has freed them all).
  void Forget() { entries.clear(); }
  int Count() const { return static_cast<int>(entries.size()); }

 private:
  struct Entry {
    Platform::SoundId sound = Platform::NO_SOUND;
    std::vector<Platform::ChannelId> starts;
  };
  static void DropEndedStarts(Platform::SoundLibrary& library, Entry& entry);

  std::unordered_map<std::string, Entry> entries;
};

}  // namespace ComponentManagers
