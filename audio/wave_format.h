// The layout of RIFF WAVE sound files, written down once for the wave
// reader, the data generator and the sound tests' file builder.
//
// A file is "RIFF", the size of what follows, "WAVE", then chunks: a
// four-character id, the size of the payload and the payload, padded to an
// even length. The "fmt " chunk holds the format record, the "data" chunk
// the samples. Numbers are little-endian.
#pragma once

namespace wav {

inline constexpr char RIFF_ID[] = "RIFF";
inline constexpr char WAVE_ID[] = "WAVE";
inline constexpr char FORMAT_ID[] = "fmt ";
inline constexpr char DATA_ID[] = "data";

// The RIFF chunk's header: id, size, form.
constexpr int RIFF_SIZE = 4;
constexpr int RIFF_FORM = 8;
constexpr int RIFF_HEADER_SIZE = 12;

// Any chunk's header: id, size of the payload.
constexpr int CHUNK_SIZE = 4;
constexpr int CHUNK_HEADER_SIZE = 8;

// The format record.
constexpr int FORMAT_TAG = 0; // 1: PCM
constexpr int FORMAT_CHANNELS = 2;
constexpr int FORMAT_RATE = 4; // samples per second
constexpr int FORMAT_BYTE_RATE = 8;
constexpr int FORMAT_BLOCK_ALIGN = 12; // bytes per sample of all channels
constexpr int FORMAT_BITS = 14;
// Records of other tags than PCM go on with the size of extra bytes, which follow it.
constexpr int FORMAT_EXTRA_SIZE = 16;
constexpr int PCM_FORMAT_SIZE = 16;
constexpr int EXTENDED_FORMAT_SIZE = 18;
constexpr int FORMAT_PCM = 1;

} // namespace wav
