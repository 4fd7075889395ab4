#include "audio/sound_bank.h"

#include <algorithm>

#include "base/app_context.h"
#include "data/options.h"
#include "platform/os/files.h"

constinit BYTE audioAvailable = 0;
constinit std::vector<SoundChannel> playingChannels;
constinit SoundBank soundBank;

void stopPlayingChannels() {
    for (SoundChannel& channel : playingChannels)
        channel.buffer->Stop();
    playingChannels.clear();
}

void restartSoundBank(HWND window) {
    stopPlayingChannels();
    soundBank.shutdown();
    soundBank.init(window);
    for (const char* effect :
         {"click.wav", "death1.wav", "death2.wav", "eat.wav", "finishbonus.wav", "take_bonus.wav",
          "walk.wav", "explodeblock.wav", "fire.wav"})
        soundBank.load(effect);
}

HRESULT SoundBank::init(HWND window) {
    shutdown();
    audioAvailable = 1;
    device = std::make_unique<SoundDevice>();
    // DirectSound wants at least the priority level before it lets the primary buffer's format be
    // changed.
    HRESULT hr = device->open(window, DSSCL_PRIORITY, 2, 22050, 16);
    if (FAILED(hr)) {
        audioAvailable = 0;
        device.reset();
        return hr;
    }
    // A missing listener does not fail init(): the pointer stays null, and shutdown() tests for
    // that.
    if (SUCCEEDED(device->get3DListener(&listener))) {
        // The size field has to be filled in before the call, as DirectSound checks it.
        listenerParams.dwSize = sizeof(DS3DLISTENER);
        listener->GetAllParameters(&listenerParams);
        listener->SetPosition(0, 0, 0, DS3D_IMMEDIATE);
    }
    names.clear();
    return S_OK;
}

void SoundBank::load(const std::string& fileName) {
    if (!audioAvailable) return;
    std::unique_ptr<SoundSet> set;
    if (os::isSafeRelativePath(fileName))
        device->createSoundSet(os::joinPath("sound", fileName),
                               DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME,
                               DS3DALG_DEFAULT, BUFFERS_PER_EFFECT, &set);
    // Both lists grow even when the set is null, so an index found in names fits sets too.
    names.push_back(fileName);
    sets.push_back(std::move(set));
}

int SoundBank::indexOf(const std::string& name) const {
    if (!audioAvailable) return 0;
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? 0 : static_cast<int>(it - names.begin());
}

SoundSet* SoundBank::setOf(const std::string& name) const {
    if (!audioAvailable) return nullptr;
    size_t index = static_cast<size_t>(indexOf(name));
    // In an empty bank indexOf() also answers 0, and this range test turns that into null.
    return index < sets.size() ? sets[index].get() : nullptr;
}

void SoundBank::play(const std::string& name, DWORD flags, float volume) {
    SoundSet* set = setOf(name);
    if (!set) return;
    // A loaded set has at least one buffer, so this is not null. If all ten are busy a playing one
    // comes back, and the same buffer can then be listed twice.
    IDirectSoundBuffer8* buffer = set->freeBuffer();
    buffer->SetVolume(static_cast<LONG>(volume));
    if (SUCCEEDED(set->play(0, flags, buffer))) playingChannels.push_back({buffer});
}

bool SoundBank::isPlaying(const std::string& name) const {
    SoundSet* set = setOf(name);
    if (!set) return false;
    for (uint32_t i = 0; i < set->count(); ++i) {
        DWORD status = 0;
        set->buffer(i)->GetStatus(&status);
        if (status & DSBSTATUS_PLAYING) return true;
    }
    return false;
}

void SoundBank::releaseFinished() {
    const bool soundOn = options.soundOn != 0;
    std::erase_if(playingChannels, [soundOn](const SoundChannel& channel) {
        // Starting from 0 makes a buffer whose status cannot be read count as ended.
        DWORD status = 0;
        channel.buffer->GetStatus(&status);
        if (soundOn && (status & DSBSTATUS_PLAYING)) return false;
        channel.buffer->Stop();
        return true;
    });
}

void SoundBank::shutdown() {
    // The channels point into the sets.
    stopPlayingChannels();
    names.clear();
    // The listener and the buffers are given up while the device that made them still exists.
    if (listener) listener->Release();
    listener = nullptr;
    sets.clear();
    device.reset();
}

void playGameSound(const std::string& name) {
    if (options.soundOn) soundBank.play(name, 0, (appContext().soundVolumeByte - 100) * 100.0f);
}
