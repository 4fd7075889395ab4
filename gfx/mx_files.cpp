/*
 * Turns the text of a flip-book's list and info files into values and steps its clock. The readers
 * use a TokenReader that the caller has opened; advanceFlipBook keeps nothing between calls, so
 * the caller holds the time and hands it back at each step.
 */
#include "gfx/mx_mesh.h"

#include <cmath>

#include "gfx/token_reader.h"

std::vector<std::string> readFlipBookImageNames(TokenReader& reader) {
    std::vector<std::string> names;
    std::string word;
    while (reader.hasMore() && reader.readWord(word))
        names.push_back(word);
    return names;
}

void readFlipBookInfo(TokenReader& reader, int32_t& blendMode, float& frameTime) {
    std::string label;
    int32_t mode;
    float seconds;
    if (!reader.readWord(label) || !reader.readInt(mode)) return;
    blendMode = mode;
    if (!reader.readWord(label) || !reader.readFloat(seconds)) return;
    if (seconds > 0) frameTime = seconds;
}

int32_t advanceFlipBook(float& time, float dt, float period, float frameTime, size_t imageCount) {
    time += dt;
    // A step longer than the whole loop wraps too, however short the frames.
    float loop = period + frameTime;
    if (time > loop && loop > 0) time = std::fmod(time, loop);
    if (imageCount == 0 || !(period > 0)) return 0;
    // Ten images with period 0.5 at time 0.25 give trunc(0.5 x 9) = 4. Image 9 is reached only at
    // time 0.5, and the extra frameTime in the loop is what keeps it on show.
    float image = std::trunc(time / period * static_cast<float>(imageCount - 1));
    if (image < 0) return 0;
    if (image > static_cast<float>(imageCount - 1)) return static_cast<int32_t>(imageCount - 1);
    return static_cast<int32_t>(image);
}
