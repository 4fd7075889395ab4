// Any bytes as a wave file: the header read, the samples read in pieces,
// rewound and read again to the same count.
#include <cstdlib>

#include "audio/wave_reader.h"

namespace {

uint32_t readAll(WaveReader& wave) {
    uint8_t buffer[1000];
    uint32_t total = 0, got = 0;
    do {
        if (FAILED(wave.read(buffer, sizeof buffer, &got))) std::abort();
        if (got > sizeof buffer) std::abort();
        total += got;
    } while (got > 0);
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveReader wave;
    if (FAILED(wave.openMemory(data, size))) return 0;
    if (wave.size() > size) std::abort();
    uint32_t first = readAll(wave);
    if (first != wave.size()) std::abort();
    if (FAILED(wave.rewind()) || readAll(wave) != first) std::abort();
    wave.close();
    return 0;
}
