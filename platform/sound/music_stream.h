// A streamed music track on the audio device. One track sounds at a time:
// playing one stops whichever other track plays.
#pragma once

#include <memory>
#include <string>

namespace snd {

class MusicStream {
  public:
    // The track at `path` (Ogg Vorbis, MP3, FLAC, WAV, MOD), its format told by
    // its name's extension, else by its content; none when the device is not
    // open, the file is missing or not a regular file, or it cannot be decoded.
    static std::shared_ptr<MusicStream> open(const std::string& path);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // From the start; with repeat set the track starts again whenever it ends.
    void play();
    void stop();
    // Turns false by itself when the track ends.
    bool isPlaying() const;
    // Seconds of sound the device has mixed since this track started
    // playing, counting every repeat; 0 while it does not play.
    double playedSeconds() const;
    // Read when play starts.
    void setRepeat(bool repeat) { repeat_ = repeat; }
    bool repeat() const { return repeat_; }
    // 0 .. 1, taking effect at once.
    void setVolume(float volume);
    float volume() const { return volume_; }

  private:
    struct Track;
    explicit MusicStream(Track* track) : track_(track) {}
    void setVolumeNow() const;

    Track* track_;
    bool repeat_ = false;
    double startedAt_ = 0; // the device's mixed seconds when play started
    float volume_ = 1.0f;
};

} // namespace snd
