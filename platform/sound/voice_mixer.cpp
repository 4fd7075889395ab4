/*
 * Mixes PCM voices into interleaved stereo, resampling each to the output rate. Control calls and
 * mix() meet on one mutex: the public calls that touch the voice map take it, while find(),
 * addVoice() and mixLocked() expect it to be held already, since std::mutex is not recursive. Each
 * voice has its own cursor and volume but may share its sample block, which lives until the last
 * voice using it is gone.
 */
#include "platform/sound/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace snd {

bool PcmFormat::valid() const {
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= 100 &&
           rate <= 200000;
}

float volumeToGain(int hundredthsOfDecibel) {
    int v = std::clamp(hundredthsOfDecibel, VoiceMixer::MIN_VOLUME, VoiceMixer::MAX_VOLUME);
    // The divisor is 2000 rather than 20 because the input is in hundredths of a decibel: -2000
    // gives 0.1, and the minimum of -10000 gives 0.00001, which is not quite zero.
    return std::pow(10.0f, static_cast<float>(v) / 2000.0f);
}

float VoiceMixer::Samples::sample(size_t frame, int channel) const {
    const uint8_t* p = bytes.data() + frame * format.frameBytes();
    // A mono frame has one value, so both output channels read it.
    if (format.channels == 1) channel = 0;
    // Unsigned 8-bit samples rest at 128: 0 becomes -1, 128 becomes 0 and 255 becomes about 0.992.
    if (format.bits == 8) return (static_cast<int>(p[channel]) - 128) / 128.0f;
    const uint8_t* s = p + channel * 2;
    int16_t value = static_cast<int16_t>(s[0] | (s[1] << 8));
    return value / 32768.0f;
}

VoiceMixer::VoiceMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 44100) {}

VoiceMixer::Voice* VoiceMixer::find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const VoiceMixer::Voice* VoiceMixer::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceMixer::VoiceId VoiceMixer::createVoice(const PcmFormat& format, size_t bytes) {
    if (!format.valid()) return 0;
    auto samples = std::make_shared<Samples>();
    samples->format = format;
    // Cut to whole frames: 10 bytes of 16-bit stereo become 8, so no partial frame is left at the
    // end.
    bytes -= bytes % format.frameBytes();
    samples->bytes.assign(bytes, format.bits == 8 ? 128 : 0);
    std::lock_guard lock(mutex_);
    VoiceId id = nextId_++;
    voices_[id].samples = std::move(samples);
    return id;
}

VoiceMixer::VoiceId VoiceMixer::duplicateVoice(VoiceId original) {
    std::lock_guard lock(mutex_);
    Voice* source = find(original);
    if (!source) return 0;
    VoiceId id = nextId_++;
    // Only the samples are shared; the new voice begins stopped, at frame 0 and at full volume,
    // whatever the original is doing.
    voices_[id].samples = source->samples;
    return id;
}

void VoiceMixer::destroyVoice(VoiceId voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

std::vector<uint8_t> VoiceMixer::samples(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v ? v->samples->bytes : std::vector<uint8_t>();
}

void VoiceMixer::writeSamples(VoiceId voice, size_t offset, const uint8_t* data, size_t count) {
    std::lock_guard lock(mutex_);
    Voice* v = find(voice);
    if (!v || offset >= v->samples->bytes.size()) return;
    // The offset is already below the size, so the subtraction cannot wrap. Data past the end is
    // dropped rather than growing the block.
    count = std::min(count, v->samples->bytes.size() - offset);
    std::copy(data, data + count, v->samples->bytes.begin() + offset);
}

void VoiceMixer::play(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        // A voice over an empty block does not start, since sample() needs a frame to read. The
        // cursor is left alone, so play begins at a position set beforehand.
        v->playing = v->samples->frameCount() > 0;
        v->looping = loop;
    }
}

void VoiceMixer::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        v->playing = false;
        v->cursor = 0;
    }
}

bool VoiceMixer::isPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v && v->playing;
}

bool VoiceMixer::isLooping(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v && v->playing && v->looping;
}

size_t VoiceMixer::position(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    if (!v) return 0;
    return static_cast<size_t>(v->cursor) * v->samples->format.frameBytes();
}

void VoiceMixer::setPosition(VoiceId voice, size_t byteOffset) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        size_t frame = byteOffset / v->samples->format.frameBytes();
        v->cursor = frame < v->samples->frameCount() ? static_cast<double>(frame) : 0.0;
    }
}

void VoiceMixer::setVolume(VoiceId voice, int hundredthsOfDecibel) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        v->volume = std::clamp(hundredthsOfDecibel, MIN_VOLUME, MAX_VOLUME);
        v->gain = volumeToGain(v->volume);
    }
}

int VoiceMixer::volume(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(voice);
    return v ? v->volume : 0;
}

// Resamples by linear interpolation between neighbouring frames. A voice that
// reaches its end loops, or stops and rewinds at once.
void VoiceMixer::addVoice(Voice& voice, float* out, int frames) {
    const Samples& s = *voice.samples;
    const double count = static_cast<double>(s.frameCount());
    // Source frames per output frame: 22050 Hz into 44100 gives 0.5, so from cursor 0 every second
    // output frame falls halfway between two source frames.
    const double step = static_cast<double>(s.format.rate) / outputRate_;
    for (int i = 0; i < frames && voice.playing; ++i) {
        size_t frame = static_cast<size_t>(voice.cursor);
        // The last frame blends into the first when looping, which keeps the seam smooth, and into
        // itself otherwise.
        size_t next = frame + 1 < s.frameCount() ? frame + 1 : (voice.looping ? 0 : frame);
        float t = static_cast<float>(voice.cursor - static_cast<double>(frame));
        for (int c = 0; c < 2; ++c) {
            float a = s.sample(frame, c);
            float b = s.sample(next, c);
            out[2 * i + c] += voice.gain * (a + (b - a) * t);
        }
        voice.cursor += step;
        if (voice.cursor < count) continue;
        if (voice.looping) {
            // Keeps the overshoot so the loop stays in time, even when a step is longer than the
            // block: 10.5 in a block of 4 frames becomes 2.5.
            voice.cursor = std::fmod(voice.cursor, count);
        } else {
            voice.playing = false;
            voice.cursor = 0;
        }
    }
}

void VoiceMixer::mixLocked(float* out, int frames) {
    for (auto& [id, voice] : voices_)
        if (voice.playing) addVoice(voice, out, frames);
    // Clamped only after the sum, so loud voices can still cancel each other.
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void VoiceMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    mixLocked(out, frames);
}

void VoiceMixer::mix(int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    // What the device already holds passes through untouched when nothing plays.
    bool any = std::any_of(voices_.begin(), voices_.end(),
                           [](const auto& entry) { return entry.second.playing; });
    if (!any) return;
    scratch_.resize(2 * static_cast<size_t>(frames));
    for (size_t i = 0; i < scratch_.size(); ++i)
        scratch_[i] = out[i] / 32768.0f;
    mixLocked(scratch_.data(), frames);
    for (size_t i = 0; i < scratch_.size(); ++i) {
        // A full-scale 1.0 becomes 32768, one more than int16_t holds, so the clamp below brings
        // it to 32767.
        long v = std::lrint(scratch_[i] * 32768.0f);
        out[i] = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
    }
}

} // namespace snd
