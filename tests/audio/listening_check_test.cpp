// A check by ear, not run by default: with a real audio device,
//   build/tests/test_audio --gtest_also_run_disabled_tests --gtest_filter='Listening*'
// plays a music track and the nine effects over it, one by one, at full volume
// and then at -25 dB. TOBRIK_SOUND_TREE names a data tree (a folder holding
// "sound" and "music/musiclist.txt", such as build/game) to hear its files;
// without it, tones made here stand in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/game_app.h"
#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wave_files.h"

namespace {

const char* const EFFECT_NAMES[] = {"click.wav", "death1.wav",       "death2.wav",
                                    "eat.wav",   "finishbonus.wav",  "take_bonus.wav",
                                    "walk.wav",  "explodeblock.wav", "fire.wav"};

// 16-bit mono: a sum of sine tones at `frequencies`, faded out over `seconds`.
wav::Bytes tone(std::initializer_list<double> frequencies, double seconds, int rate,
                double loudness) {
    wav::Bytes samples;
    const int count = static_cast<int>(seconds * rate);
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate, v = 0;
        for (double f : frequencies)
            v += std::sin(2 * M_PI * f * t);
        v *= loudness / frequencies.size() * (1.0 - static_cast<double>(i) / count);
        wav::putU16(samples, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
    }
    return wav::pcmFile(1, rate, 16, samples);
}

void makeTree(const TempFolder& folder) {
    std::filesystem::create_directories(folder / "sound");
    std::filesystem::create_directories(folder / "music");
    double pitch = 330;
    for (const char* name : EFFECT_NAMES) {
        wav::writeFile(folder / (std::string("sound/") + name), tone({pitch}, 0.4, 22050, 0.8));
        pitch *= 1.12;
    }
    wav::writeFile(folder / "music/menu.wav", tone({110, 165, 220}, 8.0, 44100, 0.3));
    std::string list = "menu menu.wav play menu.wav\n";
    wav::writeFile(folder / "music/musiclist.txt", wav::Bytes(list.begin(), list.end()));
}

} // namespace

TEST(ListeningCheck, DISABLED_NineEffectsOverAMusicTrack) {
    TempFolder made;
    const char* tree = std::getenv("TOBRIK_SOUND_TREE");
    if (!tree) makeTree(made);
    InFolder inTree(tree ? std::string(tree) : made.path());
    ASSERT_TRUE(inTree.entered());
    programFolder = std::filesystem::current_path().string();

    if (FAILED(soundBank.init(nullptr))) GTEST_SKIP() << "no audio device";
    for (const char* name : EFFECT_NAMES)
        soundBank.load(name);
    musicPlayer.openDevice();
    musicPlayer.loadPlayList("music//musiclist.txt");
    gameApp.musicVolumeByte = 60;
    musicPlayer.playTrack(0);
    musicPlayer.start(true);
    EXPECT_TRUE(musicPlayer.isPlaying());

    for (float volume : {0.0f, -2500.0f}) {
        for (const char* name : EFFECT_NAMES) {
            std::printf("%s at %.0f\n", name, volume);
            soundBank.play(name, 0, volume);
            EXPECT_TRUE(soundBank.isPlaying(name)) << name;
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            soundBank.releaseFinished();
        }
    }
    musicPlayer.close();
    soundBank.shutdown();
    audioAvailable = 0;
}
