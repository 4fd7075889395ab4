/*
 * Writes and reads numbers as TAB-ended text that does not depend on the process locale. The
 * readers cut one field off at a cursor that the caller passes from call to call and hand it to
 * the converters, which report no errors: text without a number gives 0. Fields carry no names, so
 * they must be read in the order in which they were appended.
 */
#include "data/fields.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view nextField(size_t& cursor, const std::string& text) {
    if (cursor > text.size()) cursor = text.size();
    size_t end = text.find('\t', cursor);
    if (end == std::string::npos) end = text.size();
    std::string_view field(text.data() + cursor, end - cursor);
    // At the end of the text the cursor stays at size(), so further reads give empty fields. With
    // "5\t7" it goes from 0 to 2 to 3.
    cursor = end < text.size() ? end + 1 : end;
    return field;
}

} // namespace

void appendIntField(std::string& text, int32_t value) {
    text += std::to_string(value);
    text += '\t';
}

void appendFloatField(std::string& text, float value) {
    // The longest finite float takes a sign, 39 digits, a point and six more digits, 47 characters
    // in all.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::fixed, 6);
    text.append(buffer, result.ptr);
    text += '\t';
}

int32_t readIntField(size_t& cursor, const std::string& text) {
    return textToInt(nextField(cursor, text));
}

float readFloatField(size_t& cursor, const std::string& text) {
    return textToFloat(nextField(cursor, text));
}

int32_t textToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // Held in 64 bits because the negative limit, 2147483648, does not fit an int32_t.
    const int64_t limit = negative ? -int64_t(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    int64_t magnitude = 0;
    // Capping after each digit keeps the product far from 64-bit overflow, however many digits
    // follow.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (magnitude < limit) magnitude = std::min(limit, magnitude * 10 + (text[i] - '0'));
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

float textToFloat(std::string_view text) {
    static const locale_t cLocale = ::newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    std::string copy(text); // strtod needs a terminated string
    return static_cast<float>(::strtod_l(copy.c_str(), nullptr, cLocale));
}
