// Helpers of the sound tests: RIFF WAVE files built in memory, and waiting
// for the audio thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "audio/wave_format.h"
#include "platform/sound/audio_device.h"
#include "platform/sound/music_stream.h"
#include "tools/image_writers/image_writers.h"

namespace wav {

using Bytes = std::vector<uint8_t>;

inline void putU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void putU16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A chunk with its id, the given size field and payload, padded to an even length.
inline Bytes chunk(const char* id, const Bytes& payload, uint32_t sizeField) {
    Bytes out(id, id + 4);
    putU32(out, sizeField);
    out.insert(out.end(), payload.begin(), payload.end());
    if (payload.size() % 2) out.push_back(0);
    return out;
}

inline Bytes chunk(const char* id, const Bytes& payload) {
    return chunk(id, payload, static_cast<uint32_t>(payload.size()));
}

// The 16-byte PCM format record.
inline Bytes pcmFormat(int channels, int rate, int bits, uint16_t tag = FORMAT_PCM) {
    Bytes out;
    putU16(out, tag);
    putU16(out, static_cast<uint16_t>(channels));
    putU32(out, static_cast<uint32_t>(rate));
    int block = channels * bits / 8;
    putU32(out, static_cast<uint32_t>(rate * block));
    putU16(out, static_cast<uint16_t>(block));
    putU16(out, static_cast<uint16_t>(bits));
    return out;
}

// "RIFF" + form + the chunks, with the true size unless one is given.
inline Bytes riff(const std::vector<Bytes>& chunks, const char* form = WAVE_ID,
                  int64_t sizeField = -1) {
    Bytes body(form, form + 4);
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    return chunk(RIFF_ID, body,
                 sizeField < 0 ? static_cast<uint32_t>(body.size())
                               : static_cast<uint32_t>(sizeField));
}

inline Bytes pcmFile(int channels, int rate, int bits, const Bytes& samples) {
    return riff({chunk(FORMAT_ID, pcmFormat(channels, rate, bits)), chunk(DATA_ID, samples)});
}

using image_writers::writeFile;

// Polls `done` every 10 ms until it answers true or `seconds` have passed.
template <class Done> bool waitUntil(Done done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Waits until the device has mixed `mixed` more seconds of sound, the clock
// of what plays on it; false when the wall clock passes `seconds` first.
inline bool mixesFor(double mixed, double seconds) {
    const double until = snd::mixedSeconds() + mixed;
    return waitUntil([until] { return snd::mixedSeconds() >= until; }, seconds);
}

// Waits until the stream has sounded for `played` seconds of the device's
// mixing; false when it stops first or the wall clock passes `seconds`.
inline bool playsFor(const snd::MusicStream& stream, double played, double seconds) {
    bool stopped = false;
    waitUntil(
        [&] {
            stopped = !stream.isPlaying();
            return stopped || stream.playedSeconds() >= played;
        },
        seconds);
    return !stopped && stream.playedSeconds() >= played;
}

} // namespace wav
