#include "platform/sound/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>

namespace snd {

// Never freed: the audio thread may still mix while the process exits.
static VoiceMixer* mixer = nullptr;
static int mixRate = 0;
static std::atomic<uint64_t> mixedFrames{0};

static void addEffects(void* data, Uint8* stream, int length) {
    int frames = length / static_cast<int>(2 * sizeof(int16_t));
    static_cast<VoiceMixer*>(data)->mix(reinterpret_cast<int16_t*>(stream), frames);
    mixedFrames += static_cast<uint64_t>(frames);
}

bool openAudioDevice() {
    if (mixer) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Stereo signed 16-bit, as the effect mixer writes it; only the rate may change.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_MOD);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    mixRate = rate;
    mixer = new VoiceMixer(rate);
    Mix_SetPostMix(addEffects, mixer);
    return true;
}

bool audioDeviceOpen() {
    return mixer != nullptr;
}

VoiceMixer* deviceMixer() {
    return mixer;
}

double mixedSeconds() {
    return mixRate > 0 ? static_cast<double>(mixedFrames.load()) / mixRate : 0.0;
}

} // namespace snd
