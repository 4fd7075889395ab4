/*
 * Mixes notes into one buffer of float samples and encodes the result as a wave file. Playing a
 * note runs an oscillator through two filters and the envelope and adds it to what the buffer
 * holds, so notes may overlap. Sums can pass 1, so normalize belongs after the last note and
 * before encodeWav, which clips whatever lies outside -1..1.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "audio/wave_format.h"
#include "bytes.h"
#include "vec.h"

float Envelope::at(float t, float length) const {
    if (t < 0) return 0;
    float level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = lerp(1, sustain, (t - attack) / decay);
    else
        level = sustain;
    // The stages above ignore the note's end, so the level at that moment is worked out again
    // here. With attack 0.1 and length 0.05 it is 0.5, and halfway through the release 0.25. A
    // release of 0 makes r infinite, which gives silence.
    if (t > length) {
        // Release from whatever level the note had reached.
        float held = length < attack           ? length / attack
                     : length < attack + decay ? lerp(1, sustain, (length - attack) / decay)
                                               : sustain;
        float r = (t - length) / release;
        level = r >= 1 ? 0 : held * (1 - r);
    }
    return level;
}

Sound::Sound(float seconds, int rate)
    : rate_(rate), samples_(static_cast<size_t>(seconds * rate + 0.5f), 0.0f) {}

void Sound::play(const Note& n) {
    float total = n.length + n.env.release;
    int first = static_cast<int>(n.start * rate_);
    int count = static_cast<int>(total * rate_);
    float phase = 0, low = 0, highIn = 0, highOut = 0;
    uint32_t noise = n.seed * 747796405u + 2891336453u;
    float dt = 1.0f / rate_;
    float lowK = n.lowpass > 0 ? 1 - std::exp(-2 * kPi * n.lowpass * dt) : 1;
    float highK = n.highpass > 0 ? 1 / (1 + 2 * kPi * n.highpass * dt) : 0;
    float endHz = n.freqEnd > 0 ? n.freqEnd : n.freq;
    for (int i = 0; i < count; ++i) {
        int at = first + i;
        // Skipped samples still count as time, so a note with a negative start enters partway
        // through its sweep and envelope.
        if (at < 0) continue;
        if (at >= static_cast<int>(samples_.size())) break;
        float t = i * dt;
        float k = n.length > 0 ? std::min(t / n.length, 1.0f) : 1;
        float hz = n.freq * std::pow(endHz / n.freq, k); // exponential sweep
        if (n.vibrato > 0)
            hz *= std::pow(2.0f, n.vibrato / 12 * std::sin(2 * kPi * n.vibratoHz * t));
        // Adding up the phase keeps the wave continuous while the pitch moves; dropping whole
        // turns keeps it in 0..1, where a float stays precise.
        phase += hz * dt;
        phase -= std::floor(phase);
        float v;
        switch (n.wave) {
        case Wave::Sine:
            v = std::sin(2 * kPi * phase);
            break;
        case Wave::Triangle:
            v = 4 * std::abs(phase - 0.5f) - 1;
            break;
        case Wave::Square:
            v = phase < 0.5f ? 0.8f : -0.8f;
            break;
        case Wave::Saw:
            v = 2 * phase - 1;
            break;
        default:
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits fit a float exactly and map to -1 up to just under 1.
            v = static_cast<float>(noise >> 8) / 8388608.0f - 1;
            break;
        }
        low += (v - low) * lowK;
        v = low;
        if (n.highpass > 0) {
            highOut = highK * (highOut + v - highIn);
            highIn = v;
            v = highOut;
        }
        samples_[at] += v * n.volume * n.env.at(t, n.length);
    }
}

float Sound::peak() const {
    float p = 0;
    for (float s : samples_)
        p = std::max(p, std::abs(s));
    return p;
}

// The peak is measured after the fades, so they cannot lower the final level. At 22050 Hz a fade
// is 110 samples, or half of a shorter sound so that the two never overlap. Each call fades the
// ends again.
void Sound::normalize(float target) {
    // Short fades at both ends keep the start and end free of clicks.
    size_t fade = std::min(samples_.size() / 2, static_cast<size_t>(rate_ / 200));
    for (size_t i = 0; i < fade; ++i) {
        float k = static_cast<float>(i) / fade;
        samples_[i] *= k;
        samples_[samples_.size() - 1 - i] *= k;
    }
    float p = peak();
    // Silence has no peak to divide by.
    if (p <= 0) return;
    for (float& s : samples_)
        s *= target / p;
}

Bytes encodeWav(const Sound& s) {
    ByteWriter w;
    uint32_t dataBytes = static_cast<uint32_t>(s.samples().size() * 2);
    // The format record and the samples, in the RIFF chunk after its form.
    uint32_t riffSize = 4 + 2 * wav::CHUNK_HEADER_SIZE + wav::PCM_FORMAT_SIZE + dataBytes;
    w.tag(wav::RIFF_ID);
    w.i32(static_cast<int32_t>(riffSize));
    w.tag(wav::WAVE_ID);
    w.tag(wav::FORMAT_ID);
    w.i32(wav::PCM_FORMAT_SIZE);
    w.i16(wav::FORMAT_PCM);
    w.i16(1); // mono
    w.i32(s.rate());
    w.i32(s.rate() * 2);
    w.i16(2);
    w.i16(16);
    w.tag(wav::DATA_ID);
    w.i32(static_cast<int32_t>(dataBytes));
    for (float v : s.samples()) {
        float c = std::max(-1.0f, std::min(1.0f, v));
        w.i16(static_cast<int>(std::lround(c * 32767)));
    }
    return w.data();
}

// Twelve notes double the frequency: 81 gives 880 Hz and 57 gives 220.
float midiHz(int note) {
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}
