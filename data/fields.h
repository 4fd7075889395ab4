// Tab-separated number fields, as the options and saved-game texts hold them.
// Numbers are written and read the same way whatever the process locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Appends the value in decimal and a TAB.
void appendIntField(std::string& text, int32_t value);
// Appends the value with six digits after the point and a TAB.
void appendFloatField(std::string& text, float value);

// Converts the characters from `cursor` up to the next TAB (or the end) and
// moves the cursor past them and past the TAB. An empty field reads as 0.
int32_t readIntField(size_t& cursor, const std::string& text);
float readFloatField(size_t& cursor, const std::string& text);

// Leading white space, an optional sign and digits; conversion stops at the
// first other character ("12x" is 12, "x" is 0). Values beyond 32 bits are
// clamped to the nearest limit.
int32_t textToInt(std::string_view text);
// The same for a decimal number with an optional fraction and exponent.
float textToFloat(std::string_view text);
