// The float mixer for sound effects. A voice plays a block of PCM samples with
// its own cursor, volume and playing flag; duplicated voices share one block.
// Every call is safe against the audio thread, which calls mix().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace snd {

// 8-bit unsigned or 16-bit signed PCM, mono or stereo, any rate.
struct PcmFormat {
    int channels = 2;
    int rate = 22050;
    int bits = 16;

    int frameBytes() const { return channels * bits / 8; }
    bool valid() const;
};

// Volume in hundredths of a decibel (-10000 .. 0) as a linear gain: 10^(v/2000).
float volumeToGain(int hundredthsOfDecibel);

class VoiceMixer {
  public:
    using VoiceId = int;
    static constexpr int MIN_VOLUME = -10000;
    static constexpr int MAX_VOLUME = 0;

    explicit VoiceMixer(int outputRate);
    int outputRate() const { return outputRate_; }

    // A new voice over `bytes` bytes of silence; 0 when the format is not valid.
    VoiceId createVoice(const PcmFormat& format, size_t bytes);
    // A new voice sharing the samples of `original`; 0 when there is no such voice.
    VoiceId duplicateVoice(VoiceId original);
    void destroyVoice(VoiceId voice);

    // The samples as bytes, and writing them back; the voices that share the
    // block hear the change.
    std::vector<uint8_t> samples(VoiceId voice) const;
    void writeSamples(VoiceId voice, size_t offset, const uint8_t* data, size_t count);

    // Play on a playing voice only updates its looping flag.
    void play(VoiceId voice, bool loop);
    // Stops and rewinds.
    void stop(VoiceId voice);
    bool isPlaying(VoiceId voice) const;
    bool isLooping(VoiceId voice) const;
    // The cursor in bytes of the voice's samples.
    size_t position(VoiceId voice) const;
    void setPosition(VoiceId voice, size_t byteOffset);
    // Clamped to MIN_VOLUME .. MAX_VOLUME.
    void setVolume(VoiceId voice, int hundredthsOfDecibel);
    int volume(VoiceId voice) const;

    // Adds every playing voice into `out` (interleaved stereo, `frames` frames
    // at the output rate) and clamps the result to -1 .. 1.
    void mix(float* out, int frames);
    // The same over signed 16-bit stereo, as the audio device delivers it.
    void mix(int16_t* out, int frames);

  private:
    struct Samples {
        PcmFormat format;
        std::vector<uint8_t> bytes;
        size_t frameCount() const { return bytes.size() / format.frameBytes(); }
        float sample(size_t frame, int channel) const;
    };
    struct Voice {
        std::shared_ptr<Samples> samples;
        double cursor = 0; // in frames of the samples
        int volume = 0;
        float gain = 1;
        bool playing = false;
        bool looping = false;
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    void addVoice(Voice& voice, float* out, int frames);
    void mixLocked(float* out, int frames);

    int outputRate_;
    VoiceId nextId_ = 1;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<float> scratch_;
    mutable std::mutex mutex_;
};

} // namespace snd
