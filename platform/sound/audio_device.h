// The one audio device of the process, opened through SDL2_mixer: music plays
// on it, and the effect mixer adds its voices to its output.
#pragma once

#include "platform/sound/voice_mixer.h"

namespace snd {

// Opens the device once per process and keeps it open until the process ends;
// a call after a successful open answers at once, a failed open is tried again
// by the next call. False when there is no audio device.
bool openAudioDevice();
bool audioDeviceOpen();
// The effect mixer of the open device; none while the device is not open.
VoiceMixer* deviceMixer();
// Seconds of sound the device has mixed since it opened: the clock of what
// plays on it, whatever the wall clock does.
double mixedSeconds();

} // namespace snd
