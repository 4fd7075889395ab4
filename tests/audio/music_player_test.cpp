#include <gtest/gtest.h>

#include <set>

#include "app/game_app.h"
#include "audio/music_player.h"
#include "audio/sound_bank.h"
#include "tests/support/wave_files.h"
#include "tests/support/temp_folder.h"

namespace {

class MusicPlayerTest : public ::testing::Test {
  protected:
    // Runs after a skipped test too, so close and shutdown have to work even when the sound bank
    // did not start.
    void TearDown() override {
        musicPlayer.close();
        soundBank.shutdown();
        audioAvailable = 0;
        programFolder.clear();
    }
    TempFolder folder;
};

// A 16-bit mono track of `seconds` of quiet noise in <folder>/music.
void writeTrack(const TempFolder& folder, const std::string& name, double seconds) {
    std::filesystem::create_directories(folder / "music");
    wav::Bytes samples;
    // A length of 0.05 seconds gives 1102 samples, as the half of 1102.5 is cut off.
    for (int i = 0; i < static_cast<int>(seconds * 22050); ++i)
        wav::putU16(samples, i * 7919);
    wav::writeFile(folder / ("music/" + name), wav::pcmFile(1, 22050, 16, samples));
}

} // namespace

TEST_F(MusicPlayerTest, PlayListIsReadAsWords) {
    using List = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        // The words left once the labels are dropped: L1 M L2 A B makes M track 0, A track 1 and B
        // track 2.
        List tracks;
    } cases[] = {
        {"no final newline", "L1 M L2 A B", {"M", "A", "B"}},
        {"final newline", "L1 M L2 A B\n", {"M", "A", "B"}},
        {"mixed white space", "  L1\tM\r\nL2\n\nA   B \t\r\n\n", {"M", "A", "B"}},
        {"menu track only", "L1 M L2", {"M"}},
        {"label only", "L1\n", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wav::Bytes bytes(c.text.begin(), c.text.end());
        ASSERT_TRUE(wav::writeFile(folder / "musiclist.txt", bytes));
        // The old entry shows that loading replaces the list instead of adding to it, even when
        // the file is empty.
        musicPlayer.playList = {"left over"};
        musicPlayer.loadPlayList(folder / "musiclist.txt");
        EXPECT_EQ(musicPlayer.playList, c.tracks);
    }
    musicPlayer.playList = {"left over"};
    musicPlayer.loadPlayList(folder / "missing.txt");
    EXPECT_TRUE(musicPlayer.playList.empty());
}

TEST_F(MusicPlayerTest, TrackPathsStayInTheMusicFolder) {
    programFolder = "/game";
    musicPlayer.playList = {"menu.ogg", "../secret.ogg", "sub/a.ogg", "sub\\a.ogg", "/abs.ogg",
                            "..",       "play.mp3"};
    EXPECT_EQ(musicPlayer.trackPath(0), "/game/music/menu.ogg");
    EXPECT_EQ(musicPlayer.trackPath(6), "/game/music/play.mp3");
    // Entries 1 to 5 hold a slash, a backslash or just two dots. Each gives an empty path but
    // keeps its place, so play.mp3 is still number 6.
    for (int refused = 1; refused <= 5; ++refused)
        EXPECT_EQ(musicPlayer.trackPath(refused), "");
    EXPECT_EQ(musicPlayer.trackPath(-1), "");
    EXPECT_EQ(musicPlayer.trackPath(7), "");
}

TEST_F(MusicPlayerTest, RandomPlayTrackIsNeverTheMenuTrackWhenThereIsAnother) {
    musicPlayer.playList = {};
    // An empty list also gives 0, so the result is not proof that playList holds such an entry.
    EXPECT_EQ(musicPlayer.randomPlayTrack(), 0);
    musicPlayer.playList = {"menu.ogg"};
    EXPECT_EQ(musicPlayer.randomPlayTrack(), 0);
    musicPlayer.playList = {"menu.ogg", "a.ogg"};
    EXPECT_EQ(musicPlayer.randomPlayTrack(), 1);

    musicPlayer.playList = {"menu.ogg", "a.ogg", "b.ogg", "c.ogg", "d.ogg"};
    std::set<int> seen;
    // With an even choice among four tracks, 400 draws would practically not miss one.
    for (int i = 0; i < 400; ++i)
        seen.insert(musicPlayer.randomPlayTrack());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(MusicPlayerTest, DoesNothingWhileAudioIsOff) {
    programFolder = folder.path();
    // The file exists, so the null stream below comes from audioAvailable being 0 and not from a
    // missing track.
    writeTrack(folder, "menu.wav", 0.5);
    musicPlayer.playList = {"menu.wav"};
    audioAvailable = 0;
    musicPlayer.playTrack(0);
    musicPlayer.start(true);
    EXPECT_EQ(musicPlayer.stream, nullptr);
    EXPECT_TRUE(musicPlayer.isPlaying()); // so that no caller starts a track
    musicPlayer.stop();
}

TEST_F(MusicPlayerTest, PlaysTracksAtTheMusicVolumeAndAcrossSoundRestarts) {
    if (FAILED(soundBank.init(nullptr))) GTEST_SKIP() << "no audio device";
    musicPlayer.openDevice();
    EXPECT_EQ(musicPlayer.currentTrack, 1);
    programFolder = folder.path();
    writeTrack(folder, "Menu.wav", 0.2);
    writeTrack(folder, "play.wav", 0.05);
    musicPlayer.playList = {"menu.wav", "play.wav", "missing.ogg"};
    gameApp.musicVolumeByte = 40;

    // A short track stops by itself; its name is found ignoring case.
    musicPlayer.playTrack(0);
    ASSERT_NE(musicPlayer.stream, nullptr);
    EXPECT_FALSE(musicPlayer.isPlaying());
    musicPlayer.start(false);
    EXPECT_FLOAT_EQ(musicPlayer.stream->volume(), 0.4f);
    EXPECT_TRUE(musicPlayer.isPlaying());
    ASSERT_TRUE(wav::mixesFor(0.5, 10.0));
    EXPECT_FALSE(musicPlayer.isPlaying());

    // A repeating track plays on while the sound bank restarts.
    musicPlayer.playTrack(1);
    EXPECT_EQ(musicPlayer.previousTrack, 0);
    EXPECT_EQ(musicPlayer.currentTrack, 1);
    musicPlayer.start(true);
    soundBank.shutdown();
    ASSERT_EQ(soundBank.init(nullptr), S_OK);
    double before = musicPlayer.stream->playedSeconds();
    EXPECT_TRUE(wav::playsFor(*musicPlayer.stream, before + 0.2, 10.0));
    EXPECT_TRUE(musicPlayer.isPlaying());
    musicPlayer.stop();
    EXPECT_FALSE(musicPlayer.isPlaying());

    // A track that cannot be opened leaves no stream, and nothing plays.
    musicPlayer.start(true);
    musicPlayer.playTrack(2);
    EXPECT_EQ(musicPlayer.stream, nullptr);
    EXPECT_FALSE(musicPlayer.isPlaying());
    musicPlayer.start(true);
    musicPlayer.playTrack(3);
    EXPECT_EQ(musicPlayer.stream, nullptr);
}
