// The player's settings and the file "options.dat" that keeps them.
#pragma once

#include <cstdint>
#include <string>

struct GameOptions {
    int32_t soundOn = 1;           // sound effects play only while nonzero
    int32_t musicOn = 1;           // music plays only while nonzero
    int32_t difficulty = 1;        // 1 (easiest) to 4
    int32_t reserved1 = 1;         // kept in the file, not used
    int32_t brightness = 255;      // gamma factor 100..255
    int32_t soundVolume = 100;     // 50..100
    int32_t musicVolume = 100;     // 0..100
    int32_t resolutionWidth = 800; // full-screen back buffer
    int32_t resolutionHeight = 600;
    int32_t reserved3 = 1;
    int32_t reserved2 = 1;
    int32_t reserved4 = 0;
    int32_t reserved5 = 0;

    bool operator==(const GameOptions&) const = default;
};

extern GameOptions options;

// Sets `options` from the named file. A missing or damaged file gives the
// defaults, and so does any field that is missing or out of its range. One
// that is not a regular file gives them too, and is moved aside (see
// keepAsideUnlessRegular).
void loadOptions(const std::string& fileName);
// Writes `options` to the named file; false when that fails.
bool saveOptions(const std::string& fileName);
// Writes `options` to the user's "options.dat"; a failure is told on
// standard error (the settings then hold until the game ends).
bool saveUserOptions();

// The file's text: the thirteen fields in file order, each followed by a TAB.
std::string optionsText(const GameOptions& values);
GameOptions optionsFromText(const std::string& text);
