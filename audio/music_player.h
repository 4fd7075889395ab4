// Plays the music tracks of the play list, one streamed track at a time.
// Track 0 is the menu track, the others are the play tracks. Every operation
// does nothing while audio is off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sound/music_stream.h"

class MusicPlayer {
  public:
    // Opens the audio device, which the sound effects share and which stays
    // open; the current track becomes 1.
    void openDevice();
    // Words separated by white space: a label, the menu track, a label, then
    // the play tracks. A missing file gives an empty list.
    void loadPlayList(const std::string& fileName);
    // Stops the current track and opens track `index`; an index outside the
    // list, or a track that cannot be opened, leaves no stream.
    void playTrack(int index);
    // The track at `path` becomes the current stream; none when it cannot be opened.
    void openStream(const std::string& path);
    // Plays the current stream at the music volume, repeating or not.
    void start(bool repeat);
    // True while audio is off, so that no track is started; false without a stream.
    bool isPlaying() const;
    void stop();
    // Stops and drops the stream and empties the play list: the player as at
    // program start.
    void close();

    // A random play track 1 .. count-1, or the menu track 0 when it is the only one.
    int randomPlayTrack() const;
    // "<program folder>/music/<name>" for track `index`; empty when there is
    // no such track or its name is not a plain file name.
    std::string trackPath(int index) const;

    // The settings screen and the frame code set its volume directly.
    std::shared_ptr<snd::MusicStream> stream;
    int previousTrack = 0;
    int currentTrack = 0;
    std::vector<std::string> playList;
};

// The track at `path`, found from its content; none when it cannot be opened or decoded.
std::shared_ptr<snd::MusicStream> openMusicStream(const std::string& path);

extern MusicPlayer musicPlayer;
