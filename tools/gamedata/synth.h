// Sound synthesis: oscillators, envelopes, noise and filters laid into a
// buffer of float samples, and the 16-bit PCM wave file they end up in.
#pragma once

#include <cstdint>
#include <vector>

#include "image_files.h"

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Attack, decay to the sustain level, hold, release (seconds; sustain 0..1).
struct Envelope {
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
    // Level at time t of a note lasting `length` seconds (release after it).
    float at(float t, float length) const;
};

struct Note {
    float start = 0;     // seconds
    float length = 0.1f; // seconds before the release
    float freq = 440;    // Hz at the start
    float freqEnd = 0;   // Hz at the end of the note; 0 keeps `freq`
    Wave wave = Wave::Sine;
    float volume = 0.5f;
    Envelope env;
    float vibrato = 0;   // depth in semitones
    float vibratoHz = 5; // rate
    float lowpass = 0;   // one-pole cutoff in Hz; 0 for none
    float highpass = 0;  // one-pole cutoff in Hz; 0 for none
    uint32_t seed = 1;   // noise
};

class Sound {
  public:
    explicit Sound(float seconds, int rate = 22050);

    int rate() const { return rate_; }
    const std::vector<float>& samples() const { return samples_; }
    void play(const Note& n);
    // Scales so that the loudest sample reaches `peak` (below 1: nothing clips).
    void normalize(float peak = 0.89f);
    float peak() const;

  private:
    int rate_;
    std::vector<float> samples_;
};

// Mono 16-bit PCM RIFF WAVE.
Bytes encodeWav(const Sound& s);

// Equal-tempered frequency of a MIDI note number (69 = A 440 Hz).
float midiHz(int note);
