/*
 * Turns a play list into one open stream at a time: loadPlayList fills the names, playTrack
 * resolves an index to a path and opens it, and start then sets repeat and volume before playing.
 * The audioAvailable flag gates playback, while close drops the stream and list without asking it.
 */
#include "audio/music_player.h"

#include <sstream>

#include "audio/sound_bank.h"
#include "base/app_context.h"
#include "base/helpers.h"
#include "platform/os/files.h"
#include "platform/sound/audio_device.h"

constinit MusicPlayer musicPlayer;

std::shared_ptr<snd::MusicStream> openMusicStream(const std::string& path) {
    return snd::MusicStream::open(os::resolvePath(path));
}

void MusicPlayer::openDevice() {
    currentTrack = 1;
    if (audioAvailable) snd::openAudioDevice();
    stream.reset();
}

void MusicPlayer::loadPlayList(const std::string& fileName) {
    playList.clear();
    std::vector<uint8_t> bytes;
    if (!os::readFile(fileName, bytes)) return;
    std::istringstream words(std::string(bytes.begin(), bytes.end()));
    std::string word;
    // The words "menu a.ogg play b.ogg c.ogg" give a.ogg index 0, b.ogg index 1 and c.ogg index 2.
    for (int i = 0; words >> word; ++i) {
        // Words 0 and 2 are labels.
        if (i == 1 || i >= 3) playList.push_back(word);
    }
}

std::string MusicPlayer::trackPath(int index) const {
    if (index < 0 || index >= static_cast<int>(playList.size())) return "";
    const std::string& name = playList[index];
    if (name.find_first_of("/\\") != std::string::npos || !os::isSafeRelativePath(name)) return "";
    return os::joinPath(os::joinPath(programFolder, "music"), name);
}

void MusicPlayer::playTrack(int index) {
    if (!audioAvailable) return;
    stop();
    // Both indices change before the path is checked, so currentTrack can name a track that has no
    // stream.
    previousTrack = currentTrack;
    currentTrack = index;
    std::string path = trackPath(index);
    if (path.empty()) {
        stream.reset();
        return;
    }
    openStream(path);
}

void MusicPlayer::openStream(const std::string& path) {
    if (!audioAvailable) return;
    stream = openMusicStream(path);
}

void MusicPlayer::start(bool repeat) {
    if (!audioAvailable || !stream) return;
    stream->setRepeat(repeat);
    stream->setVolume(appContext().musicVolumeByte * 0.01f);
    stream->play();
}

bool MusicPlayer::isPlaying() const {
    if (!audioAvailable) return true;
    return stream && stream->isPlaying();
}

void MusicPlayer::stop() {
    if (audioAvailable && stream) stream->stop();
}

void MusicPlayer::close() {
    if (stream) stream->stop();
    stream.reset();
    playList.clear();
    previousTrack = currentTrack = 0;
}

int MusicPlayer::randomPlayTrack() const {
    int n = static_cast<int>(playList.size());
    // The added 1 steps over the menu track; an empty list also answers 0, for which trackPath
    // then gives no path.
    return n < 2 ? 0 : randomInt(0, n - 1) + 1;
}
