/*
 * Cuts a text held in memory into blank-separated tokens and converts them to numbers. All reads
 * go through nextToken, which moves pos_ forward; the first read without a token or with a bad
 * number sets failed_, and every later read then fails until open succeeds.
 */
#include "gfx/token_reader.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/os/files.h"

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

bool TokenReader::open(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    if (!os::readFile(fileName, bytes)) return false;
    // Nothing is changed before the file has been read, so a failed open keeps the earlier text
    // and position.
    text_.assign(bytes.begin(), bytes.end());
    pos_ = 0;
    failed_ = false;
    return true;
}

bool TokenReader::hasMore() {
    if (failed_) return false;
    // Leaves pos_ on the first character of a token whenever the answer is true, which nextToken
    // relies on.
    while (pos_ < text_.size() && isBlank(text_[pos_]))
        ++pos_;
    return pos_ < text_.size();
}

bool TokenReader::nextToken(std::string& out) {
    if (!hasMore()) {
        // Reading past the end is a failure, while asking hasMore at the end is not.
        failed_ = true;
        return false;
    }
    size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_]))
        ++pos_;
    out.assign(text_, start, pos_ - start);
    return true;
}

bool TokenReader::readWord(std::string& out) {
    return nextToken(out);
}

template <typename T> bool TokenReader::readNumber(T& out) {
    std::string token;
    if (!nextToken(token)) return false;
    const char* first = token.data();
    const char* last = first + token.size();
    // std::from_chars accepts a minus but no plus, so one plus is skipped: +5 gives 5, while +-5
    // and a lone + become an empty range, which it refuses.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '+' || *first == '-')) first = last; // not a number
    }
    T value{};
    auto [end, error] = std::from_chars(first, last, value);
    // The second test refuses leftovers, such as 12abc, or 1.5 read as an integer.
    if (error != std::errc() || end != last) {
        failed_ = true;
        return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        // std::from_chars also accepts inf and nan as floats.
        if (!std::isfinite(value)) {
            failed_ = true;
            return false;
        }
    }
    // Written only on success, so a failed read leaves the caller's value alone.
    out = value;
    return true;
}

bool TokenReader::readFloat(float& out) {
    return readNumber(out);
}
bool TokenReader::readInt(int32_t& out) {
    return readNumber(out);
}
bool TokenReader::readUnsigned(uint32_t& out) {
    return readNumber(out);
}
