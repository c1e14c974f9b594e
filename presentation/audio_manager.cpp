/*
 * Runs audio playback for every Audio_C, through a sound library that is opened on the first sound
 * that needs it. Each pass starts the pending effects of live components, then steps each music
 * track (components', preloaded and adopted) through load wait, start, fade, pause and volume.
 * Effective volumes are zero while muted, and the player's value waits in the parked volume until
 * unmuting swaps it back. A path that fails is added to unplayable, reported once, and not tried
 * again until UseLibrary. After a track stops, only the sound of the current music is kept;
 * starting a track releases the sounds of other stopped tracks.
 */
#include "presentation/audio_manager.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "components/component_system_manager.h"
#include "core/diagnostics.h"
#include "core/global_attrib_manager.h"
#include "core/number_setting.h"
#include "core/resource_manager.h"
#include "core/resource_tree.h"
#include "core/system_manager.h"
#include "core/time_manager.h"
#include "platform/mixer_sound_library.h"
#include "platform/window_focus.h"

namespace ComponentManagers {

namespace {

// A file name without extension and its extension, looked up in the folder "Music".
struct PreloadedTrack {
  const char* name;
  const char* extension;
};

// The game's music, found in the folder "Music", in the order the tracks are added.
constexpr PreloadedTrack PRELOADED_TRACKS[] = {
    {"MenuBGM", "wav"}, {"TutorialBGM", "wav"}, {"PrisonBGM", "mp3"}, {"MansionBGM", "wav"}};

[[noreturn]] void EndProcess(int status, const std::string& reason) {
  Diagnostics::Failure("Sound") << "Sound cannot start: " << reason;
  // Straight out: the managers' destructors would run while this one is still in a pass.
  std::_Exit(status);
}

}  // namespace

// The library is created here but only opened by OpenLibrary.
AudioManager::AudioManager(std::string typeName)
    : ComponentManager_Base(std::move(typeName), EngineManagers::COMPONENT_POOL_CAPACITY),
      library(std::make_unique<Platform::MixerSoundLibrary>()) {}

// With closing set, AdoptMusic ignores tracks handed over by components shut down during the Clear
// calls.
AudioManager::~AudioManager() {
  // The components are released while this manager still exists; their tracks go with the library.
  closing = true;
  wrappers.Clear();
  components.Clear();
  ReleaseAll();
}

// The reference is looked up on the first call and kept.
AudioManager& AudioManager::Get() {
  // Registered during static initialisation, so it exists whenever code runs.
  static AudioManager& manager = *EngineManagers::ComponentSystemManager::Instance().GetComponentManager<AudioManager>();
  return manager;
}

// Opens once; failure ends the process with a distinct exit code for each reason, so no sound is
// ever played on an unopened library.
Platform::SoundLibrary& AudioManager::OpenLibrary() {
  if (libraryOpen) return *library;
  std::string error;
  switch (library->Open(error)) {
    case Platform::OpenResult::Ready:
      libraryOpen = true;
      break;
    case Platform::OpenResult::TooOld:
      EndProcess(EXIT_SOUND_TOO_OLD, error);
    case Platform::OpenResult::Failed:
      EndProcess(EXIT_SOUND_FAILED, error);
  }
  return *library;
}

// Clearing unplayable lets paths that failed on the old library be tried again.
void AudioManager::UseLibrary(std::unique_ptr<Platform::SoundLibrary> replacement) {
  ReleaseAll();
  library = std::move(replacement);
  unplayable.clear();
}

// Every handle is reset, so no record refers to a freed sound; the wanted flags stay, so a wanted
// track starts again on the next pass because playing is now false.
void AudioManager::ReleaseAll() {
  // Closing frees every sound the library holds.
  if (libraryOpen) library->Close();
  libraryOpen = false;
  effects.Forget();
  adoptedMusic.clear();
  currentMusic = Platform::NO_SOUND;
  const auto forget = [](MusicRecord& track) {
    track.sound = Platform::NO_SOUND;
    track.channel = {};
    track.playing = false;
  };
  for (MusicRecord& track : preloadedMusic) forget(track);
  for (int i = 0; i < components.Used(); ++i) {
    Audio_C& audio = components.At(i);
    if (!audio.IsLive()) continue;
    for (MusicRecord& track : audio.music) forget(track);
    for (SoundRecord& record : audio.sounds) record.channel = {};
  }
}

// Tracks without a sound that are not playing are left behind; the moved-from records are cleared
// by the component's Shutdown.
void AudioManager::AdoptMusic(std::vector<MusicRecord>& tracks) {
  if (closing) return;
  for (MusicRecord& track : tracks) {
    if (track.playing || track.sound != Platform::NO_SOUND) adoptedMusic.push_back(std::move(track));
  }
}

// A missing setting gives 0.
void AudioManager::ReadConfiguredVolumes() {
  effectVolume = EngineManagers::ReadNumberSetting<float>("SFX_VOLUME", 0.0f);
  musicVolume = EngineManagers::ReadNumberSetting<float>("BGM_VOLUME", 0.0f);
}

void AudioManager::OnLoad() {
  ReadConfiguredVolumes();
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  const bool sfxMuted = attributes.GetAttribute<bool>("SFX_MUTED", "Config");
  // Only a change of mute state swaps: muting puts the configured volume, say 0.7, into parking
  // and makes the effective volume 0, and unmuting swaps 0.7 back.
  if (sfxMuted != effectsMuted) {
    effectsMuted = sfxMuted;
    std::swap(effectVolume, parkedEffectVolume);
    if (sfxMuted) effectVolume = 0.0f;
    volumesChanged = true;
  }
  const bool bgmMuted = attributes.GetAttribute<bool>("BGM_MUTED", "Config");
  if (bgmMuted != musicMuted) {
    musicMuted = bgmMuted;
    std::swap(musicVolume, parkedMusicVolume);
    if (bgmMuted) musicVolume = 0.0f;
    volumesChanged = true;
  }
  // Before the state's init callback: the stage it enters first asks for its track by path, and
  // a track not yet preloaded would never play.
  PreloadMusic();
}

// Mute states are taken outright here, and the configured volume is parked when muted.
void AudioManager::OnInit() {
  ReadConfiguredVolumes();
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  effectsMuted = attributes.GetAttribute<bool>("SFX_MUTED", "Config");
  musicMuted = attributes.GetAttribute<bool>("BGM_MUTED", "Config");
  if (effectsMuted) {
    parkedEffectVolume = effectVolume;
    effectVolume = 0.0f;
    volumesChanged = true;
  }
  if (musicMuted) {
    parkedMusicVolume = musicVolume;
    musicVolume = 0.0f;
    volumesChanged = true;
  }
}

void AudioManager::StoreVolumesInConfig() const {
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  // The player's volumes, not the muted 0: a mute must not become the saved volume.
  attributes.SetAttribute<float>("SFX_VOLUME", PlayerEffectVolume(), "Config");
  attributes.SetAttribute<float>("BGM_VOLUME", PlayerMusicVolume(), "Config");
  attributes.SetAttribute<bool>("SFX_MUTED", effectsMuted, "Config");
  attributes.SetAttribute<bool>("BGM_MUTED", musicMuted, "Config");
}

void AudioManager::OnFree() {
  // The next state's start reads them back.
  StoreVolumesInConfig();
  if (libraryOpen) effects.ReleaseUnplayed(*library);
}

// volumesChanged is cleared only after every track has been stepped, so each volume change reaches
// every track in exactly one pass.
void AudioManager::OnUpdate() {
  if (libraryOpen) library->Update();
  const bool background =
      !Platform::IsForegroundWindow(EngineManagers::SystemManager::Instance().window.Handle());
  for (int i = 0; i < components.Used(); ++i) {
    Audio_C& audio = components.At(i);
    if (!audio.IsLive()) continue;
    // Requests wait while effects are muted or the window is behind, then start together.
    if (!effectsMuted && !background) StartEffects(audio);
    for (MusicRecord& track : audio.music) StepMusic(track, background);
  }
  for (MusicRecord& track : preloadedMusic) StepMusic(track, background);
  for (MusicRecord& track : adoptedMusic) StepMusic(track, background);
  // Adopted tracks that have stopped give back their sound and are dropped.
  std::erase_if(adoptedMusic, [&](MusicRecord& track) {
    if (track.playing) return false;
    library->Release(track.sound);
    return true;
  });
  volumesChanged = false;
}

void AudioManager::StartEffects(Audio_C& audio) {
  for (SoundRecord& record : audio.sounds) {
    if (!record.play) continue;
    // Cleared before any failure, so a failing request is not retried on every frame.
    record.play = false;
    if (unplayable.contains(record.path)) continue;
    Platform::SoundLibrary& sound = OpenLibrary();
    std::string error;
    const Platform::SoundId loaded = effects.Get(sound, record.path, error);
    if (loaded == Platform::NO_SOUND) {
      ReportUnplayable(record.path, error);
      continue;
    }
    record.sound = loaded;
    record.channel = sound.Play(loaded, false, 0, effectVolume * record.volume, error);
    effects.AddStart(sound, record.path, record.channel);
  }
}

// A stopped track starts when it is wanted and its channel is silent; a playing track without a
// channel is still loading; a playing channel fades, or takes a new volume when volumes changed.
void AudioManager::StepMusic(MusicRecord& track, bool background) {
  Platform::SoundLibrary& sound = *library;
  const bool channelPlays = sound.IsPlaying(track.channel);
  if (!track.playing) {
    if (track.wanted && !channelPlays) StartMusic(track);
  } else if (track.channel.IsNone()) {
    AwaitMusic(track);
  } else if (!track.paused) {
    if (track.fadeState != FADE_NONE) {
      StepFade(track);
    } else if (volumesChanged) {
      sound.SetVolume(track.channel, musicVolume * track.fadeVolume);
    }
  }
  // Applied on every pass: any music pauses while the window is in the background.
  sound.SetPaused(track.channel, background || track.paused);
  const float volume = sound.GetVolume(track.channel);
  // A library volume above 1 resets the fade to full and the channel to the music volume.
  if (volume > 1.0f) {
    track.fadeVolume = 1.0f;
    sound.SetVolume(track.channel, musicVolume);
  } else if (volume < 0.0f) {
    track.fadeVolume = 0.0f;
    sound.SetVolume(track.channel, 0.0f);
  }
}

// A path that has failed before is never wanted again.
void AudioManager::StartMusic(MusicRecord& track) {
  if (unplayable.contains(track.path)) {
    track.wanted = false;
    return;
  }
  Platform::SoundLibrary& sound = OpenLibrary();
  // A stopped track keeps the sound of its last start, decoded or decoding, while no other track
  // has started.
  if (track.sound == Platform::NO_SOUND) {
    std::string error;
    track.sound = sound.LoadBeside(track.path, error);
    if (track.sound == Platform::NO_SOUND) {
      ReportUnplayable(track.path, error);
      track.wanted = false;
      return;
    }
  }
  track.channel = {};
  track.playing = true;
  track.fadeState = FADE_IN;
  currentMusic = track.sound;
  // Done after currentMusic is set, so the sound of this track survives.
  ReleaseStoppedMusic();
  AwaitMusic(track);
}

void AudioManager::AwaitMusic(MusicRecord& track) {
  Platform::SoundLibrary& sound = *library;
  std::string error;
  // Pending returns, and the next StepMusic calls again through the branch for a playing track
  // without a channel.
  switch (sound.Progress(track.sound, error)) {
    case Platform::Loading::Pending:
      // Nothing of it has been heard: a fade-out ends it at once.
      if (track.fadeState == FADE_OUT) EndMusic(track);
      return;
    case Platform::Loading::Failed:
      track.sound = Platform::NO_SOUND;
      ReportUnplayable(track.path, error);
      track.wanted = false;
      track.playing = false;
      return;
    case Platform::Loading::Ready:
      break;
  }
  const Platform::ChannelId channel = sound.Play(track.sound, true, -1, 0.0f, error);
  if (channel.IsNone()) {
    sound.Release(track.sound);
    track.sound = Platform::NO_SOUND;
    ReportUnplayable(track.path, error);
    track.wanted = false;
    track.playing = false;
    return;
  }
  track.channel = channel;
  // The channel starts silent and fades in from the moment it is heard; a fade-out asked before
  // the fade-in begins stays silent too.
  track.fadeVolume = 0.0f;
  if (track.fadeState != FADE_OUT) track.fadeState = FADE_IN;
  // The fade is not yet timed; the first StepFade records its start.
  track.fadeStart = -1.0;
}

void AudioManager::EndMusic(MusicRecord& track) {
  track.wanted = false;
  library->Stop(track.channel);
  // The current track keeps its sound for a new start until another track starts.
  if (track.sound != currentMusic) {
    library->Release(track.sound);
    track.sound = Platform::NO_SOUND;
  }
  track.playing = false;
  track.fadeStart = -1.0;
  track.fadeState = FADE_NONE;
}

// Adopted tracks are not visited here; OnUpdate releases them.
void AudioManager::ReleaseStoppedMusic() {
  const auto release = [&](MusicRecord& track) {
    if (track.playing || track.sound == Platform::NO_SOUND) return;
    library->Release(track.sound);
    track.sound = Platform::NO_SOUND;
  };
  for (MusicRecord& track : preloadedMusic) release(track);
  for (int i = 0; i < components.Used(); ++i) {
    Audio_C& audio = components.At(i);
    if (!audio.IsLive()) continue;
    for (MusicRecord& track : audio.music) release(track);
  }
}

// With a duration of 2 and a start at 10, a fade-in at time 10.5 gains 0.25, and at 12.3 the end
// is capped at 12, adding (12 − 10.5) / 2 = 0.75 to reach 1 and ending the fade.
void AudioManager::StepFade(MusicRecord& track) {
  Platform::SoundLibrary& sound = *library;
  const double now = EngineManagers::TimeManager::Instance().GetTimeSinceStart();
  if (track.fadeStart < FADE_NOT_STARTED) {
    track.fadeStart = now;
    track.fadeStepped = now;
    if (track.fadeState == FADE_IN) track.fadeVolume = 0.0f;
    return;
  }
  const double fadeEnd = track.fadeStart + track.fadeDuration;
  const bool ended = now - track.fadeStart > track.fadeDuration;
  // Each step adds the part of the fade that passed since the previous one; the last step goes
  // up to the fade's end.
  const double until = ended ? fadeEnd : now;
  double part = 1.0;
  // A duration of 0 or less jumps the whole way in one step.
  if (track.fadeDuration > 0.0) part = std::max(0.0, until - track.fadeStepped) / track.fadeDuration;
  track.fadeStepped = std::max(track.fadeStepped, until);
  const float step = static_cast<float>(track.fadeState == FADE_IN ? part : -part);
  track.fadeVolume = std::clamp(track.fadeVolume + step, 0.0f, 1.0f);

  // A finished fade-out ends the track instead of setting its volume.
  if (ended && track.fadeState == FADE_OUT) {
    EndMusic(track);
    return;
  }
  sound.SetVolume(track.channel, musicVolume * track.fadeVolume);
  if (ended) track.fadeState = FADE_NONE;
}

void AudioManager::ReportUnplayable(const std::string& path, const std::string& reason) {
  // insert fails for a path already listed, so each path is reported only once.
  if (!unplayable.insert(path).second) return;
  Diagnostics::Error("Sound") << "Sound " << path << " cannot be played (" << reason << "); it stays silent";
}

// For example, an effect volume of 0.6 becomes 0 with 0.6 parked, and toggling back restores 0.6.
void AudioManager::ToggleSfxMute() {
  effectsMuted = !effectsMuted;
  std::swap(effectVolume, parkedEffectVolume);
  if (effectsMuted) effectVolume = 0.0f;
  volumesChanged = true;
}

void AudioManager::ToggleBgmMute() {
  musicMuted = !musicMuted;
  std::swap(musicVolume, parkedMusicVolume);
  if (musicMuted) musicVolume = 0.0f;
  volumesChanged = true;
}

// Duplicates are ignored; a new track is not wanted, so it stays silent until PlayMusic.
void AudioManager::AddMusic(const std::string& path) {
  const bool known = std::any_of(preloadedMusic.begin(), preloadedMusic.end(),
                                 [&](const MusicRecord& track) { return track.path == path; });
  if (known) return;
  MusicRecord track;
  track.wanted = false;
  track.path = path;
  preloadedMusic.push_back(std::move(track));
}

void AudioManager::PreloadMusic() {
  const auto& resources = EngineManagers::ResourceManager::Instance();
  for (const PreloadedTrack& entry : PRELOADED_TRACKS) {
    const ResourceFile file = resources.FindFile(entry.name, entry.extension, "Music");
    // An id of 0 counts as a missing file, which is marked unplayable and reported once.
    if (file.id == 0) {
      const std::string fileName = std::string(entry.name) + "." + entry.extension;
      if (unplayable.insert("Music/" + fileName).second) {
        Diagnostics::Error("Sound") << "Music: no file " << fileName << " in the folder Music; that track stays silent";
      }
      continue;
    }
    AddMusic(ResourceFileFullPath(file));
  }
}

// Only preloaded tracks are found, and an unknown path does nothing; a playing track that is
// fading out turns to fading in.
void AudioManager::PlayMusic(const std::string& path) {
  // A track that could not be played is not asked for again.
  if (unplayable.contains(path)) return;
  for (MusicRecord& track : preloadedMusic) {
    if (track.path != path) continue;
    track.wanted = true;
    track.paused = false;
    track.fadeState = FADE_IN;
    return;
  }
}

// playing is already true while the track is still loading, so this can answer true before
// anything is heard.
bool AudioManager::IsMusicPlaying(const std::string& path) const {
  for (const MusicRecord& track : preloadedMusic) {
    if (track.path == path) return track.playing;
  }
  return false;
}

}  // namespace ComponentManagers
