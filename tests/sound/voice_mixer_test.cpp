/*
 * Checks the software mixer without an audio device by calling mix directly and comparing the
 * output with known samples. Duplicated voices share their sample bytes, while play state, cursor
 * and volume belong to each voice. Output is interleaved stereo, so the left value of frame n
 * stands at index 2n, and positions count bytes. The last test changes voices on one thread while
 * another mixes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/sound/voice_mixer.h"

using snd::PcmFormat;
using snd::VoiceMixer;

namespace {

const PcmFormat mono16{1, 8000, 16};

// A mono 16-bit voice at the mixer's rate holding `values` (full scale = 1).
VoiceMixer::VoiceId monoVoice(VoiceMixer& mixer, const std::vector<float>& values) {
    std::vector<uint8_t> bytes;
    for (float v : values) {
        // The cast cuts off the fraction: 0.5 becomes 16383, stored low byte first as ff 3f. Such
        // small losses are why most tests compare with a tolerance.
        int16_t s = static_cast<int16_t>(v * 32767.0f);
        bytes.push_back(static_cast<uint8_t>(s & 0xff));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xff));
    }
    VoiceMixer::VoiceId id = mixer.createVoice(mono16, bytes.size());
    mixer.writeSamples(id, 0, bytes.data(), bytes.size());
    return id;
}

std::vector<float> mixFrames(VoiceMixer& mixer, int frames) {
    // Two floats for each frame, zeroed because mix adds to what the buffer holds.
    std::vector<float> out(2 * frames, 0.0f);
    mixer.mix(out.data(), frames);
    return out;
}

} // namespace

TEST(VoiceMixer, PlayOnPlayingVoicesRestartsNone) {
    VoiceMixer mixer(8000);
    // A hundred samples keep every voice far from its end after the ten frames mixed below, so
    // none stops by itself.
    std::vector<VoiceMixer::VoiceId> voices{monoVoice(mixer, std::vector<float>(100, 0.1f))};
    for (int i = 1; i < 10; ++i)
        voices.push_back(mixer.duplicateVoice(voices[0]));
    for (auto v : voices)
        mixer.play(v, false);
    mixFrames(mixer, 10);

    // Eleven plays in quick succession: the eleventh falls on a playing voice.
    for (auto v : voices)
        mixer.play(v, false);
    mixer.play(voices[3], false);
    for (auto v : voices) {
        EXPECT_TRUE(mixer.isPlaying(v));
        EXPECT_EQ(mixer.position(v), 20u); // ten frames of two bytes
    }
}

TEST(VoiceMixer, VoiceThatEndedStopsRewindsAndReplaysFromItsStart) {
    VoiceMixer mixer(8000);
    auto voice = monoVoice(mixer, {0.5f, 0.25f, 0.125f});
    mixer.play(voice, false);
    std::vector<float> out = mixFrames(mixer, 5);
    // Index 4 is the left side of frame 2, the last of the three samples; index 6 is frame 3, the
    // first one past the end.
    EXPECT_NEAR(out[4], 0.125f, 1e-3f);
    EXPECT_EQ(out[6], 0.0f); // past the end: silence
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_EQ(mixer.position(voice), 0u);

    mixer.play(voice, false);
    out = mixFrames(mixer, 1);
    EXPECT_NEAR(out[0], 0.5f, 1e-3f);
}

TEST(VoiceMixer, StopRewinds) {
    VoiceMixer mixer(8000);
    auto voice = monoVoice(mixer, std::vector<float>(10, 0.5f));
    mixer.play(voice, false);
    mixFrames(mixer, 4);
    mixer.stop(voice);
    EXPECT_FALSE(mixer.isPlaying(voice));
    EXPECT_EQ(mixer.position(voice), 0u);
}

TEST(VoiceMixer, LoopingVoiceWrapsRound) {
    VoiceMixer mixer(8000);
    auto voice = monoVoice(mixer, {0.5f, -0.5f});
    mixer.play(voice, true);
    std::vector<float> out = mixFrames(mixer, 5);
    // The five frames run 0.5, -0.5, 0.5, -0.5, 0.5, and index 8 is the left side of the fifth,
    // where the voice is in its third round.
    EXPECT_NEAR(out[8], 0.5f, 1e-3f);
    EXPECT_TRUE(mixer.isPlaying(voice));
}

TEST(VoiceMixer, VolumeIsHundredthsOfADecibel) {
    // The gain is 10 to the power of volume / 2000: -2500 gives 10^-1.25, about 0.0562, and -10000
    // gives 10^-5.
    EXPECT_NEAR(snd::volumeToGain(-2500), 0.0562f, 1e-4f);
    EXPECT_FLOAT_EQ(snd::volumeToGain(0), 1.0f);
    EXPECT_NEAR(snd::volumeToGain(-10000), 1e-5f, 1e-7f);
    EXPECT_FLOAT_EQ(snd::volumeToGain(500), 1.0f); // above 0 is clamped

    VoiceMixer mixer(8000);
    auto voice = monoVoice(mixer, {1.0f});
    mixer.setVolume(voice, -2500);
    mixer.play(voice, false);
    EXPECT_NEAR(mixFrames(mixer, 1)[0], 0.0562f, 1e-4f);
}

TEST(VoiceMixer, MixAddsToWhatIsThereAndClamps) {
    VoiceMixer mixer(8000);
    auto a = monoVoice(mixer, {0.9f, -0.9f});
    auto b = mixer.duplicateVoice(a);
    mixer.play(a, false);
    mixer.play(b, false);
    std::vector<float> out = mixFrames(mixer, 2);
    // Both voices add 0.9, and the sum of 1.8 is held at 1.
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[2], -1.0f);

    // Over the device's 16-bit output: music near full scale does not wrap round.
    mixer.play(a, false);
    // Voice a ended and rewound in the mix above, so it starts again at 0.9. That is about 29490
    // on the 16-bit scale, and with the 30000 already there the sum of 59490 must stop at 32767.
    std::vector<int16_t> device{30000, 30000, -30000, -30000};
    mixer.mix(device.data(), 2);
    EXPECT_EQ(device[0], 32767);
    EXPECT_EQ(device[2], -32768);
}

TEST(VoiceMixer, DeviceOutputPassesThroughWhenNothingPlays) {
    VoiceMixer mixer(8000);
    // The voice exists but is never played, so the device samples, both extremes included, must
    // come back unchanged.
    monoVoice(mixer, {0.5f});
    std::vector<int16_t> device{-32768, 12345, 32767, -1};
    std::vector<int16_t> before = device;
    mixer.mix(device.data(), 2);
    EXPECT_EQ(device, before);
}

TEST(VoiceMixer, DecodesEachPcmLayoutAndResamplesToTheOutputRate) {
    // outputFramesPerFrame is the mixer's rate over the voice's, or 0 where that is not a whole
    // number.
    struct Case {
        const char* name;
        PcmFormat format;
        std::vector<uint8_t> frame; // one frame, repeated
        float left, right;
        int outputFramesPerFrame;
    };
    // 8-bit samples are unsigned around 128, so 192 is (192 - 128) / 128 = 0.5. 16-bit samples are
    // signed with the low byte first: 00 40 is 16384 / 32768 = 0.5, and 00 c0 is -0.5.
    const std::vector<Case> cases{
        {"8-bit mono", {1, 8000, 8}, {192}, 0.5f, 0.5f, 2},
        {"8-bit silence", {1, 8000, 8}, {128}, 0.0f, 0.0f, 2},
        {"8-bit stereo", {2, 16000, 8}, {0, 255}, -1.0f, 127 / 128.0f, 1},
        {"16-bit stereo", {2, 4000, 16}, {0x00, 0x40, 0x00, 0xc0}, 0.5f, -0.5f, 4},
        {"16-bit mono at 11025", {1, 11025, 16}, {0x00, 0x20}, 0.25f, 0.25f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceMixer mixer(16000);
        const int frames = 100;
        std::vector<uint8_t> bytes;
        for (int i = 0; i < frames; ++i)
            bytes.insert(bytes.end(), c.frame.begin(), c.frame.end());
        auto voice = mixer.createVoice(c.format, bytes.size());
        mixer.writeSamples(voice, 0, bytes.data(), bytes.size());
        mixer.play(voice, false);

        // A thousand frames outlast the longest case, which is 400 frames at a rate of 4000.
        std::vector<float> out = mixFrames(mixer, 1000);
        EXPECT_NEAR(out[0], c.left, 1e-3f);
        EXPECT_NEAR(out[1], c.right, 1e-3f);
        // The voice lasts its length in time: frames x 16000 / rate output frames.
        int expected = (frames * 16000 + c.format.rate - 1) / c.format.rate;
        // The division rounds up, since a begun output frame still sounds: at 11025 the 100 frames
        // last 145.1 output frames, so 146 are expected.
        if (c.outputFramesPerFrame) {
            EXPECT_EQ(expected, frames * c.outputFramesPerFrame);
        }
        // Every input frame is alike, so the last sounding output frame must equal the first
        // exactly and the next must be silent, which pins the length to the frame.
        EXPECT_EQ(out[2 * (expected - 1)], out[0]);
        EXPECT_EQ(out[2 * expected], 0.0f);
        EXPECT_FALSE(mixer.isPlaying(voice));
    }
}

TEST(VoiceMixer, DuplicatesShareSamplesButNotCursorsOrVolumes) {
    VoiceMixer mixer(8000);
    auto a = monoVoice(mixer, {0.0f, 0.0f});
    auto b = mixer.duplicateVoice(a);
    std::vector<uint8_t> loud{0x00, 0x40};
    // The offset is in bytes, so 2 means the second sample. It is written through a after b was
    // made, and b must still play it.
    mixer.writeSamples(a, 2, loud.data(), loud.size());
    EXPECT_EQ(mixer.samples(b), mixer.samples(a));

    // Only a is turned down; b must still sound at full volume, and playing b must not start a.
    mixer.setVolume(a, -10000);
    mixer.play(b, false);
    std::vector<float> out = mixFrames(mixer, 2);
    EXPECT_NEAR(out[2], 0.5f, 1e-3f);
    EXPECT_FALSE(mixer.isPlaying(a));
}

TEST(VoiceMixer, RefusesFormatsItCannotPlay) {
    VoiceMixer mixer(8000);
    // An id of 0 means no voice. The 60 bytes are a whole number of frames in the first two
    // formats, so the three channels and the 24 bits are what is refused, and in the third the
    // rate of 0.
    EXPECT_EQ(mixer.createVoice({3, 8000, 16}, 60), 0);
    EXPECT_EQ(mixer.createVoice({2, 8000, 24}, 60), 0);
    EXPECT_EQ(mixer.createVoice({2, 0, 16}, 60), 0);
    EXPECT_EQ(mixer.duplicateVoice(12345), 0);
    // Calls on a voice that does not exist do nothing.
    mixer.play(12345, false);
    EXPECT_FALSE(mixer.isPlaying(12345));
}

// A race between the two threads shows in the ThreadSanitizer build
// (TOBRIK_SANITIZE=thread, see the README's developer section).
TEST(VoiceMixer, VoicesChangeWhileAnotherThreadMixes) {
    VoiceMixer mixer(8000);
    auto first = monoVoice(mixer, std::vector<float>(64, 0.25f));
    std::atomic<bool> done{false};
    // The buffer is cleared before each round because mix adds to it. The flag is atomic since
    // both threads use it.
    std::thread audio([&] {
        std::vector<float> out(2 * 256);
        while (!done) {
            std::fill(out.begin(), out.end(), 0.0f);
            mixer.mix(out.data(), 256);
        }
    });
    std::vector<VoiceMixer::VoiceId> voices;
    for (int i = 0; i < 2000; ++i) {
        voices.push_back(mixer.duplicateVoice(first));
        // Even turns loop and every third is stopped, so the voices destroyed below are a mixture
        // of looping, once-through and stopped ones.
        mixer.play(voices.back(), i % 2 == 0);
        mixer.setVolume(voices.back(), -i);
        if (i % 3 == 0) mixer.stop(voices.back());
        // 2000 turns make 250 full batches of eight, so no duplicate is left when the loop ends.
        if (voices.size() == 8) {
            for (auto v : voices)
                mixer.destroyVoice(v);
            voices.clear();
        }
    }
    // Must come before join, which would otherwise wait for ever on the mixing loop.
    done = true;
    audio.join();
    // The original's 64 samples of two bytes must survive the destruction of every duplicate that
    // shared them.
    EXPECT_EQ(mixer.samples(first).size(), 128u);
}
