/*
 * Loads a file through SDL2_mixer and plays it on its single music channel. play() claims the
 * channel by halting whatever sounds, and `current` records the owner, so stop(), isPlaying() and
 * setVolume() on another stream leave the channel alone.
 */
#include "platform/sound/music_stream.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/sound/audio_device.h"

namespace snd {

struct MusicStream::Track {
    Mix_Music* music;
};

// The stream whose track SDL2_mixer's one music channel plays; game thread only.
static const MusicStream* current = nullptr;

std::shared_ptr<MusicStream> MusicStream::open(const std::string& path) {
    if (!audioDeviceOpen()) return nullptr;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) return nullptr;
    return std::shared_ptr<MusicStream>(new MusicStream(new Track{music}));
}

MusicStream::~MusicStream() {
    // Halting comes before freeing, and clears `current` so that it cannot point at a destroyed
    // stream.
    stop();
    Mix_FreeMusic(track_->music);
    delete track_;
}

void MusicStream::play() {
    // Cleared first, so that a failed start leaves no stream as the owner.
    current = nullptr;
    Mix_HaltMusic();
    setVolumeNow();
    startedAt_ = mixedSeconds();
    if (Mix_PlayMusic(track_->music, repeat_ ? -1 : 0) == 0) current = this;
}

void MusicStream::stop() {
    if (current != this) return;
    Mix_HaltMusic();
    current = nullptr;
}

bool MusicStream::isPlaying() const {
    return current == this && Mix_PlayingMusic();
}

double MusicStream::playedSeconds() const {
    return isPlaying() ? mixedSeconds() - startedAt_ : 0.0;
}

void MusicStream::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (current == this) setVolumeNow();
}

void MusicStream::setVolumeNow() const {
    Mix_VolumeMusic(static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

} // namespace snd
