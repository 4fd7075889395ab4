/*
 * Holds a whole RIFF WAVE file in memory, checks its layout and hands out the samples in order.
 * Both ways of opening drop the earlier file, fill file_ and meet in openLoaded(), which runs
 * readHeader() for the format and then rewind() for the data chunk. Reading copies out of file_
 * and counts dataLeft_ down; rewind() sets it back to the full size. A load that fails on its
 * contents leaves the reader closed.
 */
#include "audio/wave_reader.h"

#include <algorithm>
#include <cstring>

#include "audio/wave_format.h"
#include "platform/bytes.h"
#include "platform/os/files.h"

HRESULT WaveReader::open(const std::string& fileName) {
    if (fileName.empty()) return E_INVALIDARG;
    close();
    if (!os::readFile(fileName, file_)) {
        file_.clear();
        return E_FAIL;
    }
    return openLoaded();
}

HRESULT WaveReader::openMemory(const uint8_t* data, size_t size) {
    if (!data) return E_INVALIDARG;
    close();
    file_.assign(data, data + size);
    return openLoaded();
}

HRESULT WaveReader::openLoaded() {
    // Set before the checks, since rewind() refuses a reader that is not open; close() takes it
    // back on failure.
    open_ = true;
    HRESULT hr = readHeader();
    if (SUCCEEDED(hr)) hr = rewind();
    if (FAILED(hr)) {
        close();
        return hr;
    }
    size_ = dataChunk_.size;
    return S_OK;
}

// Chunks follow one another within [from, end), each padded to an even length.
// A chunk whose size reaches past `end` ends the search unfound.
bool WaveReader::findChunk(const char* id, size_t from, size_t end, Chunk& found) const {
    size_t pos = from;
    // The padding of an odd last chunk can put pos one past end, where the unsigned end - pos
    // would wrap, so pos <= end is tested first.
    while (pos <= end && end - pos >= wav::CHUNK_HEADER_SIZE) {
        uint32_t size = readLe32(&file_[pos + wav::CHUNK_SIZE]);
        size_t start = pos + wav::CHUNK_HEADER_SIZE;
        if (size > end - start) return false;
        if (std::memcmp(&file_[pos], id, 4) == 0) {
            found = {start, size};
            return true;
        }
        // The size does not count the padding byte: a 5-byte payload starting at 20 puts the next
        // header at 26.
        pos = start + size + (size & 1);
    }
    return false;
}

HRESULT WaveReader::readHeader() {
    format_ = {};
    formatExtra_.clear();
    if (file_.size() < wav::RIFF_HEADER_SIZE || std::memcmp(file_.data(), wav::RIFF_ID, 4) != 0)
        return E_FAIL;
    uint32_t riffSize = readLe32(&file_[wav::RIFF_SIZE]);
    // The size counts from byte 8 and includes the four-byte form, so a 44-byte file may state 4
    // to 36.
    if (riffSize < 4 || riffSize > file_.size() - wav::CHUNK_HEADER_SIZE) return E_FAIL;
    if (std::memcmp(&file_[wav::RIFF_FORM], wav::WAVE_ID, 4) != 0) return E_FAIL;
    riffChunk_ = {wav::CHUNK_HEADER_SIZE, riffSize};

    Chunk fmt;
    if (!findChunk(wav::FORMAT_ID, wav::RIFF_HEADER_SIZE, wav::CHUNK_HEADER_SIZE + size_t{riffSize},
                   fmt) ||
        fmt.size < wav::PCM_FORMAT_SIZE)
        return E_FAIL;
    const uint8_t* p = file_.data() + fmt.offset;
    WAVEFORMATEX f{};
    f.wFormatTag = readLe16(p + wav::FORMAT_TAG);
    f.nChannels = readLe16(p + wav::FORMAT_CHANNELS);
    f.nSamplesPerSec = readLe32(p + wav::FORMAT_RATE);
    f.nAvgBytesPerSec = readLe32(p + wav::FORMAT_BYTE_RATE);
    f.nBlockAlign = readLe16(p + wav::FORMAT_BLOCK_ALIGN);
    f.wBitsPerSample = readLe16(p + wav::FORMAT_BITS);
    if (f.wFormatTag != WAVE_FORMAT_PCM) {
        if (fmt.size < wav::EXTENDED_FORMAT_SIZE) return E_FAIL;
        f.cbSize = readLe16(p + wav::FORMAT_EXTRA_SIZE);
        // A 40-byte record has room for at most 40 - 18 = 22 extra bytes.
        if (f.cbSize > fmt.size - wav::EXTENDED_FORMAT_SIZE) return E_FAIL;
        formatExtra_.assign(p + wav::EXTENDED_FORMAT_SIZE,
                            p + wav::EXTENDED_FORMAT_SIZE + f.cbSize);
    }
    format_ = f;
    return S_OK;
}

HRESULT WaveReader::rewind() {
    if (!open_) return CO_E_NOTINITIALIZED;
    if (!findChunk(wav::DATA_ID, riffChunk_.offset + 4, riffChunk_.offset + riffChunk_.size,
                   dataChunk_))
        return E_FAIL;
    dataLeft_ = dataChunk_.size;
    return S_OK;
}

HRESULT WaveReader::read(uint8_t* destination, uint32_t length, uint32_t* bytesRead) {
    if (!destination || !bytesRead) return E_INVALIDARG;
    *bytesRead = 0;
    if (!open_) return CO_E_NOTINITIALIZED;
    uint32_t count = std::min(length, dataLeft_);
    // With 400 of 1000 bytes left, reading goes on at byte 600 of the samples. At the end count is
    // 0 and the call still succeeds, so callers must look at bytesRead.
    const uint8_t* from = file_.data() + dataChunk_.offset + (dataChunk_.size - dataLeft_);
    std::copy(from, from + count, destination);
    dataLeft_ -= count;
    *bytesRead = count;
    return S_OK;
}

void WaveReader::close() {
    file_.clear();
    file_.shrink_to_fit();
    open_ = false;
    dataChunk_ = {};
    riffChunk_ = {};
    dataLeft_ = 0;
    size_ = 0;
}
