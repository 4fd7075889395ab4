/*
 * Maps DirectSound-style calls onto the process's one voice mixer. DirectSoundCreate8 opens the
 * audio device and wraps its mixer in a device object; after a cooperative level is set, that
 * object makes buffers. A secondary buffer owns one mixer voice and forwards playback, position
 * and volume to it, while the primary buffer has voice 0 and serves for format checks and the
 * listener. Sample data goes in through Lock, which hands out a copy, and Unlock, which writes it
 * back.
 */
#include "platform/sound/dsound.h"

#include <algorithm>

#include "platform/sound/audio_device.h"

static snd::PcmFormat pcmFormatOf(const WAVEFORMATEX& format) {
    return {format.nChannels, static_cast<int>(format.nSamplesPerSec), format.wBitsPerSample};
}

// PCM that the mixer plays, with a block size that matches it.
static bool playableFormat(const WAVEFORMATEX* format) {
    if (!format || format->wFormatTag != WAVE_FORMAT_PCM) return false;
    snd::PcmFormat pcm = pcmFormatOf(*format);
    // A block is one frame across the channels, so 16-bit stereo must state 4 bytes.
    return pcm.valid() && format->nBlockAlign == pcm.frameBytes();
}

// Listener

HRESULT IDirectSound3DListener8::GetAllParameters(DS3DLISTENER* parameters) {
    // The caller must fill in dwSize before the call, although the whole record is then
    // overwritten.
    if (!parameters || parameters->dwSize != sizeof(DS3DLISTENER)) return DSERR_INVALIDPARAM;
    *parameters = parameters_;
    return DS_OK;
}

HRESULT IDirectSound3DListener8::SetPosition(float x, float y, float z, DWORD) {
    parameters_.vPosition = {x, y, z};
    return DS_OK;
}

ULONG IDirectSound3DListener8::Release() {
    // There is no reference count: the first Release frees the object, and the pointer must not be
    // used afterwards.
    delete this;
    return 0;
}

// Buffers

IDirectSoundBuffer8::~IDirectSoundBuffer8() {
    // The primary buffer has no voice to give back.
    if (voice_) mixer_->destroyVoice(voice_);
}

ULONG IDirectSoundBuffer8::Release() {
    delete this;
    return 0;
}

HRESULT IDirectSoundBuffer8::GetStatus(DWORD* status) {
    if (!status) return DSERR_INVALIDPARAM;
    *status = 0;
    // For the primary buffer both tests fail on voice 0, so its status reads 0.
    if (voice_ && mixer_->isPlaying(voice_)) *status |= DSBSTATUS_PLAYING;
    if (voice_ && mixer_->isLooping(voice_)) *status |= DSBSTATUS_LOOPING;
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Restore() {
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Lock(DWORD offset, DWORD bytes, void** first, DWORD* firstBytes,
                                  void** second, DWORD* secondBytes, DWORD flags) {
    // A non-empty copy means the buffer is already locked; a second Lock would replace the memory
    // that the first one's pointers refer to.
    if (primary() || !first || !firstBytes || !locked_.empty()) return DSERR_INVALIDCALL;
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = bytes_;
    }
    if (offset >= bytes_ || bytes == 0 || bytes > bytes_) return DSERR_INVALIDPARAM;
    // The whole buffer is copied even for a small range, so that an offset in the copy equals the
    // offset in the samples. Unlock relies on this.
    locked_ = mixer_->samples(voice_);
    locked_.resize(bytes_);
    // With a buffer of 1000 bytes, locking 300 at offset 800 gives a head of 200 there and the
    // other 100 at the start of the copy.
    DWORD head = std::min(bytes, bytes_ - offset);
    *first = locked_.data() + offset;
    *firstBytes = head;
    if (second) *second = bytes > head ? locked_.data() : nullptr;
    if (secondBytes) *secondBytes = bytes - head;
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Unlock(void* first, DWORD firstBytes, void* second,
                                    DWORD secondBytes) {
    if (locked_.empty()) return DSERR_INVALIDCALL;
    auto writeBack = [this](void* part, DWORD count) {
        if (!part) return;
        // The place to write is worked out from the pointer itself, so Unlock needs the pointers
        // that Lock returned. The count is cut at the end of the buffer, and a null second part is
        // skipped.
        size_t offset = static_cast<uint8_t*>(part) - locked_.data();
        if (offset < locked_.size())
            mixer_->writeSamples(voice_, offset, locked_.data() + offset,
                                 std::min<size_t>(count, locked_.size() - offset));
    };
    writeBack(first, firstBytes);
    writeBack(second, secondBytes);
    // Emptying the copy marks the buffer as unlocked and ends the use of the pointers from Lock.
    locked_.clear();
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetCurrentPosition(DWORD bytePosition) {
    if (primary()) return DSERR_INVALIDCALL;
    if (bytePosition >= bytes_) return DSERR_INVALIDPARAM;
    mixer_->setPosition(voice_, bytePosition);
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetCurrentPosition(DWORD* playPosition, DWORD* writePosition) {
    if (primary()) return DSERR_INVALIDCALL;
    // The mixer gives one position, reported as both the play and the write position.
    DWORD position = static_cast<DWORD>(mixer_->position(voice_));
    if (playPosition) *playPosition = position;
    if (writePosition) *writePosition = position;
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Play(DWORD, DWORD, DWORD flags) {
    // On the primary buffer this succeeds without doing anything, as does Stop.
    if (!primary()) mixer_->play(voice_, flags & DSBPLAY_LOOPING);
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Stop() {
    if (!primary()) mixer_->stop(voice_);
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetVolume(LONG volume) {
    // Volume works only on a secondary buffer created with DSBCAPS_CTRLVOLUME; a duplicate takes
    // over that flag from its original.
    if (primary() || !(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_INVALIDCALL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    mixer_->setVolume(voice_, volume);
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetVolume(LONG* volume) {
    if (!volume) return DSERR_INVALIDPARAM;
    if (primary() || !(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_INVALIDCALL;
    *volume = mixer_->volume(voice_);
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetFormat(const WAVEFORMATEX* format) {
    if (!primary()) return DSERR_INVALIDCALL;
    // The format is only checked, not kept.
    return playableFormat(format) ? DS_OK : DSERR_BADFORMAT;
}

HRESULT IDirectSoundBuffer8::QueryInterface(IDirectSound3DListener8** listener) {
    if (!listener) return DSERR_INVALIDPARAM;
    *listener = nullptr;
    if (!primary() || !(flags_ & DSBCAPS_CTRL3D)) return DSERR_NOINTERFACE;
    *listener = new IDirectSound3DListener8;
    return DS_OK;
}

// Device

HRESULT IDirectSound8::SetCooperativeLevel(HWND, DWORD level) {
    if (level != DSSCL_NORMAL && level != DSSCL_PRIORITY) return DSERR_INVALIDPARAM;
    // Both accepted levels are non-zero, so a zero level_ means none was set yet, and
    // CreateSoundBuffer refuses to work until then.
    level_ = level;
    return DS_OK;
}

HRESULT IDirectSound8::CreateSoundBuffer(const DSBUFFERDESC* description,
                                         IDirectSoundBuffer8** buffer, void*) {
    if (!description || !buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (!level_) return DSERR_INVALIDCALL;
    const DSBUFFERDESC& d = *description;
    if (d.dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (d.dwBufferBytes != 0 || d.lpwfxFormat) return DSERR_INVALIDPARAM;
        *buffer = new IDirectSoundBuffer8(mixer_, d.dwFlags, 0, 0);
        return DS_OK;
    }
    if (!playableFormat(d.lpwfxFormat)) return DSERR_BADFORMAT;
    // The size must be a whole number of blocks and at least one: with 4-byte blocks, 4000 bytes
    // pass and 4002 do not.
    if (d.dwBufferBytes < d.lpwfxFormat->nBlockAlign ||
        d.dwBufferBytes % d.lpwfxFormat->nBlockAlign)
        return DSERR_INVALIDPARAM;
    int voice = mixer_->createVoice(pcmFormatOf(*d.lpwfxFormat), d.dwBufferBytes);
    // Voice 0 stands for the primary buffer, so here it can only mean that no voice was made.
    if (!voice) return DSERR_BADFORMAT;
    *buffer = new IDirectSoundBuffer8(mixer_, d.dwFlags, voice, d.dwBufferBytes);
    return DS_OK;
}

HRESULT IDirectSound8::DuplicateSoundBuffer(IDirectSoundBuffer8* original,
                                            IDirectSoundBuffer8** duplicate) {
    if (!original || !duplicate) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    if (original->primary()) return DSERR_INVALIDCALL;
    int voice = mixer_->duplicateVoice(original->voice_);
    if (!voice) return DSERR_INVALIDCALL;
    // The volume is set on the new voice explicitly, so the duplicate starts as loud as the
    // original is now; later changes go to each buffer's own voice.
    mixer_->setVolume(voice, mixer_->volume(original->voice_));
    *duplicate = new IDirectSoundBuffer8(mixer_, original->flags_, voice, original->bytes_);
    return DS_OK;
}

ULONG IDirectSound8::Release() {
    // Buffers point to the mixer and not to this object, so those already made keep working after
    // it is gone.
    delete this;
    return 0;
}

HRESULT DirectSoundCreate8(const void*, IDirectSound8** directSound, void*) {
    if (!directSound) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    // This must come first, because deviceMixer gives null until the device has been opened.
    if (!snd::openAudioDevice()) return DSERR_NODRIVER;
    *directSound = new IDirectSound8(snd::deviceMixer());
    return DS_OK;
}
