#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "components/component_manager_base.h"
#include "components/limits.h"
#include "platform/sound_library.h"
#include "presentation/audio.h"
#include "presentation/audio_records.h"
#include "presentation/effect_sounds.h"

namespace ComponentManagers {

// Process exit statuses when sound cannot work at all.
inline constexpr int EXIT_SOUND_TOO_OLD = -1;
inline constexpr int EXIT_SOUND_FAILED = -2;

// Plays what the audio components request: each frame it starts pending effects, starts, fades
// and pauses the music, and applies the effect and music volumes and mutes, which it keeps in the
// configuration table "Config". It also holds the game's preloaded music tracks, which the stages
// start and test by path.
//
// Music plays as whole decoded sounds on channels kept for music, not streamed from its file, so
// that several tracks can cross-fade. A track is decoded beside the frames, so that a long one holds
// no frame: it counts as playing from its start, and is heard, fading in, once decoded. It is
// decoded once while it is the current one: a stopped track keeps its sound for its next start
// until another track starts. The sound output opens when the first sound is started; without a
// device it is silent and the game runs the same.
class AudioManager : public EngineManagers::ComponentManager_Base<Audio_C> {
 public:
  explicit AudioManager(std::string typeName);
  ~AudioManager() override;

  // The registered manager.
  static AudioManager& Get();

  // Volumes and mutes from the configuration, then the preloaded tracks: a game state starts
  // with this pass, and its init callback, which enters the first stage (and asks for that
  // stage's track), runs before the init pass.
  void OnLoad() override;
  // Volumes and mutes from the configuration. (The tracks are preloaded by the load pass, which
  // every state start but a restart runs first; a restart keeps them.)
  void OnInit() override;
  // Starts pending effects, steps every track, then clears the volumes-changed flag.
  void OnUpdate() override;
  // Writes the volumes and mutes into the configuration; frees the effects no channel plays.
  void OnFree() override;
  void OnUnload() override {}

  void ToggleSfxMute();
  void ToggleBgmMute();
  // Adds a preloaded track for the path unless one exists.
  void AddMusic(const std::string& path);
  // Adds the game's four tracks from the folder "Music".
  void PreloadMusic();
  // The first preloaded track of the path is wanted, unpaused and fades in; nothing for a path
  // not preloaded or that could not be played.
  void PlayMusic(const std::string& path);
  // The first preloaded track of the path has started and not yet ended (a track fading out
  // still plays); false for a path not preloaded.
  bool IsMusicPlaying(const std::string& path) const;

  // The volumes the player chose, also while muted (the live volume of a muted kind is 0): what
  // the configuration keeps.
  float PlayerEffectVolume() const { return effectsMuted ? parkedEffectVolume : effectVolume; }
  float PlayerMusicVolume() const { return musicMuted ? parkedMusicVolume : musicVolume; }
  // Writes those volumes and the mutes into "Config". This manager alone holds them while they
  // change: whatever writes the attribute file stores them first, so that no save holds older ones.
  void StoreVolumesInConfig() const;

  // The sound library in use; it is opened when the first sound starts.
  Platform::SoundLibrary& Library() { return *library; }
  // Closes the library in use and plays through this one from now on (tests install their own).
  // Every started sound is forgotten.
  void UseLibrary(std::unique_ptr<Platform::SoundLibrary> replacement);
  // Takes over the tracks of a component that is being released, so that their fades finish and
  // their sounds are freed.
  void AdoptMusic(std::vector<MusicRecord>& tracks);
  // Decoded effects held now.
  int EffectSoundCount() const { return effects.Count(); }

  // Volume of sound effects, 0..1; 0 while effects are muted.
  float effectVolume = 1.0f;
  // Volume of music, 0..1; 0 while music is muted.
  float musicVolume = 1.0f;
  // The effect volume held while effects are muted.
  float parkedEffectVolume = 0.0f;
  // The music volume held while music is muted.
  float parkedMusicVolume = 0.0f;
  // Set by whoever changes a volume or a mute; cleared at the end of every per-frame pass.
  bool volumesChanged = false;
  bool effectsMuted = false;
  bool musicMuted = false;
  // The game's music tracks, open to game code (fade state and start, fade volume).
  std::vector<MusicRecord> preloadedMusic;

 private:
  // Opens the library on first use; ends the process when sound cannot work at all.
  Platform::SoundLibrary& OpenLibrary();
  void ReadConfiguredVolumes();
  void StartEffects(Audio_C& audio);
  // Starts, fades, pauses and checks one track.
  void StepMusic(MusicRecord& track, bool background);
  // Starts the track, with the sound it kept from its last start or a new one decoded beside the
  // frames; the start frees the sounds other stopped tracks kept.
  void StartMusic(MusicRecord& track);
  // A started track not yet heard: plays it once its sound is decoded, ends it on a fade-out.
  void AwaitMusic(MusicRecord& track);
  // Stops the track; it is no longer wanted.
  void EndMusic(MusicRecord& track);
  void ReleaseStoppedMusic();
  void StepFade(MusicRecord& track);
  // A sound that cannot be loaded or started is reported once and never tried again.
  void ReportUnplayable(const std::string& path, const std::string& reason);
  void ReleaseAll();

  std::unique_ptr<Platform::SoundLibrary> library;
  bool libraryOpen = false;
  EffectSounds effects;
  // Tracks of released components, kept until they have faded out.
  std::vector<MusicRecord> adoptedMusic;
  std::set<std::string> unplayable;
  // The sound of the track started last.
  Platform::SoundId currentMusic = Platform::NO_SOUND;
  // The destructor is emptying the pools: released components keep their tracks to themselves.
  bool closing = false;
};

}  // namespace ComponentManagers
