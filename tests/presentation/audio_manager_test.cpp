#include "presentation/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/core/collected_lines.h"
#include "tests/presentation/audio_fixture.h"

namespace PresentationTest {

using ComponentManagers::Audio_C;
using ComponentManagers::FADE_IN;
using ComponentManagers::FADE_NONE;
using ComponentManagers::FADE_OUT;
using ComponentManagers::MusicRecord;

namespace {

// Frames of a fade of 2 s at 60 frames a second.
constexpr int FADE_FRAMES = 120;

int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

class AudioManagerTest : public AudioFixture {
 protected:
  // Requests the preloaded menu track and lets it start and fade in completely.
  MusicRecord& MenuTrackFadedIn() {
    const std::string menu = MusicPath("MenuBGM", "wav");
    audio.PlayMusic(menu);
    Frames(2 + FADE_FRAMES + 1);
    MusicRecord* track = Preloaded(menu);
    EXPECT_NE(track, nullptr);
    EXPECT_TRUE(track->playing);
    EXPECT_EQ(track->fadeState, FADE_NONE);
    return *track;
  }
};

// Each state start lists the game's four tracks in its load pass, once, before the state's init
// callback enters its first stage and asks for that stage's track, which then plays. The init pass
// lists none: a restart, which runs no load pass, keeps the tracks it has.
TEST_F(AudioManagerTest, TheLoadPassAloneListsTheFourTracksOnceBeforeTheInitCallbackAsksForOne) {
  const std::string expected[] = {MusicPath("MenuBGM", "wav"), MusicPath("TutorialBGM", "wav"),
                                  MusicPath("PrisonBGM", "mp3"), MusicPath("MansionBGM", "wav")};
  audio.preloadedMusic.clear();
  audio.Init();
  EXPECT_TRUE(audio.preloadedMusic.empty()) << "the init pass lists no track";
  audio.Load();
  audio.Load();
  ASSERT_EQ(audio.preloadedMusic.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_FALSE(expected[i].empty());
    EXPECT_EQ(audio.preloadedMusic[i].path, expected[i]);
    EXPECT_FALSE(audio.preloadedMusic[i].wanted);
    EXPECT_FALSE(audio.preloadedMusic[i].playing);
  }
  Frames(3);
  EXPECT_TRUE(fake->starts.empty());
  // The init callback asks for its stage's track between the two passes.
  audio.PlayMusic(expected[1]);
  audio.Init();
  Frames(3);
  EXPECT_EQ(fake->StartsOf(expected[1]), 1);
  EXPECT_EQ(fake->LoadsOf(expected[1]), 1);
}

TEST_F(AudioManagerTest, AMissingTrackIsReportedOnceAndLeftOut) {
  TempFolder partial;
  for (const char* track : {"MenuBGM.wav", "TutorialBGM.wav", "MansionBGM.wav"}) {
    partial.Write(std::string("Music/") + track, "");
  }
  root.reset();
  root = std::make_unique<ScopedResourceRoot>(partial.path);
  audio.preloadedMusic.clear();
  CollectLines();
  audio.PreloadMusic();
  audio.PreloadMusic();
  const std::string output = CollectedLines();
  EXPECT_EQ(audio.preloadedMusic.size(), 3u);
  EXPECT_NE(output.find("PrisonBGM.mp3"), std::string::npos) << output;
  EXPECT_EQ(CountLines(output), 1) << output;
  // Asking for the missing track does nothing.
  audio.PlayMusic(MusicPath("PrisonBGM", "mp3"));
  Frames();
  EXPECT_TRUE(fake->starts.empty());
}

TEST_F(AudioManagerTest, RequestsWaitWhileHeldAndStartTogether) {
  struct Case {
    const char* name;
    bool muted;
    bool behind;
  };
  const Case cases[] = {{"effects muted", true, false}, {"window behind", false, true}, {"both", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake->starts.clear();
    Audio_C& speaker = MakeAudio();
    if (c.muted) audio.ToggleSfxMute();
    if (c.behind) Platform::SetForegroundAnswer(Platform::ForegroundAnswer::Behind);
    speaker.Play("/s/one.ogg", false);
    speaker.Play("/s/two.ogg", false);
    speaker.Play("/s/three.ogg", false);
    Frames(3);
    EXPECT_TRUE(fake->starts.empty());
    if (c.muted) audio.ToggleSfxMute();
    Platform::SetForegroundAnswer(Platform::ForegroundAnswer::Front);
    Frames();
    EXPECT_EQ(fake->starts.size(), 3u);
    EXPECT_FLOAT_EQ(fake->starts[0].volume, 1.0f);
  }
}

TEST_F(AudioManagerTest, PlayMusicStartsSilentAndFadesInOverTheFadeTime) {
  BeginState(1.0f, 0.5f);
  const std::string menu = MusicPath("MenuBGM", "wav");
  EXPECT_FALSE(audio.IsMusicPlaying(menu));
  audio.PlayMusic(menu);
  Frames();
  MusicRecord& track = *Preloaded(menu);
  ASSERT_EQ(fake->starts.size(), 1u);
  EXPECT_TRUE(fake->starts[0].music);
  EXPECT_EQ(fake->starts[0].loops, -1);
  EXPECT_FLOAT_EQ(fake->starts[0].volume, 0.0f);
  EXPECT_TRUE(audio.IsMusicPlaying(menu));
  EXPECT_EQ(track.fadeState, FADE_IN);

  // The frame after the start takes the fade's start time and writes nothing.
  Frames();
  EXPECT_FLOAT_EQ(fake->GetVolume(track.channel), 0.0f);

  struct Step {
    int framesSinceFadeStart;
    float expectedFade;
    std::int32_t expectedState;
  };
  // Each frame adds the part of the 2 s that passed since the frame before.
  const Step steps[] = {{1, 1.0f / 120, FADE_IN}, {15, 0.125f, FADE_IN}, {60, 0.5f, FADE_IN},
                        {90, 0.75f, FADE_IN},     {121, 1.0f, FADE_NONE}, {180, 1.0f, FADE_NONE}};
  int done = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.framesSinceFadeStart);
    Frames(step.framesSinceFadeStart - done);
    done = step.framesSinceFadeStart;
    EXPECT_NEAR(track.fadeVolume, step.expectedFade, 1e-4f);
    EXPECT_NEAR(fake->GetVolume(track.channel), 0.5f * step.expectedFade, 1e-4f);
    EXPECT_EQ(track.fadeState, step.expectedState);
  }
  EXPECT_EQ(fake->starts.size(), 1u);
}

TEST_F(AudioManagerTest, MutingMusicParksItsVolumeAndRewritesPlayingTracks) {
  BeginState(1.0f, 0.7f);
  MusicRecord& track = MenuTrackFadedIn();
  EXPECT_NEAR(fake->GetVolume(track.channel), 0.7f, 1e-6f);

  audio.ToggleBgmMute();
  EXPECT_TRUE(audio.musicMuted);
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.0f);
  EXPECT_FLOAT_EQ(audio.parkedMusicVolume, 0.7f);
  EXPECT_TRUE(audio.volumesChanged);
  Frames();
  EXPECT_FLOAT_EQ(fake->GetVolume(track.channel), 0.0f);
  EXPECT_FALSE(audio.volumesChanged);

  track.fadeVolume = 0.3f;
  audio.ToggleBgmMute();
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.7f);
  EXPECT_FLOAT_EQ(audio.parkedMusicVolume, 0.0f);
  Frames();
  EXPECT_NEAR(fake->GetVolume(track.channel), 0.21f, 1e-6f);
}

TEST_F(AudioManagerTest, AFadeOutSetByGameCodeFadesThenStops) {
  MusicRecord& track = MenuTrackFadedIn();
  const std::string menu = track.path;
  const Platform::ChannelId channel = track.channel;
  track.fadeState = FADE_OUT;
  track.fadeStart = -1.0;
  Frames();
  EXPECT_NEAR(fake->GetVolume(channel), 1.0f, 1e-5f);
  Frames(60);
  EXPECT_NEAR(fake->GetVolume(channel), 0.5f, 1e-4f);
  Frames(60);
  EXPECT_NEAR(fake->GetVolume(channel), 0.0f, 1e-4f);
  EXPECT_TRUE(audio.IsMusicPlaying(menu));
  Frames();
  EXPECT_FALSE(audio.IsMusicPlaying(menu));
  EXPECT_FALSE(fake->IsPlaying(channel));
  EXPECT_FALSE(track.wanted);
  EXPECT_EQ(track.fadeState, FADE_NONE);
  EXPECT_DOUBLE_EQ(track.fadeStart, -1.0);
  // Its sound stays for its next start while no other track has started.
  EXPECT_EQ(fake->HeldSounds(), 1);

  // Asked again, it starts anew and fades in from silence.
  audio.PlayMusic(menu);
  Frames(2 + 60);
  EXPECT_NEAR(fake->GetVolume(track.channel), 0.5f, 1e-4f);
}

TEST_F(AudioManagerTest, FadeOutAllAfterAFinishedFadeInStopsInTheNextFrame) {
  Audio_C& speaker = MakeAudio();
  speaker.Play("/m/SlowMoRumble.ogg", true);
  Frames(2 + FADE_FRAMES + 1);
  ASSERT_TRUE(speaker.music[0].playing);
  const Platform::ChannelId channel = speaker.music[0].channel;
  speaker.FadeOutAll();
  Frames();
  EXPECT_FALSE(speaker.music[0].playing);
  EXPECT_FALSE(fake->IsPlaying(channel));
  EXPECT_EQ(fake->HeldSounds(), 1) << "kept for the track's next start";
}

TEST_F(AudioManagerTest, BehindTheWindowMusicPausesAndPlayingEffectsGoOn) {
  MusicRecord& track = MenuTrackFadedIn();
  Audio_C& speaker = MakeAudio();
  speaker.Play("/s/Explosion1.ogg", false);
  Frames();
  const Platform::ChannelId effect = speaker.sounds[0].channel;

  Platform::SetForegroundAnswer(Platform::ForegroundAnswer::Behind);
  speaker.Play("/s/ouch.ogg", false);
  Frames(2);
  EXPECT_TRUE(fake->IsPaused(track.channel));
  EXPECT_TRUE(fake->IsPlaying(track.channel));
  EXPECT_TRUE(fake->IsPlaying(effect));
  EXPECT_FALSE(fake->IsPaused(effect));
  EXPECT_EQ(fake->StartsOf("/s/ouch.ogg"), 0);

  Platform::SetForegroundAnswer(Platform::ForegroundAnswer::Front);
  Frames();
  EXPECT_FALSE(fake->IsPaused(track.channel));
  EXPECT_EQ(fake->StartsOf("/s/ouch.ogg"), 1);
}

TEST_F(AudioManagerTest, APathNotPreloadedIsNeitherPlayedNorPlaying) {
  audio.PlayMusic("/nowhere/Other.wav");
  Frames();
  EXPECT_FALSE(audio.IsMusicPlaying("/nowhere/Other.wav"));
  EXPECT_TRUE(fake->starts.empty());
}

TEST_F(AudioManagerTest, AFileThatCannotBeLoadedIsReportedOnceAndTheGameGoesOn) {
  const std::string menu = MusicPath("MenuBGM", "wav");
  fake->unloadable = {"/s/broken.ogg", menu};
  Audio_C& speaker = MakeAudio();
  speaker.Play("/s/broken.ogg", false);
  speaker.Play("/s/fine.ogg", false);
  audio.PlayMusic(menu);
  CollectLines();
  Frames();
  std::string output = CollectedLines();
  EXPECT_EQ(CountLines(output), 2) << output;
  EXPECT_NE(output.find("/s/broken.ogg"), std::string::npos) << output;
  EXPECT_NE(output.find(menu), std::string::npos) << output;
  EXPECT_EQ(fake->StartsOf("/s/fine.ogg"), 1);
  EXPECT_EQ(fake->StartsOf("/s/broken.ogg"), 0);
  EXPECT_FALSE(audio.IsMusicPlaying(menu));

  // Asked again, as a menu asks every frame: no new line, no new attempt.
  speaker.Play("/s/broken.ogg", false);
  audio.PlayMusic(menu);
  CollectLines();
  Frames(3);
  output = CollectedLines();
  EXPECT_EQ(output, "");
  EXPECT_EQ(fake->LoadsOf("/s/broken.ogg"), 1);
  EXPECT_EQ(fake->LoadsOf(menu), 1);
  EXPECT_FALSE(speaker.sounds[0].play);
}

TEST_F(AudioManagerTest, AnEffectIsDecodedOnceSharedAndFreedWhenNothingPlaysIt) {
  Audio_C& first = MakeAudio("First");
  Audio_C& second = MakeAudio("Second");
  first.Play("/s/Vents.ogg", false);
  Frames();
  first.Play("/s/Vents.ogg", false);
  second.Play("/s/Vents.ogg", false);
  Frames();
  EXPECT_EQ(fake->StartsOf("/s/Vents.ogg"), 3);
  EXPECT_EQ(fake->LoadsOf("/s/Vents.ogg"), 1);
  EXPECT_EQ(fake->HeldSounds(), 1);

  // The end of a game state keeps a sound that still plays...
  audio.OnFree();
  EXPECT_EQ(fake->HeldSounds(), 1);
  // ...and frees it once no channel plays it.
  for (const auto& start : fake->starts) fake->Finish(start.channel);
  audio.OnFree();
  EXPECT_EQ(fake->HeldSounds(), 0);
  EXPECT_EQ(audio.EffectSoundCount(), 0);

  first.Play("/s/Vents.ogg", false);
  Frames();
  EXPECT_EQ(fake->LoadsOf("/s/Vents.ogg"), 2);
}

TEST_F(AudioManagerTest, ATrackRequestedAgainAfterStopAllFadesBackToItsVolume) {
  BeginState(1.0f, 0.6f);
  Audio_C& speaker = MakeAudio();
  speaker.Play("/m/SlowMoRumble.ogg", true);
  Frames(2 + FADE_FRAMES + 1);
  EXPECT_NEAR(fake->GetVolume(speaker.music[0].channel), 0.6f, 1e-6f);
  const Platform::SoundId firstSound = speaker.music[0].sound;

  speaker.StopAll();
  Frames(10);
  speaker.Play("/m/SlowMoRumble.ogg", true);
  Frames();
  ASSERT_TRUE(speaker.music[0].playing);
  EXPECT_FLOAT_EQ(fake->GetVolume(speaker.music[0].channel), 0.0f);
  // The new start plays the sound of the stopped one, decoded once.
  EXPECT_EQ(speaker.music[0].sound, firstSound);
  EXPECT_EQ(fake->LoadsOf("/m/SlowMoRumble.ogg"), 1);
  EXPECT_EQ(fake->HeldSounds(), 1);
  Frames(1 + FADE_FRAMES + 1);
  EXPECT_NEAR(fake->GetVolume(speaker.music[0].channel), 0.6f, 1e-6f);
}

// A track is decoded once while it is the current track: stopped and asked for again, it plays
// its sound again; the start of another track frees it, and so does its own stop once another
// track has started.
TEST_F(AudioManagerTest, AStoppedTrackStartsAgainWithoutADecodeUntilAnotherTrackStarts) {
  enum class Stop { GameCodeFadeOut, FadeOutAll, StopAll };
  struct Case {
    const char* name;
    std::string path;
    Stop stop;
    std::string other;
  };
  Audio_C& speaker = MakeAudio();
  const Case cases[] = {
      {"a preloaded track faded out by game code", MusicPath("MenuBGM", "wav"), Stop::GameCodeFadeOut, "/m/A.ogg"},
      {"a component's track faded out with it", "/m/One.ogg", Stop::FadeOutAll, "/m/B.ogg"},
      {"a component's track stopped with it", "/m/Two.ogg", Stop::StopAll, "/m/C.ogg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool preloaded = c.stop == Stop::GameCodeFadeOut;
    const auto start = [&] {
      if (preloaded) {
        audio.PlayMusic(c.path);
      } else {
        speaker.Play(c.path, true);
      }
      Frames(2 + FADE_FRAMES + 1);
    };
    const auto record = [&]() -> MusicRecord& {
      if (preloaded) return *Preloaded(c.path);
      return *std::find_if(speaker.music.begin(), speaker.music.end(),
                           [&](const MusicRecord& track) { return track.path == c.path; });
    };
    const auto stop = [&] {
      switch (c.stop) {
        case Stop::GameCodeFadeOut:
          record().fadeState = FADE_OUT;
          record().fadeStart = -1.0;
          Frames(2 + FADE_FRAMES + 1);
          break;
        case Stop::FadeOutAll:
          speaker.FadeOutAll();
          Frames();
          break;
        case Stop::StopAll:
          speaker.StopAll();
          Frames();
          break;
      }
      ASSERT_FALSE(record().playing);
    };
    start();
    stop();
    start();
    EXPECT_TRUE(record().playing);
    EXPECT_EQ(fake->LoadsOf(c.path), 1);

    stop();
    const Platform::SoundId kept = record().sound;
    speaker.Play(c.other, true);
    Frames();
    EXPECT_NE(std::find(fake->releases.begin(), fake->releases.end(), kept), fake->releases.end());
    EXPECT_EQ(record().sound, Platform::NO_SOUND);
    start();
    EXPECT_TRUE(record().playing);
    EXPECT_EQ(fake->LoadsOf(c.path), 2);
    speaker.StopAll();
    Frames();
  }

  // A track whose fade-out ends after another has started is no longer the current one.
  MusicRecord& menu = *Preloaded(cases[0].path);
  ASSERT_TRUE(menu.playing);
  const Platform::SoundId menuSound = menu.sound;
  menu.fadeState = FADE_OUT;
  menu.fadeStart = -1.0;
  Frames();
  audio.PlayMusic(MusicPath("TutorialBGM", "wav"));
  Frames(FADE_FRAMES + 2);
  EXPECT_FALSE(menu.playing);
  EXPECT_EQ(menu.sound, Platform::NO_SOUND);
  EXPECT_NE(std::find(fake->releases.begin(), fake->releases.end(), menuSound), fake->releases.end());
}

// A track the output will not start is reported once with why, and is not asked for again
// although the menu asks for it every frame.
TEST_F(AudioManagerTest, AStartTheOutputRefusesIsReportedOnceWithItsReason) {
  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {"refused by the output", MusicPath("MenuBGM", "wav"), "the output refused it"},
      {"every music channel taken", MusicPath("TutorialBGM", "wav"), "every channel plays"},
  };
  fake->unstartable = {cases[0].path};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.path == cases[1].path) {
      for (int i = 0; i < Platform::MUSIC_CHANNELS; ++i) MakeAudio().Play("/m/Busy" + std::to_string(i) + ".ogg", true);
      Frames();
    }
    CollectLines();
    for (int frame = 0; frame < 30; ++frame) {
      if (!audio.IsMusicPlaying(c.path)) audio.PlayMusic(c.path);
      Frames();
    }
    const std::string output = CollectedLines();
    EXPECT_EQ(CountLines(output), 1) << output;
    EXPECT_NE(output.find(c.path), std::string::npos) << output;
    EXPECT_NE(output.find(c.reason), std::string::npos) << output;
    EXPECT_EQ(fake->LoadsOf(c.path), 1);
    EXPECT_EQ(fake->HeldSounds(), c.path == cases[1].path ? Platform::MUSIC_CHANNELS : 0);
  }
}

TEST_F(AudioManagerTest, AMuteAcrossAStateChangeKeepsThePlayersVolume) {
  BeginState(0.8f, 0.7f);
  audio.ToggleSfxMute();
  audio.ToggleBgmMute();
  audio.OnFree();
  auto& attributes = EngineManagers::GlobalAttribManager::Instance();
  EXPECT_FLOAT_EQ(attributes.GetAttribute<float>("SFX_VOLUME", "Config"), 0.8f);
  EXPECT_FLOAT_EQ(attributes.GetAttribute<float>("BGM_VOLUME", "Config"), 0.7f);
  EXPECT_TRUE(attributes.GetAttribute<bool>("SFX_MUTED", "Config"));
  EXPECT_TRUE(attributes.GetAttribute<bool>("BGM_MUTED", "Config"));

  // The next state starts from the configuration as written.
  audio.Load();
  audio.Init();
  EXPECT_TRUE(audio.effectsMuted);
  EXPECT_TRUE(audio.musicMuted);
  EXPECT_FLOAT_EQ(audio.effectVolume, 0.0f);
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.0f);
  audio.ToggleSfxMute();
  audio.ToggleBgmMute();
  EXPECT_FLOAT_EQ(audio.effectVolume, 0.8f);
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.7f);
}

TEST_F(AudioManagerTest, TheTrackOfAReleasedComponentFadesOutAndIsFreed) {
  Audio_C& speaker = MakeAudio();
  speaker.Play("/m/SlowMoRumble.ogg", true);
  Frames();
  const Platform::ChannelId channel = speaker.music[0].channel;
  ASSERT_TRUE(fake->IsPlaying(channel));
  EngineManagers::DestroyObject(*speaker.owner);
  Frames(2 + FADE_FRAMES);
  EXPECT_FALSE(fake->IsPlaying(channel));
  EXPECT_EQ(fake->HeldSounds(), 0);
}

TEST_F(AudioManagerTest, ACopiedComponentStartsItsOwnTrack) {
  Audio_C& speaker = MakeAudio();
  speaker.Play("/m/SlowMoRumble.ogg", true);
  Frames();
  const EngineManagers::ObjectHandle copyHandle = EngineManagers::CloneObject(*speaker.owner);
  Audio_C* copy = system.GetObject(copyHandle)->GetComponent<Audio_C>();
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->music.size(), 1u);
  EXPECT_FALSE(copy->music[0].playing);
  EXPECT_EQ(copy->music[0].sound, Platform::NO_SOUND);
  Frames();
  EXPECT_EQ(fake->StartsOf("/m/SlowMoRumble.ogg"), 2);
  EXPECT_NE(copy->music[0].sound, speaker.music[0].sound);
}

using AudioManagerDeathTest = AudioFixture;

TEST_F(AudioManagerDeathTest, SoundThatCannotStartEndsTheProcessWithItsReason) {
  struct Case {
    const char* name;
    Platform::OpenResult result;
    int status;
  };
  // The low eight bits of -2 and -1.
  const Case cases[] = {{"no output at all", Platform::OpenResult::Failed, 254},
                        {"library too old", Platform::OpenResult::TooOld, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake->openResult = c.result;
    fake->openError = c.name;
    Audio_C& speaker = MakeAudio();
    speaker.Play("/s/a.ogg", false);
    EXPECT_EXIT(Frames(), testing::ExitedWithCode(c.status), std::string("Sound cannot start: ") + c.name);
  }
}

// A track is decoded beside the frames: it counts as playing from its start, frames go on while
// it decodes, and it is heard, fading in from silence over the whole fade, once decoded.
TEST_F(AudioManagerTest, ATrackDecodingBesideTheFramesPlaysFromItsStartAndFadesInOnceHeard) {
  BeginState(1.0f, 0.5f);
  const std::string menu = MusicPath("MenuBGM", "wav");
  fake->slow = {menu};
  audio.PlayMusic(menu);
  Frames(FADE_FRAMES * 2);
  MusicRecord& track = *Preloaded(menu);
  EXPECT_TRUE(audio.IsMusicPlaying(menu));
  EXPECT_TRUE(fake->starts.empty()) << "nothing to hear yet";
  EXPECT_EQ(fake->LoadsOf(menu), 1);

  fake->slow.clear();
  Frames();
  ASSERT_EQ(fake->starts.size(), 1u);
  EXPECT_FLOAT_EQ(fake->starts[0].volume, 0.0f);
  EXPECT_EQ(track.fadeState, FADE_IN);
  // The fade takes its start in the next frame, and lasts its whole time from there.
  Frames(1 + FADE_FRAMES / 2);
  EXPECT_NEAR(track.fadeVolume, 0.5f, 1e-4f);
  EXPECT_EQ(track.fadeState, FADE_IN);
  Frames(FADE_FRAMES / 2 + 1);
  EXPECT_NEAR(fake->GetVolume(track.channel), 0.5f, 1e-4f);
  EXPECT_EQ(track.fadeState, FADE_NONE);
}

// A track faded out before it is heard ends at once; its decoding is called off when another
// track starts, and one faded out while its sound is not the current one is called off at once.
TEST_F(AudioManagerTest, ATrackFadedOutBeforeItIsHeardEndsAndItsDecodingIsCalledOff) {
  const std::string menu = MusicPath("MenuBGM", "wav");
  const std::string tutorial = MusicPath("TutorialBGM", "wav");
  fake->slow = {menu, tutorial};
  audio.PlayMusic(menu);
  Frames();
  MusicRecord& menuTrack = *Preloaded(menu);
  menuTrack.fadeState = FADE_OUT;
  menuTrack.fadeStart = -1.0;
  Frames();
  EXPECT_FALSE(audio.IsMusicPlaying(menu));
  EXPECT_TRUE(fake->calledOff.empty()) << "kept for a new start while no other track has started";

  audio.PlayMusic(menu);
  Frames();
  EXPECT_TRUE(audio.IsMusicPlaying(menu));
  EXPECT_EQ(fake->LoadsOf(menu), 1) << "its decoding goes on";
  menuTrack.fadeState = FADE_OUT;
  Frames();
  audio.PlayMusic(tutorial);
  Frames();
  EXPECT_EQ(fake->calledOff, std::vector<std::string>{menu});

  fake->slow.clear();
  Frames(3);
  EXPECT_EQ(fake->StartsOf(tutorial), 1);
  EXPECT_EQ(fake->StartsOf(menu), 0);
}

// A track refused once it has decoded is reported in one line, as one refused at once, stays
// silent and is not asked for again; the game goes on meanwhile.
TEST_F(AudioManagerTest, ATrackRefusedAfterItsDecodingIsReportedOnceAndNotAskedAgain) {
  const std::string menu = MusicPath("MenuBGM", "wav");
  fake->slow = {menu};
  fake->unloadable = {menu};
  audio.PlayMusic(menu);
  CollectLines();
  Frames(5);
  EXPECT_TRUE(audio.IsMusicPlaying(menu));
  EXPECT_EQ(CollectedLines(), "");

  fake->slow.clear();
  CollectLines();
  Frames();
  const std::string output = CollectedLines();
  EXPECT_EQ(CountLines(output), 1) << output;
  EXPECT_NE(output.find(menu + " cannot be played (not a sound)"), std::string::npos) << output;
  EXPECT_FALSE(audio.IsMusicPlaying(menu));
  audio.PlayMusic(menu);
  CollectLines();
  Frames(3);
  EXPECT_EQ(CollectedLines(), "");
  EXPECT_EQ(fake->LoadsOf(menu), 1);
  EXPECT_TRUE(fake->starts.empty());
}

}  // namespace PresentationTest
