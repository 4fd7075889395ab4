// Sound effects and music, synthesised. Mono 16-bit, 22050 samples a second;
// every file is normalised below full scale, so nothing clips.
#include <cmath>
#include <string>
#include <vector>

#include "art.h"
#include "rng.h"
#include "synth.h"

namespace {

void save(DataTree& tree, const std::string& path, Sound& s) {
    s.normalize();
    tree.write(path, encodeWav(s));
}

Envelope env(float attack, float decay, float sustain, float release) {
    return {attack, decay, sustain, release};
}

// ---- effects ----

void writeEffects(DataTree& tree) {
    {
        // A short bright tick.
        Sound s(0.08f);
        s.play({0, 0.01f, 2200, 1800, Wave::Sine, 0.8f, env(0.001f, 0.02f, 0.2f, 0.04f)});
        s.play({0, 0.005f, 0, 0, Wave::Noise, 0.3f, env(0.001f, 0.005f, 0, 0.01f), 0, 5, 0, 3000});
        save(tree, "sound/click.wav", s);
    }
    {
        // The hero's death: a wailing fall with a crackle under it.
        Sound s(1.3f);
        s.play(
            {0, 0.9f, 880, 110, Wave::Square, 0.45f, env(0.01f, 0.1f, 0.8f, 0.35f), 0.6f, 7, 2500});
        s.play({0.05f, 0.9f, 440, 55, Wave::Saw, 0.3f, env(0.01f, 0.2f, 0.6f, 0.3f), 0, 5, 1200});
        s.play(
            {0, 0.5f, 0, 0, Wave::Noise, 0.35f, env(0.001f, 0.3f, 0.2f, 0.3f), 0, 5, 1500, 0, 4});
        save(tree, "sound/death1.wav", s);
    }
    {
        // A monster bursts: a wet pop and a falling squeak.
        Sound s(0.45f);
        s.play(
            {0, 0.04f, 0, 0, Wave::Noise, 0.6f, env(0.001f, 0.04f, 0.1f, 0.08f), 0, 5, 3000, 0, 5});
        s.play({0, 0.3f, 700, 140, Wave::Triangle, 0.7f, env(0.002f, 0.1f, 0.5f, 0.1f), 0.3f, 18});
        save(tree, "sound/death2.wav", s);
    }
    {
        // A dot eaten: a tiny two-note blip, pleasant when it repeats.
        Sound s(0.12f);
        s.play({0, 0.03f, 988, 0, Wave::Triangle, 0.6f, env(0.002f, 0.02f, 0.5f, 0.02f)});
        s.play({0.035f, 0.04f, 1319, 0, Wave::Triangle, 0.6f, env(0.002f, 0.02f, 0.5f, 0.04f)});
        save(tree, "sound/eat.wav", s);
    }
    {
        // A power-up runs out: three falling warning beeps.
        Sound s(0.75f);
        const float notes[3] = {1046, 880, 659};
        for (int i = 0; i < 3; ++i)
            s.play({i * 0.2f, 0.12f, notes[i], 0, Wave::Square, 0.45f,
                    env(0.005f, 0.03f, 0.7f, 0.05f), 0, 5, 3500});
        save(tree, "sound/finishbonus.wav", s);
    }
    {
        // A bonus taken: a rising sparkly arpeggio.
        Sound s(0.6f);
        const int notes[5] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i) {
            s.play({i * 0.06f, 0.08f, midiHz(notes[i]), 0, Wave::Triangle, 0.5f,
                    env(0.003f, 0.05f, 0.5f, 0.15f)});
            s.play({i * 0.06f, 0.05f, midiHz(notes[i] + 12), 0, Wave::Sine, 0.2f,
                    env(0.003f, 0.04f, 0.3f, 0.1f)});
        }
        save(tree, "sound/take_bonus.wav", s);
    }
    {
        // A soft footstep.
        Sound s(0.16f);
        s.play(
            {0, 0.04f, 0, 0, Wave::Noise, 0.7f, env(0.002f, 0.05f, 0.1f, 0.06f), 0, 5, 500, 0, 6});
        s.play({0, 0.05f, 120, 70, Wave::Sine, 0.6f, env(0.002f, 0.04f, 0.2f, 0.05f)});
        save(tree, "sound/walk.wav", s);
    }
    {
        // A block blown apart: a noise burst that darkens, over a low boom.
        Sound s(0.9f);
        s.play(
            {0, 0.35f, 0, 0, Wave::Noise, 0.8f, env(0.001f, 0.15f, 0.35f, 0.4f), 0, 5, 2500, 0, 7});
        s.play({0, 0.25f, 0, 0, Wave::Noise, 0.5f, env(0.001f, 0.1f, 0.3f, 0.5f), 0, 5, 400, 0, 8});
        s.play({0, 0.4f, 110, 35, Wave::Sine, 0.9f, env(0.002f, 0.2f, 0.4f, 0.3f)});
        save(tree, "sound/explodeblock.wav", s);
    }
    {
        // The hero's shot: a quick falling zap.
        Sound s(0.22f);
        s.play({0, 0.12f, 1600, 280, Wave::Saw, 0.5f, env(0.001f, 0.06f, 0.4f, 0.06f), 0, 5, 5000});
        s.play({0, 0.1f, 3200, 560, Wave::Square, 0.15f, env(0.001f, 0.05f, 0.3f, 0.05f)});
        save(tree, "sound/fire.wav", s);
    }
}

// ---- music ----

struct Song {
    float bpm;
    int bars;
    int root;                // MIDI note of the key's tonic (octave 3)
    std::vector<int> chords; // per bar, in semitones from the tonic, minor or major by `minor`
    std::vector<bool> minor;
    bool drums;
    bool arpeggio;
    uint32_t seed;
};

// Chord tones (root, third, fifth) from `base`.
std::vector<int> triad(int base, bool minor) {
    return {base, base + (minor ? 3 : 4), base + 7};
}

void renderSong(DataTree& tree, const std::string& path, const Song& song) {
    float beat = 60 / song.bpm, bar = 4 * beat;
    Sound s(song.bars * bar + 1.5f);
    Rng rng(song.seed);
    // A four-bar melody motif, repeated with changes.
    std::vector<int> motif(32, 0);
    std::vector<bool> rest(32, false);
    int degree = 2;
    for (int i = 0; i < 32; ++i) {
        rest[i] = rng.below(10) < 3 && i % 4 != 0;
        degree = std::max(0, std::min(6, degree + rng.below(3) - 1));
        motif[i] = degree;
    }
    const int minorScale[7] = {0, 2, 3, 5, 7, 8, 10};
    for (int b = 0; b < song.bars; ++b) {
        float t0 = b * bar;
        size_t ci = b % song.chords.size();
        std::vector<int> chord = triad(song.root + song.chords[ci], song.minor[ci]);
        // Pad: the chord, soft and slow.
        for (int n : chord)
            s.play({t0, bar * 0.95f, midiHz(n + 12), 0, Wave::Triangle, 0.09f,
                    env(0.3f, 0.4f, 0.7f, 0.5f), 0.08f, 4, 1400});
        // Bass: eighths on the chord root, with a fifth now and then.
        for (int e = 0; e < 8; ++e) {
            int n = chord[0] - 12 + (e == 6 ? 7 : 0);
            if (!song.drums && e % 2) continue;
            s.play({t0 + e * beat / 2, beat * 0.4f, midiHz(n), 0, Wave::Saw, 0.22f,
                    env(0.005f, 0.1f, 0.5f, 0.05f), 0, 5, 500});
        }
        if (song.arpeggio)
            for (int e = 0; e < 16; ++e) {
                int n = chord[e % 3] + 24 + (e % 8 >= 6 ? 12 : 0);
                s.play({t0 + e * beat / 4, beat * 0.2f, midiHz(n), 0, Wave::Sine, 0.08f,
                        env(0.003f, 0.08f, 0.3f, 0.1f)});
            }
        if (song.drums) {
            for (int q = 0; q < 4; ++q) {
                float t = t0 + q * beat;
                s.play({t, 0.12f, 150, 42, Wave::Sine, 0.7f, env(0.001f, 0.1f, 0.3f, 0.08f)});
                if (q % 2 == 1) {
                    s.play({t, 0.08f, 0, 0, Wave::Noise, 0.28f, env(0.001f, 0.06f, 0.2f, 0.08f), 0,
                            5, 6000, 900, 31});
                    s.play({t, 0.05f, 190, 160, Wave::Triangle, 0.2f,
                            env(0.001f, 0.04f, 0.2f, 0.04f)});
                }
                for (int h = 0; h < 2; ++h)
                    s.play({t + h * beat / 2, 0.02f, 0, 0, Wave::Noise, h ? 0.08f : 0.12f,
                            env(0.001f, 0.02f, 0.1f, 0.03f), 0, 5, 0, 7000, 41});
            }
        } else {
            for (int q = 0; q < 4; ++q)
                s.play({t0 + q * beat + beat / 2, 0.02f, 0, 0, Wave::Noise, 0.04f,
                        env(0.001f, 0.02f, 0.1f, 0.05f), 0, 5, 0, 7000, 51});
        }
        // Lead: the motif, an octave up in the second half of the song, silent in the first bars.
        if (b >= 2 && b < song.bars - 1) {
            bool high = b >= song.bars / 2;
            int phrase = (b - 2) % 4;
            for (int e = 0; e < 8; ++e) {
                int i = phrase * 8 + e;
                if (rest[i]) continue;
                int d = motif[i] + (phrase == 3 && e >= 4 ? 2 : 0);
                int n = song.root + 24 + minorScale[d % 7] + 12 * (d / 7) + (high ? 12 : 0);
                // Land on a chord tone at the start of each bar.
                if (e == 0) n = chord[rng.below(3)] + 24 + (high ? 12 : 0);
                s.play({t0 + e * beat / 2, beat * 0.42f, midiHz(n), 0, Wave::Square, 0.1f,
                        env(0.01f, 0.08f, 0.6f, 0.1f), 0.15f, 5.5f, 2600});
            }
        }
    }
    save(tree, path, s);
}

void writeSongs(DataTree& tree) {
    // The menu: calm, arpeggios over a slow progression (A minor, F, C, G).
    renderSong(tree, "music/menu.wav",
               {96, 12, 57, {0, 8, 3, 10}, {true, false, false, false}, false, true, 7});
    // Play: driving, with drums (E minor, C, D, B minor).
    renderSong(tree, "music/play1.wav",
               {128, 20, 52, {0, 8, 10, 7}, {true, false, false, true}, true, false, 11});
    // Play: faster, with drums and arpeggios (D minor, B flat, C, A minor).
    renderSong(tree, "music/play2.wav",
               {140, 24, 50, {0, 8, 10, 7}, {true, false, false, true}, true, true, 23});
    // Label, menu track, label, play tracks; no whitespace after the last
    // word, which the play list would read as the last track again.
    tree.writeText("music/musiclist.txt", "menu menu.wav play play1.wav play2.wav");
}

} // namespace

void writeSounds(DataTree& tree) {
    writeEffects(tree);
}

void writeMusic(DataTree& tree) {
    writeSongs(tree);
}
