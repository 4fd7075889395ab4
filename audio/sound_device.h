// The sound device, and sets of buffers that play one wave several times at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/wave_reader.h"
#include "platform/sound/dsound.h"

// Buffer 0 holds the wave's samples; buffers 1 .. count-1 are its duplicates
// and share them.
class SoundSet {
  public:
    SoundSet(std::vector<IDirectSoundBuffer8*> buffers, uint32_t size,
             std::unique_ptr<WaveReader> wave);
    virtual ~SoundSet();
    SoundSet(const SoundSet&) = delete;
    SoundSet& operator=(const SoundSet&) = delete;

    // Fills the buffer from the start of the wave; what the wave does not cover
    // is the wave again with `repeat`, silence without.
    HRESULT fillBuffer(IDirectSoundBuffer8* buffer, bool repeat);
    // Restores a lost buffer, trying a bounded number of times.
    HRESULT restoreBuffer(IDirectSoundBuffer8* buffer, bool* restored);
    // The first buffer that does not play; when all play, one chosen by rand().
    IDirectSoundBuffer8* freeBuffer(uint32_t* index = nullptr);
    // None when i is not below the count.
    IDirectSoundBuffer8* buffer(uint32_t i) const;
    // Plays the buffer, refilling the set first when it had been lost; a buffer
    // that cannot be restored does not play.
    HRESULT play(DWORD priority, DWORD flags, IDirectSoundBuffer8* buffer);
    HRESULT rewindAll();

    uint32_t count() const { return static_cast<uint32_t>(buffers_.size()); }
    uint32_t size() const { return size_; }

  private:
    std::vector<IDirectSoundBuffer8*> buffers_;
    uint32_t size_;
    std::unique_ptr<WaveReader> wave_;
};

class SoundDevice {
  public:
    SoundDevice() = default;
    ~SoundDevice() { release(); }
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // The window is not needed here beyond the cooperative level.
    HRESULT open(HWND window, DWORD level, DWORD channels, DWORD rate, DWORD bits);
    HRESULT setPrimaryFormat(DWORD channels, DWORD rate, DWORD bits);
    HRESULT get3DListener(IDirectSound3DListener8** listener);
    // A set of `count` buffers over the wave file `fileName`.
    HRESULT createSoundSet(const std::string& fileName, DWORD flags, DWORD algorithm3D, DWORD count,
                           std::unique_ptr<SoundSet>* set);
    void release();

  private:
    IDirectSound8* device_ = nullptr;
};
