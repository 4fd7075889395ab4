#include <gtest/gtest.h>

#include "platform/sound/audio_device.h"
#include "platform/sound/music_stream.h"
#include "tests/support/named_pipe.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wave_files.h"

using snd::MusicStream;

namespace {

// A 16-bit mono track of `seconds` of a quiet square wave.
std::string writeTrack(const TempFolder& folder, const char* name, double seconds) {
    const int rate = 22050;
    wav::Bytes samples;
    // The sign flips every 50 samples, which makes a wave of 220.5 Hz; 0xf830 is -2000 as a signed
    // 16-bit value.
    for (int i = 0; i < static_cast<int>(seconds * rate); ++i)
        wav::putU16(samples, (i / 50) % 2 ? 2000 : 0xf830);
    std::string path = folder / name;
    wav::writeFile(path, wav::pcmFile(1, rate, 16, samples));
    return path;
}

class MusicStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!snd::openAudioDevice()) GTEST_SKIP() << "no audio device";
        ASSERT_FALSE(folder.path().empty());
    }
    TempFolder folder;
};

} // namespace

// Does without the fixture, so it also runs on a machine with no audio device.
TEST(MusicStream, MissingOrUndecodableFileGivesNoStream) {
    TempFolder folder;
    EXPECT_EQ(MusicStream::open(folder / "missing.ogg"), nullptr);
    wav::writeFile(folder / "noise.ogg", wav::Bytes(4000, 0x5a));
    EXPECT_EQ(MusicStream::open(folder / "noise.ogg"), nullptr);
}

TEST_F(MusicStreamTest, ShortTrackStopsPlayingByItself) {
    auto stream = MusicStream::open(writeTrack(folder, "short.wav", 0.2));
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->isPlaying());
    stream->play();
    EXPECT_TRUE(stream->isPlaying());
    ASSERT_TRUE(wav::mixesFor(0.5, 10.0));
    EXPECT_FALSE(stream->isPlaying());
}

TEST_F(MusicStreamTest, RepeatingTrackPlaysOnUntilStopped) {
    auto stream = MusicStream::open(writeTrack(folder, "loop.wav", 0.05));
    ASSERT_NE(stream, nullptr);
    stream->setRepeat(true);
    stream->play();
    // Four times its length, and it plays on.
    EXPECT_TRUE(wav::playsFor(*stream, 0.2, 10.0));
    EXPECT_TRUE(stream->isPlaying());
    stream->stop();
    EXPECT_FALSE(stream->isPlaying());
}

TEST_F(MusicStreamTest, APipeInATracksPlaceGivesNoStreamAndDoesNotWait) {
    const std::string pipe = folder / "track.ogg";
    ASSERT_TRUE(makeNamedPipe(pipe));
    EXPECT_TRUE(
        returnsWithoutWaitingOn({pipe}, [&] { EXPECT_EQ(MusicStream::open(pipe), nullptr); }));
}

TEST_F(MusicStreamTest, OneTrackSoundsAtATime) {
    // Three seconds each, so that neither track should reach its end during the checks and a stop
    // can be put down to the other stream.
    auto first = MusicStream::open(writeTrack(folder, "first.wav", 3.0));
    auto second = MusicStream::open(writeTrack(folder, "second.wav", 3.0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->play();
    second->play();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    first->stop(); // stopping the silent one leaves the other alone
    EXPECT_TRUE(second->isPlaying());
    second.reset(); // freeing a playing stream stops it
    // The first stream is not resumed when the one that silenced it goes away.
    EXPECT_FALSE(first->isPlaying());
}
