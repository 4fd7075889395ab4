#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

#include "app/game_app.h"
#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "data/options.h"
#include "platform/sound/audio_device.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wave_files.h"

namespace {

// 8-bit mono at 8000 Hz, `seconds` long.
wav::Bytes effect(double seconds) {
    // One byte per sample, so 3.0 seconds take 24000 bytes and 0.05 seconds take 400.
    wav::Bytes samples(static_cast<size_t>(seconds * 8000));
    // Twenty samples at 116 and twenty at 140 make a square wave of 200 Hz, 12 steps either side
    // of 128, the silent level of 8-bit sound.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 20) % 2 ? 140 : 116;
    return wav::pcmFile(1, 8000, 8, samples);
}

// The bank over a working folder of its own, with the effects in "sound".
class SoundBankTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (FAILED(soundBank.init(nullptr))) GTEST_SKIP() << "no audio device";
        std::filesystem::create_directories(folder / "sound");
        write("click.wav", effect(3.0));
        write("fire.wav", effect(3.0));
        write("eat.wav", effect(0.05));
        write("broken.wav", wav::Bytes(100, 'x'));
        write("empty.wav", wav::pcmFile(1, 8000, 8, {}));
        inFolder.emplace(folder.path());
        ASSERT_TRUE(inFolder->entered());
    }
    void TearDown() override {
        options.soundOn = 1;
        soundBank.shutdown();
        audioAvailable = 0;
        inFolder.reset();
    }
    void write(const std::string& name, const wav::Bytes& bytes) {
        ASSERT_TRUE(wav::writeFile(folder / ("sound/" + name), bytes));
    }

    TempFolder folder;
    std::optional<InFolder> inFolder;
};

} // namespace

TEST_F(SoundBankTest, ElevenQuickShotsSoundTenBuffers) {
    soundBank.load("click.wav");
    soundBank.load("fire.wav");
    // Numbers follow the order of loading from 0. An unknown name also gives 0, so fire.wav is
    // loaded second to tell the two apart.
    EXPECT_EQ(soundBank.indexOf("fire.wav"), 1);
    EXPECT_FALSE(soundBank.isPlaying("fire.wav"));

    for (int shot = 0; shot < 11; ++shot)
        soundBank.play("fire.wav", 0, -2500.9f);
    ASSERT_EQ(playingChannels.size(), 11u);
    // The set keeps one copy of each pointer: eleven playbacks on ten buffers means that two
    // entries share a buffer.
    std::set<IDirectSoundBuffer8*> buffers;
    for (const SoundChannel& channel : playingChannels) {
        buffers.insert(channel.buffer);
        DWORD status = 0;
        channel.buffer->GetStatus(&status);
        EXPECT_TRUE(status & DSBSTATUS_PLAYING);
        LONG volume = 0;
        channel.buffer->GetVolume(&volume);
        // The volume is in hundredths of a decibel, and its fraction is cut off towards zero:
        // -2500.9 becomes -2500, not -2501.
        EXPECT_EQ(volume, -2500);
    }
    EXPECT_EQ(buffers.size(), 10u);
    EXPECT_TRUE(soundBank.isPlaying("fire.wav"));
    EXPECT_FALSE(soundBank.isPlaying("click.wav"));

    // Still playing: nothing is dropped.
    soundBank.releaseFinished();
    EXPECT_EQ(playingChannels.size(), 11u);
}

TEST_F(SoundBankTest, EffectsThatFailedToLoadPlayNothing) {
    soundBank.load("click.wav");
    // The last name leads to a file that exists, so it is the path in the name that is refused.
    for (const char* name : {"missing.wav", "broken.wav", "empty.wav", "../sound/fire.wav"})
        soundBank.load(name);
    for (const char* name : {"missing.wav", "broken.wav", "empty.wav", "../sound/fire.wav"}) {
        SCOPED_TRACE(name);
        // A failed load still takes a number, so the effects loaded after it are not shifted.
        // click.wav already holds 0, the answer for unknown names.
        EXPECT_GT(soundBank.indexOf(name), 0);
        soundBank.play(name, 0, 0);
        EXPECT_TRUE(playingChannels.empty());
        EXPECT_FALSE(soundBank.isPlaying(name));
    }
    soundBank.releaseFinished();

    // A name that was not loaded plays the first effect.
    soundBank.play("never loaded.wav", 0, 0);
    EXPECT_EQ(playingChannels.size(), 1u);
    EXPECT_TRUE(soundBank.isPlaying("click.wav"));
}

TEST_F(SoundBankTest, GameSoundsPlayAtTheSoundVolumeSettingAndNotWithSoundOff) {
    soundBank.load("click.wav");
    const BYTE savedVolume = gameApp.soundVolumeByte;
    struct Case {
        BYTE volume;
        int32_t soundOn;
        size_t playing;
        LONG hundredthsOfDecibels;
    };
    const Case cases[] = {{100, 1, 1, 0}, {75, 1, 1, -2500}, {50, 1, 1, -5000}, {100, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume * 10 + c.soundOn);
        stopPlayingChannels();
        gameApp.soundVolumeByte = c.volume;
        options.soundOn = c.soundOn;
        playGameSound("click.wav");
        ASSERT_EQ(playingChannels.size(), c.playing);
        if (!c.playing) continue;
        LONG volume = 1;
        playingChannels.front().buffer->GetVolume(&volume);
        EXPECT_EQ(volume, c.hundredthsOfDecibels);
    }
    gameApp.soundVolumeByte = savedVolume;
}

TEST_F(SoundBankTest, FinishedPlaybacksAreDroppedOncePerFrame) {
    soundBank.load("click.wav");
    soundBank.load("eat.wav");
    soundBank.play("click.wav", 0, 0);
    soundBank.play("eat.wav", 0, 0);
    // Counted on the mixer's clock: eat.wav (0.05 s) is over, click.wav (3 s) not.
    const double start = snd::mixedSeconds();
    ASSERT_TRUE(wav::mixesFor(0.3, 10.0));
    ASSERT_LT(snd::mixedSeconds() - start, 3.0);
    EXPECT_FALSE(soundBank.isPlaying("eat.wav"));
    EXPECT_EQ(playingChannels.size(), 2u);
    soundBank.releaseFinished();
    ASSERT_EQ(playingChannels.size(), 1u);
    EXPECT_TRUE(soundBank.isPlaying("click.wav"));

    // The effect that ended plays again from its start.
    soundBank.play("eat.wav", 0, 0);
    EXPECT_TRUE(soundBank.isPlaying("eat.wav"));

    // Shutting down stops everything still playing.
    soundBank.shutdown();
    EXPECT_TRUE(playingChannels.empty());
    EXPECT_EQ(soundBank.indexOf("click.wav"), 0);
}

TEST_F(SoundBankTest, ARestartStopsEverythingAndLoadsTheGameEffectsInOrder) {
    const char* effects[] = {"click.wav", "death1.wav",       "death2.wav",
                             "eat.wav",   "finishbonus.wav",  "take_bonus.wav",
                             "walk.wav",  "explodeblock.wav", "fire.wav"};
    for (const char* name : effects)
        write(name, effect(0.5));
    // Loaded first, fire.wav has number 0 here; after the restart it must be 8, which shows that
    // the old list was thrown away.
    soundBank.load("fire.wav");
    soundBank.play("fire.wav", 0, 0);
    ASSERT_EQ(playingChannels.size(), 1u);

    restartSoundBank(nullptr);
    EXPECT_TRUE(playingChannels.empty());
    EXPECT_FALSE(soundBank.isPlaying("fire.wav"));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(soundBank.indexOf(effects[i]), i) << effects[i];
    soundBank.play("walk.wav", 0, 0);
    EXPECT_TRUE(soundBank.isPlaying("walk.wav"));
}

TEST_F(SoundBankTest, SoundSwitchedOffStopsEveryEffectAtTheNextFrame) {
    soundBank.load("click.wav");
    soundBank.load("fire.wav");
    soundBank.play("click.wav", 0, 0);
    soundBank.play("fire.wav", 0, 0);
    options.soundOn = 0;
    // Both effects last three seconds, so it is the option and not their end that empties the
    // list.
    soundBank.releaseFinished();
    EXPECT_TRUE(playingChannels.empty());
    EXPECT_FALSE(soundBank.isPlaying("click.wav"));
    EXPECT_FALSE(soundBank.isPlaying("fire.wav"));
}

TEST_F(SoundBankTest, BuffersAreFilledFromTheStartOfTheWave) {
    // Sets whose buffers are longer than their wave, to see what fills the rest.
    struct Case {
        const char* name;
        int bits;
        bool repeat;
        // What the ten bytes of the buffer should hold after the four bytes of the wave. Silence
        // is 128 in 8-bit sound and 0 in 16-bit sound; a repeated wave fits twice and then gives
        // its first two bytes.
        wav::Bytes expected;
    } cases[] = {
        {"8-bit padded with 128", 8, false, {1, 2, 3, 4, 128, 128, 128, 128, 128, 128}},
        {"16-bit padded with 0", 16, false, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0}},
        {"repeated", 8, true, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2}},
    };
    IDirectSound8* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
    ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wave = std::make_unique<WaveReader>();
        // The same four bytes are four samples at 8 bits but two at 16 bits.
        wav::Bytes file = wav::pcmFile(1, 8000, c.bits, {1, 2, 3, 4});
        ASSERT_EQ(wave->openMemory(file.data(), file.size()), S_OK);
        DSBUFFERDESC desc{DSBCAPS_CTRLVOLUME, 10, &wave->format(), DS3DALG_DEFAULT};
        IDirectSoundBuffer8* buffer = nullptr;
        ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        // The set takes over the reader and fills the buffer without repeating, so the padded
        // cases need no further call.
        SoundSet set({buffer}, 10, std::move(wave));
        if (c.repeat) set.fillBuffer(buffer, true);

        void* bytes = nullptr;
        DWORD count = 0;
        ASSERT_EQ(buffer->Lock(0, 10, &bytes, &count, nullptr, nullptr, 0), DS_OK);
        EXPECT_EQ(wav::Bytes(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + count),
                  c.expected);
        buffer->Unlock(bytes, count, nullptr, 0);
        EXPECT_EQ(set.buffer(0), buffer);
        EXPECT_EQ(set.buffer(1), nullptr);
    }
    // Each set has gone out of scope by now, so the device object is released last.
    ds->Release();
}

// The device stays open for the whole process once a test has opened it, so
// this one runs in a process of its own.
TEST(SoundBankWithoutDeviceDeathTest, AudioIsOffAndEveryCallIsHarmless) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            EXPECT_FALSE(snd::audioDeviceOpen());
            EXPECT_TRUE(FAILED(soundBank.init(nullptr)));
            EXPECT_EQ(audioAvailable, 0);
            soundBank.load("fire.wav");
            EXPECT_EQ(soundBank.indexOf("fire.wav"), 0);
            soundBank.play("fire.wav", 0, 0);
            EXPECT_TRUE(playingChannels.empty());
            EXPECT_FALSE(soundBank.isPlaying("fire.wav"));
            soundBank.releaseFinished();
            soundBank.shutdown();

            musicPlayer.openDevice();
            musicPlayer.playList = {"menu.ogg"};
            musicPlayer.playTrack(0);
            musicPlayer.start(false);
            EXPECT_EQ(musicPlayer.stream, nullptr);
            EXPECT_TRUE(musicPlayer.isPlaying());
            musicPlayer.close();
            std::_Exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}
