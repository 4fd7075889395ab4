// The effects and music read with the game's wave reader and play list, and
// none of them clips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "audio/music_player.h"
#include "audio/wave_reader.h"
#include "platform/sound/audio_device.h"
#include "platform/sound/music_stream.h"
#include "tests/gamedata/game_files.h"

namespace {

// Dividing the sample count by the rate gives seconds only for one channel, which expectPlainPcm
// checks. peak widens each sample to int first, because the absolute value of -32768 does not fit
// in 16 bits; without samples it is 0.
struct Wave {
    WAVEFORMATEX format{};
    std::vector<int16_t> samples;
    float seconds() const { return float(samples.size()) / format.nSamplesPerSec; }
    int peak() const {
        int p = 0;
        for (int16_t s : samples)
            p = std::max(p, std::abs(int(s)));
        return p;
    }
};

// Checks with EXPECT because ASSERT cannot be used in a function that returns a value.
Wave readWave(const std::string& relative) {
    Wave w;
    WaveReader reader;
    EXPECT_EQ(reader.open(gamePath(relative)), S_OK) << relative;
    w.format = reader.format();
    std::vector<uint8_t> bytes(reader.size());
    uint32_t got = 0;
    EXPECT_EQ(reader.read(bytes.data(), reader.size(), &got), S_OK);
    // Sized by the bytes really read, two per sample, not by the size the reader announced.
    w.samples.resize(got / 2);
    std::memcpy(w.samples.data(), bytes.data(), w.samples.size() * 2);
    return w;
}

// Format tag 1 is uncompressed PCM, the only layout for which the raw bytes can be taken as 16-bit
// samples.
void expectPlainPcm(const Wave& w) {
    EXPECT_EQ(w.format.wFormatTag, 1);
    EXPECT_EQ(w.format.nChannels, 1);
    EXPECT_EQ(w.format.nSamplesPerSec, 22050u);
    EXPECT_EQ(w.format.wBitsPerSample, 16);
    // Loud enough to hear, below full scale so that nothing clips.
    EXPECT_GT(w.peak(), 16000);
    EXPECT_LT(w.peak(), 32000);
}

} // namespace

TEST(Audio, TheNineEffectsAreShortAndDifferent) {
    const char* names[] = {"click.wav", "death1.wav",       "death2.wav",
                           "eat.wav",   "finishbonus.wav",  "take_bonus.wav",
                           "walk.wav",  "explodeblock.wav", "fire.wav"};
    std::vector<Wave> effects;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        effects.push_back(readWave(std::string("sound/") + name));
        expectPlainPcm(effects.back());
        EXPECT_GT(effects.back().seconds(), 0.05f);
        EXPECT_LT(effects.back().seconds(), 1.5f);
    }
    // Compares each pair once, so that no effect is a copy of another under a different name.
    for (size_t a = 0; a < effects.size(); ++a)
        for (size_t b = a + 1; b < effects.size(); ++b)
            EXPECT_NE(effects[a].samples, effects[b].samples) << names[a] << " " << names[b];
}

TEST(Audio, ThePlayListNamesAMenuTrackAndPlayTracksThatPlay) {
    MusicPlayer player;
    player.loadPlayList(gamePath("music/musiclist.txt"));
    ASSERT_GE(player.playList.size(), 3u); // the menu track and two play tracks at least
    // Without an audio device the files are still read and measured; only opening them as streams
    // is left out.
    bool device = snd::openAudioDevice();
    for (const std::string& track : player.playList) {
        SCOPED_TRACE(track);
        Wave w = readWave("music/" + track);
        expectPlainPcm(w);
        EXPECT_GT(w.seconds(), 25);
        EXPECT_LT(w.seconds(), 60);
        if (device) {
            EXPECT_NE(snd::MusicStream::open(gamePath("music/" + track)), nullptr);
        }
    }
    // No white space after the last track, which would read as that track once more.
    std::string text = readGameText("music/musiclist.txt");
    // The list gave at least three tracks, so the text is not empty and back() is valid. The cast
    // is needed because isspace is undefined for negative char values.
    EXPECT_FALSE(std::isspace(static_cast<unsigned char>(text.back())));
}
