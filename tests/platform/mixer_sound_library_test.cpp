#include "platform/mixer_sound_library.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound_header.h"
#include "tests/platform/counted_memory.h"
#include "tests/platform/ogg_pages.h"
#include "tests/platform/sound_files.h"
#include "tests/platform/temp_folder.h"

namespace {

using Platform::ChannelId;
using Platform::MixerSoundLibrary;
using Platform::NO_SOUND;
using Platform::SoundId;

std::string Shipped(const std::string& relative) {
  return std::string(QUORVANE_SOURCE_DIR) + "/Holbrax/Resources/" + relative;
}

// Every sound and track the game names, as the build makes them.
const char* const SHIPPED_FILES[] = {
    "Sounds/Door-Opened.ogg", "Sounds/Door-Closed.ogg", "Sounds/OilBarrel-Explodes.ogg",
    "Sounds/OilBarrel-CollidesFloor.ogg", "Sounds/OilBarrel-ExplodesWithFloorCollapse.ogg", "Sounds/MainsZap.ogg",
    "Sounds/MainsZapOff.ogg", "Sounds/GeneratorStart.ogg", "Sounds/GeneratorEnd.ogg", "Sounds/Explosion1.ogg",
    "Sounds/FireSprinkler.ogg", "Sounds/Vents.ogg", "Sounds/ElevatorActivate.ogg", "Sounds/BridgeFall.ogg",
    "Sounds/BridgeUp.ogg", "Sounds/Windy-Ability1.ogg", "Sounds/Firey-Ability1.ogg", "Sounds/Sparky-Ability1.ogg",
    "Sounds/PrisonerMelee.ogg", "Sounds/GuardMelee.ogg", "Sounds/Enemy-Shoot.ogg", "Sounds/Character-Dead.ogg",
    "Sounds/ouch.ogg", "Sounds/exclaimation.ogg", "Sounds/ButtonHover.ogg", "Sounds/ChangeChar.ogg",
    "Sounds/winStage.ogg", "Sounds/winMission.ogg", "Sounds/Refused.ogg", "Music/MenuBGM.wav", "Music/TutorialBGM.wav",
    "Music/PrisonBGM.mp3", "Music/MansionBGM.wav", "Music/SlowMoRumble.ogg",
};

// The library opened on SDL's dummy output (CTest asks for it; without a device it is the
// fallback anyway). Starts loop for ever so that none ends while a test looks at it.
class MixerSoundLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(library.Open(error), Platform::OpenResult::Ready) << error; }

  SoundId LoadShipped(const std::string& relative) {
    const SoundId sound = library.Load(Shipped(relative), error);
    EXPECT_NE(sound, NO_SOUND) << relative << ": " << error;
    return sound;
  }

  // The samples of the chunk the mixer plays for the sound, interleaved as the output takes them.
  std::vector<std::int16_t> PlayedSamples(SoundId sound) {
    const ChannelId channel = library.Play(sound, false, -1, 0.0f, error);
    const Mix_Chunk* chunk = channel.IsNone() ? nullptr : Mix_GetChunk(channel.index);
    if (chunk == nullptr) return {};
    std::vector<std::int16_t> samples(chunk->alen / sizeof(std::int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
    library.Stop(channel);
    return samples;
  }

  // The bytes of the chunk the mixer plays for the sound.
  std::int64_t PlayedBytes(SoundId sound) {
    const ChannelId channel = library.Play(sound, false, -1, 0.0f, error);
    const Mix_Chunk* chunk = channel.IsNone() ? nullptr : Mix_GetChunk(channel.index);
    library.Stop(channel);
    return chunk == nullptr ? -1 : chunk->alen;
  }

  MixerSoundLibrary library;
  std::string error;
};

TEST_F(MixerSoundLibraryTest, EveryShippedSoundLoadsPlaysReportsPlayingAndStops) {
  for (const char* relative : SHIPPED_FILES) {
    SCOPED_TRACE(relative);
    const SoundId sound = LoadShipped(relative);
    ASSERT_NE(sound, NO_SOUND);
    const bool music = std::string(relative).starts_with("Music/");
    const ChannelId channel = library.Play(sound, music, -1, 0.5f, error);
    ASSERT_FALSE(channel.IsNone());
    EXPECT_EQ(channel.index < Platform::MUSIC_CHANNELS, music);
    EXPECT_TRUE(library.IsPlaying(channel));
    EXPECT_FLOAT_EQ(library.GetVolume(channel), 0.5f);
    library.Stop(channel);
    EXPECT_FALSE(library.IsPlaying(channel));
    library.Release(sound);
  }
}

TEST_F(MixerSoundLibraryTest, AChannelReusedByAnotherStartNoLongerCountsAsTheFirst) {
  const SoundId first = LoadShipped("Sounds/ButtonHover.ogg");
  const SoundId second = LoadShipped("Sounds/ouch.ogg");
  const ChannelId a = library.Play(first, false, -1, 1.0f, error);
  library.Stop(a);
  const ChannelId b = library.Play(second, false, -1, 1.0f, error);
  ASSERT_EQ(a.index, b.index);
  EXPECT_FALSE(library.IsPlaying(a));
  EXPECT_TRUE(library.IsPlaying(b));
  // Calls through the old start reach nothing.
  library.SetVolume(a, 0.2f);
  library.SetPaused(a, true);
  EXPECT_FLOAT_EQ(library.GetVolume(b), 1.0f);
  EXPECT_EQ(Mix_Paused(b.index), 0);
  EXPECT_FLOAT_EQ(library.GetVolume(a), 0.0f);
}

TEST_F(MixerSoundLibraryTest, TheVolumeIsKeptAsGivenAndTheMixerGetsItClamped) {
  struct Case {
    float volume;
    int mixerVolume;
  };
  const Case cases[] = {{0.0f, 0}, {0.5f, 64}, {1.0f, MIX_MAX_VOLUME}, {1.5f, MIX_MAX_VOLUME}, {-0.5f, 0}};
  const SoundId sound = LoadShipped("Music/SlowMoRumble.ogg");
  const ChannelId channel = library.Play(sound, true, -1, 0.0f, error);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    library.SetVolume(channel, c.volume);
    EXPECT_FLOAT_EQ(library.GetVolume(channel), c.volume);
    EXPECT_EQ(Mix_Volume(channel.index, -1), c.mixerVolume);
  }
}

TEST_F(MixerSoundLibraryTest, APausedStartStillPlaysAndResumes) {
  const SoundId sound = LoadShipped("Music/MenuBGM.wav");
  const ChannelId channel = library.Play(sound, true, -1, 1.0f, error);
  library.SetPaused(channel, true);
  EXPECT_TRUE(library.IsPlaying(channel));
  EXPECT_NE(Mix_Paused(channel.index), 0);
  library.SetPaused(channel, false);
  EXPECT_EQ(Mix_Paused(channel.index), 0);
}

TEST_F(MixerSoundLibraryTest, ReleasingASoundStopsItsChannels) {
  const SoundId sound = LoadShipped("Sounds/Vents.ogg");
  const ChannelId one = library.Play(sound, false, -1, 1.0f, error);
  const ChannelId two = library.Play(sound, false, -1, 1.0f, error);
  EXPECT_NE(one.index, two.index);
  library.Release(sound);
  EXPECT_FALSE(library.IsPlaying(one));
  EXPECT_FALSE(library.IsPlaying(two));
  EXPECT_TRUE(library.Play(sound, false, 0, 1.0f, error).IsNone());
}

TEST_F(MixerSoundLibraryTest, MusicTakesOnlyTheChannelsKeptForIt) {
  const SoundId sound = LoadShipped("Music/SlowMoRumble.ogg");
  for (int i = 0; i < Platform::MUSIC_CHANNELS; ++i) {
    const ChannelId channel = library.Play(sound, true, -1, 0.0f, error);
    EXPECT_EQ(channel.index, i);
  }
  EXPECT_TRUE(library.Play(sound, true, -1, 0.0f, error).IsNone());
  EXPECT_EQ(error, "every one of the 8 music channels plays already");
  EXPECT_GE(library.Play(sound, false, -1, 0.0f, error).index, Platform::MUSIC_CHANNELS);
}

TEST_F(MixerSoundLibraryTest, AFileMissingCutShortOrNotASoundLoadsNothing) {
  TempFolder folder;
  const std::string ogg = ReadWholeFile(Shipped("Sounds/Explosion1.ogg"));
  ASSERT_GT(ogg.size(), 4000u);
  const std::string wav = ReadWholeFile(Shipped("Music/MenuBGM.wav"));
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"missing", (folder.path / "Sounds/none.ogg").string()},
      {"garbage", folder.Write("garbage.ogg", std::string(3000, '\x5a'))},
      {"ogg cut short", folder.Write("cut.ogg", ogg.substr(0, 3000))},
      {"wav header only", folder.Write("cut.wav", wav.substr(0, 20))},
      {"empty", folder.Write("empty.wav", "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    error.clear();
    EXPECT_EQ(library.Load(c.path, error), NO_SOUND);
    EXPECT_FALSE(error.empty());
  }
}

// How a sound loaded beside the frames ends: Ready or Failed; Pending when it did not end within a
// minute, long past what any decoding here takes.
Platform::Loading Finished(MixerSoundLibrary& library, SoundId sound, std::string& error) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  Platform::Loading loading = library.Progress(sound, error);
  while (loading == Platform::Loading::Pending && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    loading = library.Progress(sound, error);
  }
  return loading;
}

// A sound loaded beside the frames is the sound Load gives, or is refused as Load refuses it.
TEST_F(MixerSoundLibraryTest, ASoundLoadedBesideTheFramesIsTheOneLoadedAtOnce) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"the menu track", Shipped("Music/MenuBGM.wav")},
      {"the prison track, an MP3", Shipped("Music/PrisonBGM.mp3")},
      {"an Ogg effect", Shipped("Sounds/Explosion1.ogg")},
      {"missing", (folder.path / "none.ogg").string()},
      {"garbage", folder.Write("garbage.ogg", std::string(3000, '\x5a'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string loadError;
    const SoundId loaded = library.Load(c.path, loadError);
    error.clear();
    const SoundId beside = library.LoadBeside(c.path, error);
    ASSERT_NE(beside, NO_SOUND) << error;
    const Platform::Loading loading = Finished(library, beside, error);
    if (loaded == NO_SOUND) {
      EXPECT_EQ(loading, Platform::Loading::Failed);
      EXPECT_EQ(error, loadError);
      continue;
    }
    ASSERT_EQ(loading, Platform::Loading::Ready) << error;
    EXPECT_EQ(PlayedSamples(beside), PlayedSamples(loaded));
    library.Release(beside);
    library.Release(loaded);
  }
}

// A decoding beside the frames that is released, or whose library closes, is called off; the
// library serves on.
TEST_F(MixerSoundLibraryTest, ADecodingBesideTheFramesReleasedOrClosedIsCalledOff) {
  const std::string menu = Shipped("Music/MenuBGM.wav");
  const SoundId first = library.LoadBeside(menu, error);
  library.Release(first);
  EXPECT_EQ(library.Progress(first, error), Platform::Loading::Failed);
  EXPECT_EQ(error, "the sound is not loaded");
  const SoundId second = library.LoadBeside(menu, error);
  EXPECT_EQ(Finished(library, second, error), Platform::Loading::Ready) << error;

  library.LoadBeside(Shipped("Music/PrisonBGM.mp3"), error);
  library.Close();
  ASSERT_EQ(library.Open(error), Platform::OpenResult::Ready) << error;
  const SoundId third = library.LoadBeside(menu, error);
  EXPECT_EQ(Finished(library, third, error), Platform::Loading::Ready) << error;
}

// The Ogg file with the checksum of its page at `page` computed anew after an edit, so that a
// decoder takes the page rather than skipping it.
std::string WithPageChecksum(std::string bytes, std::size_t page) {
  const std::size_t segments = static_cast<unsigned char>(bytes[page + 26]);
  std::size_t length = 27 + segments;
  for (std::size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(bytes[page + 27 + i]);
  bytes = Patched(std::move(bytes), page + 22, 0, 4);
  std::uint32_t crc = 0;
  for (std::size_t i = page; i < page + length; ++i) {
    crc ^= std::uint32_t{static_cast<unsigned char>(bytes[i])} << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return Patched(std::move(bytes), page + 22, crc, 4);
}

// An Ogg Vorbis file of `seconds` of silence at 8000 Hz, one channel, written by the decoder's
// own library.
std::string OggOfSilence(const TempFolder& folder, int seconds) {
  const std::string path = (folder.path / "silence.ogg").string();
  SF_INFO info{};
  info.samplerate = 8000;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return {};
  const std::vector<short> second(8000);
  for (int i = 0; i < seconds; ++i) sf_writef_short(file, second.data(), 8000);
  sf_close(file);
  return ReadWholeFile(path);
}

// A file of `seconds` of noise, which no coder makes much smaller than it is, written by the
// decoder's own library in `format`.
std::string WriteNoise(const TempFolder& folder, const std::string& name, int format, int rate, int channels,
                       int seconds) {
  const std::string path = (folder.path / name).string();
  SNDFILE* file = OpenToWrite(path, format, rate, channels);
  if (file == nullptr) return {};
  std::minstd_rand random;
  std::uniform_real_distribution<float> level(-0.5f, 0.5f);
  std::vector<float> second(static_cast<std::size_t>(rate * channels));
  for (int i = 0; i < seconds; ++i) {
    for (float& sample : second) sample = level(random);
    sf_writef_float(file, second.data(), rate);
  }
  sf_close(file);
  return path;
}

// The FLAC file with the sample count its STREAMINFO tells (the low 36 bits of the 8 bytes that
// follow "fLaC", the block's header and the block and frame sizes) set to `frames`.
std::string WithFlacLength(std::string flac, std::uint64_t frames) {
  constexpr std::size_t AT = 18;
  std::uint64_t field = 0;
  for (std::size_t i = 0; i < 8; ++i) field = (field << 8) | static_cast<unsigned char>(flac[AT + i]);
  field = (field & ~((std::uint64_t{1} << 36) - 1)) | frames;
  return flac.replace(AT, 8, Big(field, 8));
}

// The FLAC file's metadata blocks alone, up to the one flagged as the last: its header, which
// tells the length of the frames it no longer holds.
std::string FlacHeaders(const std::string& flac) {
  std::size_t end = 4;
  for (bool last = false; !last && end + 4 <= flac.size();) {
    last = (static_cast<unsigned char>(flac[end]) & 0x80) != 0;
    std::size_t length = 0;
    for (std::size_t i = 1; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(flac[end + i]);
    end += 4 + length;
  }
  return flac.substr(0, end);
}

// A sound beyond what a game sound can be is refused from its header, before it is decoded, with
// the reason; one within the bounds loads.
TEST_F(MixerSoundLibraryTest, ASoundBeyondTheBoundsIsRefusedBeforeItIsDecoded) {
  TempFolder folder;
  const std::string ogg = ReadWholeFile(Shipped("Sounds/Explosion1.ogg"));
  // The identification packet follows the first page's header and its one-entry segment table.
  ASSERT_EQ(ogg.compare(29, 6, "vorbis"), 0);
  // Silence of 610 s, its STREAMINFO's count of samples (the low 36 bits of the 8 bytes at 18) set
  // to 0, which tells no length.
  std::string untoldFlac = ReadWholeFile(
      WriteSignal(folder, "long.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 4000, 1, 610 * 4000, 0.0));
  ASSERT_GT(untoldFlac.size(), 26u);
  for (int i = 0; i < 4; ++i) untoldFlac[22 + i] = '\0';
  untoldFlac[21] = static_cast<char>(untoldFlac[21] & 0xF0);
  const std::size_t lastPage = ogg.rfind("OggS");
  ASSERT_NE(lastPage, std::string::npos);
  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {"WAV at 1 Hz", folder.Write("slow.wav", Wav(1, 1, 20000)), "its sample rate 1 Hz is outside 4000 to 192000 Hz"},
      {"WAV at 1 MHz", folder.Write("fast.wav", Wav(1000000, 1, 2000)), "its sample rate 1000000 Hz is outside"},
      {"WAV of 100 channels", folder.Write("wide.wav", Wav(22050, 100, 2000)), "its 100 channels are more than 8"},
      {"WAV of 601 s", folder.Write("long.wav", Wav(4000, 1, 601 * 4000, 8)), "its 601 seconds are more than 600"},
      {"Ogg at 1 Hz", folder.Write("slow.ogg", WithPageChecksum(Patched(ogg, 40, 1, 4), 0)),
       "its sample rate 1 Hz is outside"},
      {"Ogg of 10 hours",
       folder.Write("long.ogg", WithPageChecksum(Patched(ogg, lastPage + 6, std::uint64_t{44100} * 36000, 8), lastPage)),
       "its 36000 seconds are more than 600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    error.clear();
    EXPECT_EQ(library.Load(c.path, error), NO_SOUND);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  const SoundId fine = library.Load(folder.Write("fine.wav", Wav(22050, 2, 22050 * 4)), error);
  EXPECT_NE(fine, NO_SOUND) << error;
  library.Release(fine);
}

// The bytes of `frames` sample frames at `rate` Hz converted to the output's rate and channels.
std::int64_t OutputBytes(std::int64_t frames, std::int64_t rate) {
  int outputRate = 0;
  Uint16 format = 0;
  int outputChannels = 0;
  Mix_QuerySpec(&outputRate, &format, &outputChannels);
  return frames * outputRate / rate * outputChannels * 2;
}

// Files made to slip past a check of their header: each is refused by the decoder's own reading
// of it, with little memory, or stopped as its decoding passes the bounds, holding no more than
// the samples the bounds allow besides.
TEST_F(MixerSoundLibraryTest, SoundsThatHideTheirSizeAreRefusedWithLittleMemory) {
  TempFolder folder;
  const std::string silence = Chunk("data", std::string(20000, '\0'));
  // IMA ADPCM: blocks of 256 bytes, each 505 samples of one channel.
  const std::uint32_t blocks = (650 * 8000 + 504) / 505;
  const std::string ima = FmtChunk(0x11, 1, 8000, 256, 4, Little(2, 2) + Little(505, 2));
  const std::string ogg = OggOfSilence(folder, 610);
  ASSERT_FALSE(ogg.empty());
  // Silence of 610 s, its STREAMINFO's count of samples (the low 36 bits of the 8 bytes at 18) set
  // to 0, which tells no length.
  std::string untoldFlac = ReadWholeFile(
      WriteSignal(folder, "long.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 4000, 1, 610 * 4000, 0.0));
  ASSERT_GT(untoldFlac.size(), 26u);
  for (int i = 0; i < 4; ++i) untoldFlac[22 + i] = '\0';
  untoldFlac[21] = static_cast<char>(untoldFlac[21] & 0xF0);
  const std::size_t lastPage = ogg.rfind("OggS");
  // A page header after the end that claims the sound ends after one second.
  const std::string falseTail = Patched(ogg.substr(lastPage, 27), 6, 8000, 8);
  // STREAMINFO, not flagged as the last block, then no other valid block.
  const std::string flac = "fLaC" + std::string(1, '\0') + Big(34, 3) + Big(4096, 2) + Big(4096, 2) +
                           std::string(6, '\0') + Big((std::uint64_t{44100} << 44) | (std::uint64_t{1} << 41) |
                                                           (std::uint64_t{15} << 36) | 1000, 8) +
                           std::string(16, '\0') + std::string(100, '\x5a');
  struct Case {
    const char* name;
    std::string path;
    const char* reason;
    // The samples decoded before the decoding is seen to pass the bounds.
    std::int64_t decoded = 0;
  };
  const Case cases[] = {
      {"WAV at 1 Hz whose fmt chunk follows 64 KB of other chunks",
       folder.Write("late.wav", Riff(Chunk("junk", std::string(65536, '\0')) + FmtChunk(1, 1, 1, 2, 16) + silence)),
       "its sample rate 1 Hz is outside 4000 to 192000 Hz"},
      {"WAV with two fmt chunks, 1 Hz first",
       folder.Write("twice.wav", Riff(FmtChunk(1, 1, 1, 2, 16) + FmtChunk(1, 1, 22050, 2, 16) + silence)),
       "its sample rate 1 Hz is outside 4000 to 192000 Hz"},
      {"AIFF at 3 Hz", folder.Write("slow.aiff", Aiff(3, 200000)), "its sample rate 3 Hz is outside"},
      {"IMA ADPCM WAV of 650 s",
       folder.Write("ima.wav", Riff(ima + Chunk("fact", Little(blocks * 505, 4)) +
                                    Chunk("data", std::string(std::size_t{blocks} * 256, '\0')))),
       "its 650 seconds are more than 600"},
      // The library is given the file's whole pages alone: it never sees the false one.
      {"Ogg of 610 s whose trailing bytes claim 1 s", folder.Write("tail.ogg", ogg + falseTail),
       "its 610 seconds are more than 600"},
      {"FLAC of 610 s whose header tells no length", folder.Write("untold.flac", untoldFlac),
       "its decoding passed 600 seconds or 256 MB and was stopped",
       OutputBytes(Platform::MAX_SOUND_SECONDS * 4000, 4000)},
      {"FLAC whose header the decoders take but cannot open", folder.Write("broken.flac", flac),
       "flac decoder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    error.clear();
    SoundId sound = NO_SOUND;
    const std::optional<std::int64_t> growth = PeakGrowth([&] { sound = library.Load(c.path, error); });
    EXPECT_EQ(sound, NO_SOUND);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    ASSERT_TRUE(growth.has_value()) << "the peak of resident memory cannot be set back";
    EXPECT_LT(*growth, c.decoded + (std::int64_t{64} << 20));
  }
}

// What a piece of code adds to the memory the program holds: the blocks it counts (operator new
// and SDL's allocator, each by its size, which a large block takes as address space) and the peak
// of its resident memory.
struct HeldMemory {
  MemoryUse heap;
  std::optional<std::int64_t> residentPeak;
};

HeldMemory MeasureHeld(const std::function<void()>& run) {
  HeldMemory held;
  held.residentPeak = PeakGrowth([&] { held.heap = MeasureMemory(run); });
  return held;
}

// Resident pages a load may touch besides its samples and working buffers: the decoders' code
// read in on first use and the allocator's own records.
constexpr std::int64_t RESIDENT_SLACK_BYTES = std::int64_t{1} << 20;

// The resident memory a load of `samples` bytes of samples may reach: the samples, the working
// buffers and the slack. The address sanitizer adds the shadow of every block taken (an eighth of
// its size, written however little of the block is) and the copy its realloc always makes when
// the block is cut.
std::int64_t ResidentAllowance(std::int64_t samples, const HeldMemory& load) {
  std::int64_t allowed = samples + Platform::LOAD_WORKING_BYTES + RESIDENT_SLACK_BYTES;
#ifdef __SANITIZE_ADDRESS__
  allowed += load.heap.peak / 8 + samples;
#else
  static_cast<void>(load);
#endif
  return allowed;
}

// A load holds the sound's samples as the output plays them and, beside them, only its working
// buffers: at its peak and after, whatever the file's rate, channels and coding, and whatever
// length its header claims. The room for a length told falsely is address space, of which only the
// pages written are held: at its peak, such a load is measured by its resident memory.
TEST_F(MixerSoundLibraryTest, ALoadHoldsTheConvertedSamplesAndLittleBeside) {
  TempFolder folder;
  int outputRate = 0;
  Uint16 format = 0;
  int outputChannels = 0;
  Mix_QuerySpec(&outputRate, &format, &outputChannels);
  const std::uint32_t rate = static_cast<std::uint32_t>(outputRate);
  const std::uint16_t channels = static_cast<std::uint16_t>(outputChannels);
  const std::string shortFlac =
      WriteSignal(folder, "short.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, outputRate, outputChannels, outputRate / 20);
  const std::string ogg = OggOfSilence(folder, 5);
  // A page header after the end that claims the sound ends after one second.
  const std::string falseTail = Patched(ogg.substr(ogg.rfind("OggS"), 27), 6, 8000, 8);
  struct Case {
    const char* name;
    std::string path;
    std::int64_t rate;
    std::int64_t frames;
    // The header tells the length the file holds.
    bool toldTruly = true;
  };
  const Case cases[] = {
      {"WAV of 1 s at 192 kHz, 8 channels", folder.Write("wide.wav", Wav(192000, 8, 192000 * 16)), 192000, 192000},
      {"WAV of 30 s at 4 kHz, mono", folder.Write("slow.wav", Wav(4000, 1, 4000 * 2 * 30)), 4000, 4000 * 30},
      {"WAV of 20 s as the output plays it", folder.Write("output.wav", Wav(rate, channels, rate * channels * 2 * 20)),
       rate, std::int64_t{rate} * 20},
      {"Ogg Vorbis of 30 s at 8 kHz, mono", folder.Write("slow.ogg", OggOfSilence(folder, 30)), 8000, 8000 * 30},
      {"WAV of 10 s at 4 kHz, 8 channels", folder.Write("both.wav", Wav(4000, 8, 4000 * 16 * 10)), 4000, 4000 * 10},
      {"FLAC of 0.05 s whose header claims 590 s",
       folder.Write("lying.flac", WithFlacLength(ReadWholeFile(shortFlac), std::uint64_t{rate} * 590)), rate,
       rate / 20, false},
      {"Ogg Vorbis of 5 s at 8 kHz whose trailing bytes claim 1 s", folder.Write("short.ogg", ogg + falseTail), 8000,
       8000 * 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t samples = OutputBytes(c.frames, c.rate);
    SoundId sound = NO_SOUND;
    const HeldMemory load = MeasureHeld([&] { sound = library.Load(c.path, error); });
    ASSERT_NE(sound, NO_SOUND) << error;
    if (c.toldTruly) {
      EXPECT_LE(load.heap.peak, samples + Platform::LOAD_WORKING_BYTES);
    }
    ASSERT_TRUE(load.residentPeak.has_value()) << "the peak of resident memory cannot be set back";
    EXPECT_LE(*load.residentPeak, ResidentAllowance(samples, load));
    // The whole sound to its last frame; beyond it only the chunk's record, a few spare frames of
    // the converter and the allocator's rounding to a page.
    EXPECT_GE(load.heap.after, samples);
    EXPECT_LE(load.heap.after, samples + 8192);
    const MemoryUse release = MeasureMemory([&] { library.Release(sound); });
    EXPECT_LE(load.heap.after + release.after, 4096) << "the release gives back what the load took";
  }
}

// The samples the mixer plays are the file's signal, each channel on its side, at its level and
// sign (clamped to the output's range), whatever the file's coding, rate and channels: within a
// step or two of the output's 16-bit samples, or within what the coding keeps of the signal.
TEST_F(MixerSoundLibraryTest, ThePlayedSamplesAreTheFilesSignal) {
  TempFolder folder;
  int outputRate = 0;
  Uint16 format = 0;
  int outputChannels = 0;
  Mix_QuerySpec(&outputRate, &format, &outputChannels);
  ASSERT_EQ(outputChannels, 2);
  const int half = outputRate / 2;
  struct Case {
    const char* name;
    int coding;
    int rate;
    int channels;
    // Beyond 1, the signal passes full scale and is clamped.
    double level;
    // The greatest difference allowed from the signal, in steps of the output's 16-bit samples.
    int tolerance;
    // The length the header claims instead of the written one, when not 0.
    std::uint64_t claimedSeconds = 0;
  };
  const Case cases[] = {
      {"16-bit, as the output plays it", SF_FORMAT_WAV | SF_FORMAT_PCM_16, outputRate, 2, 1.0, 1},
      {"8-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, outputRate, 2, 1.0, 512},
      {"24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24, outputRate, 2, 1.0, 1},
      {"32-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_32, outputRate, 2, 1.0, 1},
      {"floats beyond full scale", SF_FORMAT_WAV | SF_FORMAT_FLOAT, outputRate, 2, 2.5, 1},
      {"doubles", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, outputRate, 2, 1.0, 1},
      {"16-bit at half the rate", SF_FORMAT_WAV | SF_FORMAT_PCM_16, half, 2, 1.0, 256},
      {"floats beyond full scale at half the rate", SF_FORMAT_WAV | SF_FORMAT_FLOAT, half, 2, 2.5, 256},
      {"16-bit mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, outputRate, 1, 1.0, 2},
      {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, outputRate, 2, 1.0, 2048},
      {"FLAC whose header claims 590 s", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, outputRate, 2, 1.0, 1, 590},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 0.2 s: both sines end at zero, where the converter's filter meets the silence after them.
    std::string path = WriteSignal(folder, "signal", c.coding, c.rate, c.channels, c.rate / 5, c.level);
    if (c.claimedSeconds > 0) {
      path = folder.Write("signal", WithFlacLength(ReadWholeFile(path), c.claimedSeconds * c.rate));
    }
    const SoundId sound = library.Load(path, error);
    ASSERT_NE(sound, NO_SOUND) << error;
    const std::vector<std::int16_t> played = PlayedSamples(sound);
    ASSERT_EQ(std::ssize(played), std::int64_t{c.rate} / 5 * outputRate / c.rate * 2);
    int worst = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
      const double seconds = static_cast<double>(i / 2) / outputRate;
      const int channel = c.channels == 1 ? 0 : static_cast<int>(i % 2);
      const long expected = std::clamp(std::lround(TestSignal(channel, seconds, c.level) * 32768), -32768L, 32767L);
      worst = std::max(worst, static_cast<int>(std::abs(played[i] - expected)));
    }
    EXPECT_LE(worst, c.tolerance);
    library.Release(sound);
  }
}

// A file that opens and holds no sample frame is refused at its load, with the reason: whether its
// header tells a length of 0 or one it does not hold.
TEST_F(MixerSoundLibraryTest, ASoundWithNoAudioIsRefusedAtLoad) {
  TempFolder folder;
  const std::string headers = OggHeaderPages(ReadWholeFile(Shipped("Sounds/Refused.ogg")));
  ASSERT_GT(headers.size(), 1000u);
  const std::string flac = WriteSignal(folder, "signal.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 4410);
  const std::string cases[] = {
      folder.Write("headers.ogg", headers),
      folder.Write("empty.wav", Wav(44100, 2, 0)),
      folder.Write("headers.flac", FlacHeaders(ReadWholeFile(flac))),
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    error.clear();
    EXPECT_EQ(library.Load(path, error), NO_SOUND);
    EXPECT_EQ(error, "it holds no audio");
  }
}

// FLAC goes by what the decoder reads, as every format: played, whatever comes before it.
TEST_F(MixerSoundLibraryTest, FlacPlaysWhateverComesBeforeIt) {
  TempFolder folder;
  const std::string written = (folder.path / "written.flac").string();
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(written.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  const std::vector<short> tone = [] {
    std::vector<short> samples(22050);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>((i % 50) * 400 - 10000);
    return samples;
  }();
  sf_writef_short(file, tone.data(), static_cast<sf_count_t>(tone.size()));
  sf_close(file);
  const std::string flac = ReadWholeFile(written);
  // An ID3v2 tag that holds 10 bytes of padding.
  const std::string id3 = std::string("ID3\x03\0\0\0\0\0\x0a", 10) + std::string(10, '\0');
  const std::string cases[] = {
      folder.Write("plain.flac", flac),
      folder.Write("tagged.flac", id3 + flac),
  };
  for (const std::string& path : cases) {
    SCOPED_TRACE(path);
    error.clear();
    const SoundId sound = library.Load(path, error);
    ASSERT_NE(sound, NO_SOUND) << error;
    EXPECT_TRUE(library.IsPlaying(library.Play(sound, false, -1, 1.0f, error)));
    library.Release(sound);
  }
}

TEST(SoundHeader, TheDecodedSizeCountsTheOutputsRateAndChannels) {
  struct Case {
    Platform::SoundHeader header;
    std::int64_t outputRate;
    std::int64_t outputChannels;
    bool refused;
  };
  const Case cases[] = {
      {{48000, 2, 48000 * 500}, 44100, 2, false},
      {{48000, 2, 48000 * 500}, 192000, 8, true},
      {{0, 0, 0}, 192000, 8, false},
      {{22050, 1, 0}, 44100, 2, false},
      // Decoded, 100 s of 8 channels at 192 kHz are 292 MB.
      {{192000, 8, 192000 * 100}, 44100, 2, true},
      // Converted, 87 s of 8 channels at 192 kHz are 255 MB: with the load's working buffers, more
      // than the bound.
      {{44100, 1, 44100 * 87}, 192000, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outputRate) + " Hz x " + std::to_string(c.outputChannels));
    const std::string problem = Platform::SoundHeaderProblem(c.header, c.outputRate, c.outputChannels);
    EXPECT_EQ(!problem.empty(), c.refused) << problem;
    if (c.refused) {
      EXPECT_NE(problem.find("more than 256 MB"), std::string::npos) << problem;
    }
  }
}

// The mixer cannot tell what these files are; each attempt must give back its file.
TEST_F(MixerSoundLibraryTest, AFileTheMixerCannotIdentifyLeavesNoFileOpen) {
  TempFolder folder;
  const std::string garbage = folder.Write("garbage.ogg", std::string(3000, '\x5a'));
  // The decoder's process, kept from the first load on, started first.
  library.Release(library.Load(Shipped("Sounds/ButtonHover.ogg"), error));
  const std::size_t before = OpenFileCount();
  for (int i = 0; i < 32; ++i) EXPECT_EQ(library.Load(garbage, error), NO_SOUND);
  EXPECT_EQ(OpenFileCount(), before);
}

TEST(MixerSoundLibrary, WithoutAUsableDriverItPlaysIntoTheSilentOutput) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
  MixerSoundLibrary library;
  std::string error;
  ASSERT_EQ(library.Open(error), Platform::OpenResult::Ready) << error;
  EXPECT_TRUE(library.IsSilentOutput());
  const SoundId sound = library.Load(Shipped("Sounds/ButtonHover.ogg"), error);
  ASSERT_NE(sound, NO_SOUND) << error;
  EXPECT_TRUE(library.IsPlaying(library.Play(sound, false, -1, 1.0f, error)));
  library.Close();
  EXPECT_FALSE(library.IsOpen());
}

TEST(MixerSoundLibrary, NothingPlaysBeforeItIsOpen) {
  MixerSoundLibrary library;
  std::string error;
  EXPECT_EQ(library.Load(Shipped("Sounds/ButtonHover.ogg"), error), NO_SOUND);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(library.IsPlaying({0, 1}));
  library.Stop({0, 1});
  library.Close();
}

// Bytes a process has read through read calls (its /proc io); -1 when that cannot be read.
std::int64_t BytesRead(const std::filesystem::path& process) {
  std::ifstream io(process / "io");
  for (std::string line; std::getline(io, line);) {
    if (line.starts_with("rchar:")) return std::stoll(line.substr(6));
  }
  return -1;
}

// Bytes the processes this one started have read: the sound decoder's, which reads the files.
std::int64_t ChildrenBytesRead() {
  std::int64_t read = 0;
  for (const std::filesystem::path& child : ChildProcesses()) read += std::max<std::int64_t>(BytesRead(child), 0);
  return read;
}

// The file written by the decoder's own library with a title, which it keeps in a LIST chunk's
// "INAM" chunk; with `breakList` that chunk is renamed and its size set to 8 bytes short of
// 2^32, which runs past the LIST's end and would set the library looping.
std::string WavWithList(const TempFolder& folder, const std::string& name, int format, bool breakList) {
  const std::string path = (folder.path / name).string();
  SNDFILE* file = OpenToWrite(path, format, 22050, 1);
  if (file == nullptr) return {};
  sf_set_string(file, SF_STR_TITLE, "title");
  const std::vector<short> silence(2205);
  sf_writef_short(file, silence.data(), static_cast<sf_count_t>(silence.size()));
  sf_close(file);
  std::string bytes = ReadWholeFile(path);
  const std::size_t at = bytes.find("INAM");
  if (at == std::string::npos) return {};
  if (breakList) {
    const bool bigEndian = bytes.starts_with("RIFX");
    bytes.replace(at, 4, "abcd");
    bytes.replace(at + 4, 4, bigEndian ? Big(0xFFFFFFF8u, 4) : Little(0xFFFFFFF8u, 4));
  }
  return folder.Write(name, bytes);
}

// The decoder's library (libsndfile) takes a sound's length from its header and gives a damaged
// file's frames by the size of each read, and may loop for ever in a RIFF file's LIST chunk: each
// sound is decoded once, whatever it tells, and the library never reads the LIST.
using SoundLoad = MixerSoundLibraryTest;

// A length the file tells falsely (a FLAC header may claim anything) costs nothing beyond the
// frames the file holds, at a rate other than the output's too: the load holds the frames
// converted and its working buffers.
TEST_F(SoundLoad, ALengthThatLiesCostsOnlyTheSamplesAtAnyRate) {
  TempFolder folder;
  struct Case {
    const char* name;
    int rate;
    sf_count_t frames;
  };
  const Case cases[] = {
      {"0.05 s at 8 kHz", 8000, 400},
      {"30 s at 8 kHz", 8000, 8000 * 30},
      {"0.05 s at 96 kHz", 96000, 4800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string written =
        WriteSignal(folder, "signal.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, c.rate, 1, c.frames);
    const std::string path =
        folder.Write("lying.flac", WithFlacLength(ReadWholeFile(written), std::uint64_t{590} * c.rate));
    const std::int64_t samples = OutputBytes(c.frames, c.rate);
    SoundId sound = NO_SOUND;
    const HeldMemory load = MeasureHeld([&] { sound = library.Load(path, error); });
    ASSERT_NE(sound, NO_SOUND) << error;
    EXPECT_EQ(PlayedBytes(sound), samples);
    ASSERT_TRUE(load.residentPeak.has_value()) << "the peak of resident memory cannot be set back";
    EXPECT_LE(*load.residentPeak, ResidentAllowance(samples, load));
    EXPECT_LE(load.heap.peak, Platform::MAX_DECODED_SOUND_BYTES) << "the address space taken is within the bounds";
    library.Release(sound);
  }
}

// Each sound is decoded once, whatever its length and coding: a second decoding would read its
// file twice. (An Ogg file's pages are read once more, to check them before the library reads
// them, and the library's opening of it reads up to 64 KB at its end besides.) The files are read
// in the decoder's process, started by the first load.
TEST_F(SoundLoad, ASoundIsDecodedOnce) {
  TempFolder folder;
  int outputRate = 0;
  Uint16 format = 0;
  int outputChannels = 0;
  Mix_QuerySpec(&outputRate, &format, &outputChannels);
  const auto rate = static_cast<std::uint32_t>(outputRate);
  const auto channels = static_cast<std::uint16_t>(outputChannels);
  struct Case {
    const char* name;
    std::string path;
    // Whole readings of the file a load makes.
    int readings = 1;
  };
  const Case cases[] = {
      {"WAV of 20 s as the output plays it", folder.Write("output.wav", Wav(rate, channels, rate * channels * 2 * 20))},
      {"FLAC at 22.05 kHz", WriteNoise(folder, "noise.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 2, 10)},
      {"Ogg Vorbis", WriteNoise(folder, "noise.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 20), 2},
      {"MP3 at 22.05 kHz", WriteNoise(folder, "noise.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 22050, 2, 30)},
  };
  library.Release(library.Load(Shipped("Sounds/ButtonHover.ogg"), error));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(c.path));
    const std::int64_t before = ChildrenBytesRead();
    ASSERT_GT(before, 0) << "the bytes read cannot be counted";
    const SoundId sound = library.Load(c.path, error);
    const std::int64_t read = ChildrenBytesRead() - before;
    ASSERT_NE(sound, NO_SOUND) << error;
    EXPECT_LT(read, c.readings * size + size / 2 + 65536);
    library.Release(sound);
  }
}

// Damaged files whose frames the library gives by the size of each read play, about as long as
// they are: the FLAC file 7 s, the MP3 file 8.2 to 8.9 s by the size of the library's reads (8.6 s
// by SDL2_mixer's own loader).
TEST_F(SoundLoad, DamagedFlacAndMp3FilesPlay) {
  struct Case {
    const char* file;
    double seconds;
  };
  const Case cases[] = {
      {"flac_damaged_past_1mb_refused.flac", 7.0},
      {"mp3_damaged_refused.mp3", 8.6},
  };
  int outputRate = 0;
  Uint16 format = 0;
  int outputChannels = 0;
  Mix_QuerySpec(&outputRate, &format, &outputChannels);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const SoundId sound = library.Load(TestData(c.file), error);
    EXPECT_NE(sound, NO_SOUND) << error;
    if (sound == NO_SOUND) continue;
    const double seconds = static_cast<double>(PlayedBytes(sound)) / (2.0 * outputChannels * outputRate);
    EXPECT_NEAR(seconds, c.seconds, 0.6);
    EXPECT_TRUE(library.IsPlaying(library.Play(sound, false, -1, 1.0f, error)));
    library.Release(sound);
  }
}

// A RIFF file (WAV, RIFX, RF64) whose LIST chunk holds a chunk that runs past the LIST's end
// would set the library looping in its opening, without reading further: the library never sees
// the LIST, and the sound plays as it does with a sound LIST chunk.
TEST_F(SoundLoad, ARiffFileWhoseListChunkWouldLoopTheLibraryPlays) {
  TempFolder folder;
  struct Case {
    const char* name;
    int format;
  };
  const Case cases[] = {
      {"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"RIFX", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG},
      {"RF64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string sound = WavWithList(folder, "sound.wav", c.format, false);
    const std::string broken = WavWithList(folder, "broken.wav", c.format, true);
    ASSERT_FALSE(sound.empty() || broken.empty());
    const SoundId played = library.Load(sound, error);
    const SoundId brokenPlayed = library.Load(broken, error);
    ASSERT_NE(played, NO_SOUND) << error;
    ASSERT_NE(brokenPlayed, NO_SOUND) << error;
    EXPECT_EQ(PlayedSamples(brokenPlayed), PlayedSamples(played));
    library.Release(played);
    library.Release(brokenPlayed);
  }
}

}  // namespace
