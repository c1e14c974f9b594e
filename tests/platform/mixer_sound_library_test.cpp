#include "platform/mixer_sound_library.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    "Sounds/winStage.ogg", "Sounds/winMission.ogg", "Music/MenuBGM.wav", "Music/TutorialBGM.wav",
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
