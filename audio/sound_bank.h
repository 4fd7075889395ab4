// The game's sound effects by file name. Each effect is a set of ten buffers,
// so that it can sound several times at once. Without an audio device audio is
// off, and every operation of the bank and of the music player does nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/sound_device.h"

// 1 after a successful SoundBank::init, 0 when the sound device failed.
extern BYTE audioAvailable;

// One started playback: the buffer of its set that plays it.
struct SoundChannel {
    IDirectSoundBuffer8* buffer;
};
// Every playback started and not yet dropped.
extern std::vector<SoundChannel> playingChannels;

// Stops every playback in playingChannels and empties the list.
void stopPlayingChannels();

class SoundBank {
  public:
    static constexpr DWORD BUFFERS_PER_EFFECT = 10;

    // Opens the sound device (stereo, 22050 Hz, 16 bits) and places the
    // listener; on failure audio is off and the error is answered.
    HRESULT init(HWND window);
    // The effect `fileName` from the folder "sound". A file that cannot be
    // loaded leaves an empty entry, which plays nothing.
    void load(const std::string& fileName);
    // The first effect of that name; 0 when none.
    int indexOf(const std::string& name) const;
    // Plays the effect at `volume` (hundredths of a decibel, 0 = full,
    // truncated); a name not loaded plays effect 0.
    void play(const std::string& name, DWORD flags, float volume);
    // Any buffer of the effect plays.
    bool isPlaying(const std::string& name) const;
    // Once per frame: drops the playbacks that ended, and all while sound
    // effects are switched off.
    void releaseFinished();
    void shutdown();

  private:
    SoundSet* setOf(const std::string& name) const;

    std::unique_ptr<SoundDevice> device;
    std::vector<std::unique_ptr<SoundSet>> sets;
    std::vector<std::string> names;
    IDirectSound3DListener8* listener = nullptr;
    DS3DLISTENER listenerParams{};
};

extern SoundBank soundBank;

// The sound bank's step of the application's restore and full reload: every
// playing channel stopped and dropped, the bank shut down and opened again,
// then the game's nine effects loaded in their order (click, death1, death2,
// eat, finishbonus, take_bonus, walk, explodeblock, fire). Its destroy step is
// soundBank.shutdown(), which also stops the playing channels.
void restartSoundBank(HWND window);

// What game code plays: the effect once (flags 0) while sound is on, at the
// sound-volume setting, (appContext().soundVolumeByte - 100) x 100.
void playGameSound(const std::string& name);
