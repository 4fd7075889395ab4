#include "platform/sound/music_stream.h"

#include <SDL_mixer.h>

#include <strings.h>

#include <algorithm>
#include <cmath>

#include "platform/os/files.h"
#include "platform/sound/audio_device.h"

namespace snd {

struct MusicStream::Track {
    Mix_Music* music;
};

// The stream whose track SDL2_mixer's one music channel plays; game thread only.
static const MusicStream* current = nullptr;

// The format a track's name suggests, tried first as the library does when it
// opens a file by name; other names are told by their content.
static Mix_MusicType typeByExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return MUS_NONE;
    const char* extension = path.c_str() + dot + 1;
    static const struct {
        const char* extension;
        Mix_MusicType type;
    } types[] = {{"wav", MUS_WAV},  {"mid", MUS_MID},   {"midi", MUS_MID},  {"kar", MUS_MID},
                 {"ogg", MUS_OGG},  {"opus", MUS_OPUS}, {"flac", MUS_FLAC}, {"mpg", MUS_MP3},
                 {"mpeg", MUS_MP3}, {"mp3", MUS_MP3},   {"mad", MUS_MP3}};
    for (const auto& t : types)
        if (::strcasecmp(extension, t.extension) == 0) return t.type;
    return MUS_NONE;
}

std::shared_ptr<MusicStream> MusicStream::open(const std::string& path) {
    if (!audioDeviceOpen()) return nullptr;
    // Opened here rather than by the library, so that a pipe or a device in
    // the track's place is refused instead of blocking the game.
    FILE* file = os::openFile(path, "rb");
    if (!file) return nullptr;
    SDL_RWops* source = SDL_RWFromFP(file, SDL_TRUE);
    if (!source) {
        std::fclose(file);
        return nullptr;
    }
    // The library closes the source, also when the track does not load.
    Mix_Music* music = Mix_LoadMUSType_RW(source, typeByExtension(path), SDL_TRUE);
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
