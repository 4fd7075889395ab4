#include "data/options.h"

#include <cstdio>
#include <iterator>

#include "data/fields.h"
#include "data/table_file.h"
#include "data/user_files.h"

namespace {

const char* const OPTIONS_FILE_NAME = "options.dat";

using Field = int32_t GameOptions::*;

// This order is the file format and differs from the order of declaration in GameOptions. Changing
// it would load existing files into the wrong fields.
const Field FILE_ORDER[] = {
    &GameOptions::brightness,  &GameOptions::difficulty,      &GameOptions::reserved1,
    &GameOptions::soundVolume, &GameOptions::soundOn,         &GameOptions::musicVolume,
    &GameOptions::musicOn,     &GameOptions::resolutionWidth, &GameOptions::resolutionHeight,
    &GameOptions::reserved2,   &GameOptions::reserved3,       &GameOptions::reserved4,
    &GameOptions::reserved5};
// Fails the build when a field is added to GameOptions but not to the list.
static_assert(std::size(FILE_ORDER) * sizeof(int32_t) == sizeof(GameOptions));

struct Range {
    Field field;
    int32_t lowest, highest;
};

const Range RANGES[] = {{&GameOptions::difficulty, 1, 4},
                        {&GameOptions::brightness, 100, 255},
                        {&GameOptions::soundVolume, 50, 100},
                        {&GameOptions::musicVolume, 0, 100}};

// The full-screen sizes the settings screen offers.
const int32_t RESOLUTIONS[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};

bool isOfferedResolution(int32_t width, int32_t height) {
    for (const auto& size : RESOLUTIONS)
        if (size[0] == width && size[1] == height) return true;
    return false;
}

} // namespace

GameOptions options;

std::string optionsText(const GameOptions& values) {
    std::string text;
    for (Field field : FILE_ORDER)
        appendIntField(text, values.*field);
    return text;
}

GameOptions optionsFromText(const std::string& text) {
    const GameOptions defaults;
    GameOptions values;
    size_t cursor = 0;
    for (Field field : FILE_ORDER) {
        // A missing field would otherwise read as 0 instead of keeping its default, and for
        // soundOn no range would catch that.
        if (cursor >= text.size()) break;
        values.*field = readIntField(cursor, text);
    }
    // A value out of range gets the default, not the nearest limit: a soundVolume of 20 becomes
    // 100, not 50.
    for (const Range& range : RANGES)
        if (values.*range.field < range.lowest || values.*range.field > range.highest)
            values.*range.field = defaults.*range.field;
    // Width and height are judged as a pair, so 1024 by 768 stays but 1024 by 600 becomes 800 by
    // 600.
    if (!isOfferedResolution(values.resolutionWidth, values.resolutionHeight)) {
        values.resolutionWidth = defaults.resolutionWidth;
        values.resolutionHeight = defaults.resolutionHeight;
    }
    return values;
}

void loadOptions(const std::string& fileName) {
    std::string text;
    if (!TableFile().readFile(fileName, text)) keepAsideUnlessRegular(fileName);
    options = optionsFromText(text);
}

bool saveOptions(const std::string& fileName) {
    return TableFile().writeFile(fileName, optionsText(options));
}

bool saveUserOptions() {
    if (saveOptions(userFilePathForWriting(OPTIONS_FILE_NAME))) return true;
    std::fprintf(stderr, "tobrik: the settings could not be kept: %s\n",
                 unwrittenUserFileReason(OPTIONS_FILE_NAME).c_str());
    std::fflush(stderr);
    return false;
}
