// A DirectSound-8-shaped device over the effect mixer: secondary buffers are
// mixer voices, duplicates share their samples, volume is in hundredths of a
// decibel. Objects are freed by Release(). Without an audio device
// DirectSoundCreate8 fails and nothing else can be made.
#pragma once

#include <vector>

#include "platform/gpu/d3d8.h"
#include "platform/wintypes.h"

namespace snd {
class VoiceMixer;
}

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DS_NO_VIRTUALIZATION = 0x0878000A;
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_NOINTERFACE = E_NOINTERFACE;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;

constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;

constexpr DWORD DS3D_IMMEDIATE = 0;
constexpr DWORD DS3D_DEFERRED = 1;

// The 3D algorithm of a secondary buffer; this device has only the default.
constexpr DWORD DS3DALG_DEFAULT = 0;

constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize; // extra bytes after the record
};

struct DSBUFFERDESC {
    DWORD dwFlags;
    DWORD dwBufferBytes;             // 0 for the primary buffer
    const WAVEFORMATEX* lpwfxFormat; // none for the primary buffer
    DWORD guid3DAlgorithm;
};

struct DS3DLISTENER {
    DWORD dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    D3DVECTOR vOrientFront;
    D3DVECTOR vOrientTop;
    float flDistanceFactor;
    float flRolloffFactor;
    float flDopplerFactor;
};

// The listener of the primary buffer; there are no 3D buffers to hear it.
class IDirectSound3DListener8 {
  public:
    HRESULT GetAllParameters(DS3DLISTENER* parameters);
    HRESULT SetPosition(float x, float y, float z, DWORD apply);
    ULONG Release();

  private:
    DS3DLISTENER parameters_{
        sizeof(DS3DLISTENER), {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.0f, 1.0f, 1.0f};
};

class IDirectSoundBuffer8 {
  public:
    HRESULT GetStatus(DWORD* status);
    // Buffers of this device are never lost.
    HRESULT Restore();
    // The locked bytes are a copy that Unlock writes into the samples; a range
    // past the end wraps round to the start through the second pointer.
    HRESULT Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes, void** second,
                 DWORD* secondBytes, DWORD flags);
    HRESULT Unlock(void* first, DWORD firstBytes, void* second, DWORD secondBytes);
    HRESULT SetCurrentPosition(DWORD bytePosition);
    HRESULT GetCurrentPosition(DWORD* playPosition, DWORD* writePosition);
    // Play on a playing buffer goes on from where it is.
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
    // Stops and rewinds.
    HRESULT Stop();
    HRESULT SetVolume(LONG volume);
    HRESULT GetVolume(LONG* volume);
    // Primary buffer only: any valid PCM format is accepted; the device mixes
    // at its own rate.
    HRESULT SetFormat(const WAVEFORMATEX* format);
    // Primary buffer made with DSBCAPS_CTRL3D only.
    HRESULT QueryInterface(IDirectSound3DListener8** listener);
    ULONG Release();

  private:
    friend class IDirectSound8;
    IDirectSoundBuffer8(snd::VoiceMixer* mixer, DWORD flags, int voice, DWORD bytes)
        : mixer_(mixer), flags_(flags), voice_(voice), bytes_(bytes) {}
    ~IDirectSoundBuffer8();
    bool primary() const { return flags_ & DSBCAPS_PRIMARYBUFFER; }

    snd::VoiceMixer* mixer_;
    DWORD flags_;
    int voice_; // 0 for the primary buffer
    DWORD bytes_;
    std::vector<uint8_t> locked_; // the copy handed out by Lock, empty when not locked
};

class IDirectSound8 {
  public:
    HRESULT SetCooperativeLevel(HWND window, DWORD level);
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer8** buffer,
                              void* outer);
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer8* original, IDirectSoundBuffer8** duplicate);
    ULONG Release();

  private:
    friend HRESULT DirectSoundCreate8(const void*, IDirectSound8**, void*);
    explicit IDirectSound8(snd::VoiceMixer* mixer) : mixer_(mixer) {}

    snd::VoiceMixer* mixer_;
    DWORD level_ = 0;
};

// Opens the audio device (once per process; releasing this object leaves it
// open); DSERR_NODRIVER when there is none.
HRESULT DirectSoundCreate8(const void* deviceGuid, IDirectSound8** directSound, void* outer);
