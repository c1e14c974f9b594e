#include "platform/mixer_sound_library.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/sound_header.h"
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

  MixerSoundLibrary library;
  std::string error;
};

TEST_F(MixerSoundLibraryTest, EveryShippedSoundLoadsPlaysReportsPlayingAndStops) {
  for (const char* relative : SHIPPED_FILES) {
    SCOPED_TRACE(relative);
    const SoundId sound = LoadShipped(relative);
    ASSERT_NE(sound, NO_SOUND);
    const bool music = std::string(relative).starts_with("Music/");
    const ChannelId channel = library.Play(sound, music, -1, 0.5f);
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
  const ChannelId a = library.Play(first, false, -1, 1.0f);
  library.Stop(a);
  const ChannelId b = library.Play(second, false, -1, 1.0f);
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
  const ChannelId channel = library.Play(sound, true, -1, 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    library.SetVolume(channel, c.volume);
    EXPECT_FLOAT_EQ(library.GetVolume(channel), c.volume);
    EXPECT_EQ(Mix_Volume(channel.index, -1), c.mixerVolume);
  }
}

TEST_F(MixerSoundLibraryTest, APausedStartStillPlaysAndResumes) {
  const SoundId sound = LoadShipped("Music/MenuBGM.wav");
  const ChannelId channel = library.Play(sound, true, -1, 1.0f);
  library.SetPaused(channel, true);
  EXPECT_TRUE(library.IsPlaying(channel));
  EXPECT_NE(Mix_Paused(channel.index), 0);
  library.SetPaused(channel, false);
  EXPECT_EQ(Mix_Paused(channel.index), 0);
}

TEST_F(MixerSoundLibraryTest, ReleasingASoundStopsItsChannels) {
  const SoundId sound = LoadShipped("Sounds/Vents.ogg");
  const ChannelId one = library.Play(sound, false, -1, 1.0f);
  const ChannelId two = library.Play(sound, false, -1, 1.0f);
  EXPECT_NE(one.index, two.index);
  library.Release(sound);
  EXPECT_FALSE(library.IsPlaying(one));
  EXPECT_FALSE(library.IsPlaying(two));
  EXPECT_TRUE(library.Play(sound, false, 0, 1.0f).IsNone());
}

TEST_F(MixerSoundLibraryTest, MusicTakesOnlyTheChannelsKeptForIt) {
  const SoundId sound = LoadShipped("Music/SlowMoRumble.ogg");
  for (int i = 0; i < Platform::MUSIC_CHANNELS; ++i) {
    const ChannelId channel = library.Play(sound, true, -1, 0.0f);
    EXPECT_EQ(channel.index, i);
  }
  EXPECT_TRUE(library.Play(sound, true, -1, 0.0f).IsNone());
  EXPECT_GE(library.Play(sound, false, -1, 0.0f).index, Platform::MUSIC_CHANNELS);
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

// A WAV file of 16-bit silence (8-bit when `bits` is 8) with the header's numbers as given.
std::string Wav(std::uint32_t rate, std::uint16_t channels, std::uint32_t dataBytes, std::uint16_t bits = 16) {
  std::string bytes;
  const auto put = [&](std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  bytes += "RIFF";
  put(36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(channels, 2);
  put(rate, 4);
  put(std::uint64_t{rate} * blockAlign, 4);
  put(blockAlign, 2);
  put(bits, 2);
  bytes += "data";
  put(dataBytes, 4);
  bytes += std::string(dataBytes, bits == 8 ? '\x80' : '\0');
  return bytes;
}

// The Ogg file with a little-endian number written over `count` bytes at `at`.
std::string Patched(std::string bytes, std::size_t at, std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

std::size_t OpenFileCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// A sound beyond what a game sound can be is refused from its header, before it is decoded, with
// the reason; one within the bounds loads.
TEST_F(MixerSoundLibraryTest, ASoundBeyondTheBoundsIsRefusedBeforeItIsDecoded) {
  TempFolder folder;
  const std::string ogg = ReadWholeFile(Shipped("Sounds/Explosion1.ogg"));
  // The identification packet follows the first page's header and its one-entry segment table.
  ASSERT_EQ(ogg.compare(29, 6, "vorbis"), 0);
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
      {"Ogg at 1 Hz", folder.Write("slow.ogg", Patched(ogg, 40, 1, 4)), "its sample rate 1 Hz is outside"},
      {"Ogg of 10 hours", folder.Write("long.ogg", Patched(ogg, lastPage + 6, std::uint64_t{44100} * 36000, 8)),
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
  EXPECT_TRUE(library.IsPlaying(library.Play(sound, false, -1, 1.0f)));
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

}  // namespace
