/*
 * Opens DirectSound, sets the output format and builds sound sets, groups of buffers that let one
 * sound overlap itself. createSoundSet() reads the wave header, creates one buffer and duplicates
 * it; the SoundSet constructor then fills the first with samples. To play, a caller takes a buffer
 * from freeBuffer() and hands it to play(), which restores and refills it if its memory was lost.
 * A set owns its buffers and also its wave reader, because refilling reads the samples again.
 */
#include "audio/sound_device.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

// A lost buffer is tried this many times, 10 ms apart, before its playback is skipped.
constexpr int RESTORE_ATTEMPTS = 20;

SoundSet::SoundSet(std::vector<IDirectSoundBuffer8*> buffers, uint32_t size,
                   std::unique_ptr<WaveReader> wave)
    : buffers_(std::move(buffers)), size_(size), wave_(std::move(wave)) {
    // Filling the first buffer is enough: duplicates share its sample memory, while each has its
    // own play position.
    if (!buffers_.empty()) fillBuffer(buffers_[0], false);
    for (IDirectSoundBuffer8* b : buffers_)
        b->SetCurrentPosition(0);
}

SoundSet::~SoundSet() {
    for (IDirectSoundBuffer8* b : buffers_)
        b->Release();
}

HRESULT SoundSet::fillBuffer(IDirectSoundBuffer8* buffer, bool repeat) {
    if (!buffer || !wave_) return CO_E_NOTINITIALIZED;
    HRESULT hr = restoreBuffer(buffer, nullptr);
    if (FAILED(hr)) return hr;
    void* locked = nullptr;
    DWORD lockedBytes = 0;
    // Locking from offset 0 over the whole size cannot wrap around, so the second pointer and
    // length are not needed.
    hr = buffer->Lock(0, size_, &locked, &lockedBytes, nullptr, nullptr, 0);
    if (FAILED(hr)) return hr;
    uint8_t* out = static_cast<uint8_t*>(locked);
    // 8-bit PCM is unsigned with its rest level at 128; wider samples are signed and rest at 0.
    const uint8_t silence = wave_->format().wBitsPerSample == 8 ? 128 : 0;

    uint32_t filled = 0;
    wave_->rewind();
    hr = wave_->read(out, lockedBytes, &filled);
    // The test for filled > 0 keeps a wave that yields nothing from looping for ever. With 300
    // bytes of sound and a 1000-byte buffer, filled goes 300, 600, 900, 1000.
    if (SUCCEEDED(hr) && filled > 0 && repeat) {
        while (SUCCEEDED(hr) && filled < lockedBytes) {
            uint32_t got = 0;
            wave_->rewind();
            hr = wave_->read(out + filled, lockedBytes - filled, &got);
            filled += got;
        }
    }
    // This also runs after a failed read, so the rest of the buffer is silent rather than stale.
    // There is no return between Lock and Unlock, and the read's result is answered only after
    // unlocking.
    if (filled < lockedBytes) std::memset(out + filled, silence, lockedBytes - filled);
    buffer->Unlock(locked, lockedBytes, nullptr, 0);
    return hr;
}

// Gets back the memory of a lost buffer, but not its samples: `restored` set to true tells the
// caller to fill it again. A buffer that was not lost gives S_OK with `restored` false.
HRESULT SoundSet::restoreBuffer(IDirectSoundBuffer8* buffer, bool* restored) {
    if (restored) *restored = false;
    if (!buffer) return CO_E_NOTINITIALIZED;
    DWORD status = 0;
    HRESULT hr = buffer->GetStatus(&status);
    if (FAILED(hr)) return hr;
    if (!(status & DSBSTATUS_BUFFERLOST)) return S_OK;
    for (int attempt = 0; attempt < RESTORE_ATTEMPTS; ++attempt) {
        hr = buffer->Restore();
        // Only a buffer that is still lost is tried again; success or another error ends the loop
        // at once. The longest wait is 20 x 10 ms = 200 ms, and it blocks the calling thread.
        if (hr != DSERR_BUFFERLOST) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (FAILED(hr)) return hr;
    if (restored) *restored = true;
    return S_OK;
}

IDirectSoundBuffer8* SoundSet::freeBuffer(uint32_t* index) {
    if (buffers_.empty()) return nullptr;
    uint32_t chosen = 0;
    for (; chosen < count(); ++chosen) {
        DWORD status = 0;
        buffers_[chosen]->GetStatus(&status);
        if (!(status & DSBSTATUS_PLAYING)) break;
    }
    // All buffers are busy, so one is picked at random. It is still playing when returned, and
    // nothing here stops it.
    if (chosen == count()) chosen = static_cast<uint32_t>(std::rand()) % count();
    if (index) *index = chosen;
    return buffers_[chosen];
}

IDirectSoundBuffer8* SoundSet::buffer(uint32_t i) const {
    return i < count() ? buffers_[i] : nullptr;
}

HRESULT SoundSet::play(DWORD priority, DWORD flags, IDirectSoundBuffer8* buffer) {
    if (buffers_.empty()) return CO_E_NOTINITIALIZED;
    if (!buffer) return E_FAIL;
    bool restored = false;
    HRESULT hr = restoreBuffer(buffer, &restored);
    if (FAILED(hr)) return hr;
    // The old samples are gone, so they are read again before playing. The memory is shared across
    // the set, hence every buffer goes back to the start, not just this one.
    if (restored) {
        hr = fillBuffer(buffer, false);
        if (FAILED(hr)) return hr;
        rewindAll();
    }
    return buffer->Play(0, priority, flags);
}

HRESULT SoundSet::rewindAll() {
    // A failed HRESULT has its top bit set, so OR-ing keeps the failure visible to FAILED(). After
    // several different errors the exact code may be a mixture.
    HRESULT result = S_OK;
    for (IDirectSoundBuffer8* b : buffers_)
        result |= b->SetCurrentPosition(0);
    return result;
}

HRESULT SoundDevice::open(HWND window, DWORD level, DWORD channels, DWORD rate, DWORD bits) {
    // Letting go of an earlier device first allows open() to be called again without leaking it.
    // If a later step fails, the new device is held until release().
    release();
    HRESULT hr = DirectSoundCreate8(nullptr, &device_, nullptr);
    if (FAILED(hr)) return hr;
    hr = device_->SetCooperativeLevel(window, level);
    if (FAILED(hr)) return hr;
    return setPrimaryFormat(channels, rate, bits);
}

HRESULT SoundDevice::setPrimaryFormat(DWORD channels, DWORD rate, DWORD bits) {
    if (!device_) return CO_E_NOTINITIALIZED;
    // A primary buffer is described with size 0 and no format; its format is set separately below.
    DSBUFFERDESC desc{DSBCAPS_PRIMARYBUFFER, 0, nullptr, DS3DALG_DEFAULT};
    IDirectSoundBuffer8* primary = nullptr;
    HRESULT hr = device_->CreateSoundBuffer(&desc, &primary, nullptr);
    if (FAILED(hr)) return hr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = static_cast<WORD>(bits);
    // Two channels of 16 bits make 4 bytes per frame, and at 22050 Hz that is 88200 bytes per
    // second.
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    hr = primary->SetFormat(&format);
    primary->Release();
    return hr;
}

HRESULT SoundDevice::get3DListener(IDirectSound3DListener8** listener) {
    if (!listener) return E_INVALIDARG;
    *listener = nullptr;
    if (!device_) return CO_E_NOTINITIALIZED;
    DSBUFFERDESC desc{DSBCAPS_CTRL3D | DSBCAPS_PRIMARYBUFFER, 0, nullptr, DS3DALG_DEFAULT};
    IDirectSoundBuffer8* primary = nullptr;
    HRESULT hr = device_->CreateSoundBuffer(&desc, &primary, nullptr);
    if (FAILED(hr)) return hr;
    // The listener is an interface of the primary buffer and holds its own reference, so the
    // buffer pointer can be released next. The caller must release the listener.
    hr = primary->QueryInterface(listener);
    primary->Release();
    return hr;
}

HRESULT SoundDevice::createSoundSet(const std::string& fileName, DWORD flags, DWORD algorithm3D,
                                    DWORD count, std::unique_ptr<SoundSet>* set) {
    if (fileName.empty() || !set || count == 0) return E_INVALIDARG;
    set->reset();
    if (!device_) return CO_E_NOTINITIALIZED;
    auto wave = std::make_unique<WaveReader>();
    HRESULT hr = wave->open(fileName);
    if (FAILED(hr)) return hr;
    // Whole frames only: a stray byte after the last frame is not played.
    uint32_t block = wave->format().nBlockAlign;
    // With 4-byte frames, 1003 bytes of data give a size of 1000. A block size of 0 skips the
    // division and ends in the failure below.
    uint32_t size = block ? wave->size() - wave->size() % block : 0;
    if (size == 0) return E_FAIL;

    DSBUFFERDESC desc{flags, size, &wave->format(), algorithm3D};
    // The entries start as null so that the clean-up can tell which buffers were made.
    std::vector<IDirectSoundBuffer8*> buffers(count, nullptr);
    hr = device_->CreateSoundBuffer(&desc, &buffers[0], nullptr);
    for (DWORD i = 1; SUCCEEDED(hr) && i < count; ++i)
        hr = device_->DuplicateSoundBuffer(buffers[0], &buffers[i]);
    if (FAILED(hr)) {
        // No SoundSet owns the buffers yet, so they are released by hand here; once the set is
        // built, its destructor does it.
        for (IDirectSoundBuffer8* b : buffers)
            if (b) b->Release();
        return hr;
    }
    *set = std::make_unique<SoundSet>(std::move(buffers), size, std::move(wave));
    return hr; // DS_NO_VIRTUALIZATION is a success passed on
}

void SoundDevice::release() {
    if (device_) device_->Release();
    device_ = nullptr;
}
