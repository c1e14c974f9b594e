/*
 * Plays decoded sounds through SDL2_mixer. Open checks the linked mixer's version, then opens a
 * real device or falls back to the silent dummy driver, and sets the first MUSIC_CHANNELS channels
 * aside for music. Load decodes at once for the output's rate and channel count, while LoadBeside
 * hands the work to BackgroundDecodings and Progress later collects the result; both paths end in
 * Hold, which gives the samples to the mixer and files the chunk under its SoundId. Play returns a
 * channel index paired with a per-channel serial, and every channel call checks that pair through
 * Owns. Close halts and frees everything and clears the open flag, so Open can run again.
 */
#include "platform/mixer_sound_library.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound_decoder.h"

namespace Platform {

namespace {

// This is the rate asked for, but OpenDevice may let the device change it; sounds are decoded for
// whatever Mix_QuerySpec then reports.
constexpr int OUTPUT_RATE = 44100;
// Sample frames the mixer computes at a time.
constexpr int OUTPUT_CHUNK = 1024;
// SDL's audio driver that plays nothing; IsSilentOutput compares the current driver's name with
// it.
constexpr const char* SILENT_DRIVER = "dummy";

// The mixer's 0..128 from a volume of 0..1; values outside are clamped, NaN is silent.
int MixerVolume(float volume) {
  // The comparison is negated so that NaN, for which every comparison is false, also gives 0.
  if (!(volume > 0.0f)) return 0;
  // For example, 0.5 gives 0.5 * 128 = 64, and 2.0 gives 256, which is clamped to 128.
  return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

std::string VersionText(const SDL_version& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}

// A chunk that owns the sound's samples: the mixer frees them with it.
Mix_Chunk* OutputChunk(OutputSound& sound, std::string& error) {
  // Mix_QuickLoad_RAW wraps the buffer without copying it, so the samples must live as long as the
  // chunk.
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.get()), static_cast<Uint32>(sound.bytes));
  if (chunk == nullptr) {
    error = Mix_GetError();
    return nullptr;
  }
  // Ownership passes to the chunk only once the chunk exists; on failure the unique_ptr still
  // frees the samples.
  static_cast<void>(sound.samples.release());
  // Mix_FreeChunk frees the buffer of a chunk marked allocated, so the samples go with the chunk
  // in Release and Close.
  chunk->allocated = 1;
  return chunk;
}

}  // namespace

OpenResult MixerSoundLibrary::Open(std::string& error) {
  // A second Open while already open changes nothing and reports Ready.
  if (open) return OpenResult::Ready;
  // This is the version of the mixer library loaded at run time, not of the headers compiled
  // against.
  const SDL_version* linked = Mix_Linked_Version();
  if (SDL_VERSIONNUM(linked->major, linked->minor, linked->patch) <
      SDL_VERSIONNUM(MIXER_MIN_MAJOR, MIXER_MIN_MINOR, MIXER_MIN_PATCH)) {
    error = "SDL2_mixer " + VersionText(*linked) + " is older than " + std::to_string(MIXER_MIN_MAJOR) + "." +
            std::to_string(MIXER_MIN_MINOR) + "." + std::to_string(MIXER_MIN_PATCH);
    return OpenResult::TooOld;
  }

  // `started` means a real device is in use; each failing step quits the subsystem again so that
  // StartSilentOutput can start it afresh under the dummy hint.
  bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  // A driver that lists no device has nothing to play on: the silent output, without an attempt
  // to open a device (which would only fill the console with the driver's complaints).
  if (started && SDL_GetNumAudioDevices(0) == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started = false;
  }
  if (started) {
    started = OpenDevice(error);
    if (!started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Open fails only when the dummy output cannot open either; `error` then holds that last reason.
  if (!started && !StartSilentOutput(error)) return OpenResult::Failed;

  // Reserved channels are skipped by the mixer's own choice of a free channel, while Play picks
  // channels by index itself.
  Mix_AllocateChannels(SOUND_CHANNELS);
  Mix_ReserveChannels(MUSIC_CHANNELS);
  // Clears the serials and volumes left over from an earlier opening.
  channels = {};
  open = true;
  return OpenResult::Ready;
}

bool MixerSoundLibrary::OpenDevice(std::string& error) {
  // The device's own rate and speaker layout; every sound is converted to it on loading.
  if (Mix_OpenAudioDevice(OUTPUT_RATE, AUDIO_S16SYS, 2, OUTPUT_CHUNK, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0) {
    return true;
  }
  // Some devices refuse their own layout but take plain stereo.
  if (Mix_OpenAudioDevice(OUTPUT_RATE, AUDIO_S16SYS, 2, OUTPUT_CHUNK, nullptr, 0) == 0) return true;
  error = Mix_GetError();
  return false;
}

bool MixerSoundLibrary::StartSilentOutput(std::string& error) {
  // Override priority puts the dummy driver above any environment setting; on failure the hint and
  // the flag are put back so a later Open starts clean.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, SILENT_DRIVER, SDL_HINT_OVERRIDE);
  forcedSilent = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    if (OpenDevice(error)) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    error = SDL_GetError();
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  forcedSilent = false;
  return false;
}

bool MixerSoundLibrary::IsSilentOutput() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  // Reports false while closed, whatever driver SDL names.
  return open && driver != nullptr && std::strcmp(driver, SILENT_DRIVER) == 0;
}

bool MixerSoundLibrary::OutputFormat(int& rate, int& outputChannels, std::string& error) const {
  if (!open) {
    error = "the sound output is not open";
    return false;
  }
  Uint16 format = 0;
  // The device may have changed rate and channels under the allow flags, so this is what sounds
  // must be decoded for.
  Mix_QuerySpec(&rate, &format, &outputChannels);
  // The device is opened for 16-bit samples and may not change them.
  if (format != AUDIO_S16SYS) {
    error = "the output does not take 16-bit samples";
    return false;
  }
  return true;
}

bool MixerSoundLibrary::Hold(SoundId id, OutputSound& decoded, std::string& error) {
  Mix_Chunk* chunk = OutputChunk(decoded, error);
  // On failure the samples stay in `decoded`, which frees them.
  if (chunk == nullptr) return false;
  sounds.emplace(id, chunk);
  return true;
}

SoundId MixerSoundLibrary::Load(const std::string& path, std::string& error) {
  int rate = 0;
  int outputChannels = 0;
  if (!OutputFormat(rate, outputChannels, error)) return NO_SOUND;
  OutputSound decoded;
  if (!DecodeSound(path, rate, outputChannels, decoded, error)) return NO_SOUND;
  // The id is taken only after decoding succeeds, so a failed Load uses none up.
  const SoundId id = nextSound++;
  return Hold(id, decoded, error) ? id : NO_SOUND;
}

SoundId MixerSoundLibrary::LoadBeside(const std::string& path, std::string& error) {
  int rate = 0;
  int outputChannels = 0;
  if (!OutputFormat(rate, outputChannels, error)) return NO_SOUND;
  // The background decoder is made at the first LoadBeside and kept until Close.
  if (!beside) beside = std::make_unique<BackgroundDecodings>();
  const SoundId id = nextSound++;
  beside->Start(id, path, rate, outputChannels);
  // The id is returned at once; Progress tells when the sound can be played.
  decoding.insert(id);
  return id;
}

Loading MixerSoundLibrary::Progress(SoundId sound, std::string& error) {
  // A sound from Load, or one Progress has already taken in, is Ready without asking the decoder
  // again.
  if (sounds.contains(sound)) return Loading::Ready;
  // Ids never given out, released ids, and decodings whose failure was already reported all end
  // here.
  if (!decoding.contains(sound)) {
    error = "the sound is not loaded";
    return Loading::Failed;
  }
  OutputSound decoded;
  // `beside` is not null here, because an id enters `decoding` only after `beside` is made, and
  // Close clears both together.
  switch (beside->Take(sound, decoded, error)) {
    case BackgroundDecodings::Progress::Decoding:
      return Loading::Pending;
    case BackgroundDecodings::Progress::Refused:
      decoding.erase(sound);
      return Loading::Failed;
    case BackgroundDecodings::Progress::Decoded:
      decoding.erase(sound);
      return Hold(sound, decoded, error) ? Loading::Ready : Loading::Failed;
  }
  return Loading::Failed;
}

void MixerSoundLibrary::Release(SoundId sound) {
  // A sound still decoding is dropped from the background work; it never reached `sounds`.
  if (decoding.erase(sound) != 0) {
    beside->Drop(sound);
    return;
  }
  auto it = sounds.find(sound);
  if (it == sounds.end()) return;
  // The mixer halts every channel that plays the chunk before freeing it.
  Mix_FreeChunk(it->second);
  sounds.erase(it);
}

ChannelId MixerSoundLibrary::Play(SoundId sound, bool music, int loops, float volume, std::string& error) {
  if (!open) {
    error = "the sound output is not open";
    return {};
  }
  auto it = sounds.find(sound);
  if (it == sounds.end()) {
    error = "the sound is not loaded";
    return {};
  }
  // Music scans [0, MUSIC_CHANNELS) and effects scan [MUSIC_CHANNELS, SOUND_CHANNELS), so neither
  // kind can take the other's channels.
  const int first = music ? 0 : MUSIC_CHANNELS;
  const int end = music ? MUSIC_CHANNELS : SOUND_CHANNELS;
  for (int i = first; i < end; ++i) {
    if (Mix_Playing(i) != 0) continue;
    // The volume goes first: set after the start, the first mixed block could be heard at the
    // channel's old volume.
    Mix_Volume(i, MixerVolume(volume));
    // `loops` goes straight to the mixer: 0 plays once and -1 loops for ever.
    if (Mix_PlayChannel(i, it->second, loops) != i) {
      error = Mix_GetError();
      return {};
    }
    ChannelState& state = channels[static_cast<std::size_t>(i)];
    // A new serial for each start makes older handles stop matching: if channel 3's start had
    // serial 5 and a later start there gets 6, the handle {3, 5} then controls nothing.
    ++state.serial;
    state.volume = volume;
    return {i, state.serial};
  }
  error = "every one of the " + std::to_string(end - first) + (music ? " music" : " effect") +
          " channels plays already";
  return {};
}

bool MixerSoundLibrary::Owns(ChannelId channel) const {
  // Out-of-range indices are rejected before `channels` is indexed.
  if (!open || channel.index < 0 || channel.index >= SOUND_CHANNELS) return false;
  // Both tests must pass: the serial shows no later start took the channel, and Mix_Playing shows
  // this start has not ended.
  return channels[static_cast<std::size_t>(channel.index)].serial == channel.serial && Mix_Playing(channel.index) != 0;
}

bool MixerSoundLibrary::IsPlaying(ChannelId channel) { return Owns(channel); }

void MixerSoundLibrary::SetVolume(ChannelId channel, float volume) {
  if (!Owns(channel)) return;
  channels[static_cast<std::size_t>(channel.index)].volume = volume;
  Mix_Volume(channel.index, MixerVolume(volume));
}

float MixerSoundLibrary::GetVolume(ChannelId channel) {
  // Gives 0 for a handle that no longer owns its channel.
  return Owns(channel) ? channels[static_cast<std::size_t>(channel.index)].volume : 0.0f;
}

void MixerSoundLibrary::SetPaused(ChannelId channel, bool paused) {
  if (!Owns(channel)) return;
  if (paused) {
    Mix_Pause(channel.index);
  } else {
    Mix_Resume(channel.index);
  }
}

void MixerSoundLibrary::Stop(ChannelId channel) {
  if (Owns(channel)) Mix_HaltChannel(channel.index);
}

void MixerSoundLibrary::Close() {
  if (!open) return;
  // Every decoding beside the frames is called off, and its thread ended.
  beside.reset();
  decoding.clear();
  // Channels are halted before their chunks are freed and before the device closes.
  Mix_HaltChannel(-1);
  for (auto& [id, chunk] : sounds) Mix_FreeChunk(chunk);
  sounds.clear();
  Mix_CloseAudio();
  // Matches the SDL_InitSubSystem of whichever output Open started.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (forcedSilent) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    forcedSilent = false;
  }
  open = false;
}

}  // namespace Platform
