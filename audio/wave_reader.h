// Reads the samples of a RIFF WAVE file, from a file or from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sound/dsound.h"

class WaveReader {
  public:
    // The whole file is read into memory; E_INVALIDARG without a name, E_FAIL
    // when it cannot be read or is no wave this reader takes.
    HRESULT open(const std::string& fileName);
    // A copy of the bytes of a wave file.
    HRESULT openMemory(const uint8_t* data, size_t size);
    HRESULT readHeader();
    // Back to the start of the samples, with all of them left to read.
    HRESULT rewind();
    // Reads min(length, bytes left) bytes.
    HRESULT read(uint8_t* destination, uint32_t length, uint32_t* bytesRead);
    void close();

    uint32_t size() const { return size_; }
    // Valid after a successful open.
    const WAVEFORMATEX& format() const { return format_; }
    // The bytes after the format record, for formats other than PCM.
    const std::vector<uint8_t>& formatExtra() const { return formatExtra_; }

  private:
    struct Chunk {
        size_t offset = 0; // of the chunk's data
        uint32_t size = 0;
    };
    HRESULT openLoaded();
    bool findChunk(const char* id, size_t from, size_t end, Chunk& found) const;

    WAVEFORMATEX format_{};
    std::vector<uint8_t> formatExtra_;
    std::vector<uint8_t> file_; // the open file's bytes; empty when closed
    Chunk dataChunk_;
    uint32_t dataLeft_ = 0;
    Chunk riffChunk_;
    uint32_t size_ = 0;
    bool open_ = false;
};
