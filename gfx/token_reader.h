// Whitespace-separated tokens of a small text file. Every read of a value
// stops for good at the first token that is not one, as a stream would.
#pragma once

#include <cstdint>
#include <string>

class TokenReader {
  public:
    TokenReader() = default;
    explicit TokenReader(std::string text) : text_(std::move(text)) {}

    // Reads the whole file through the name resolver; false when it cannot be read.
    bool open(const std::string& fileName);

    // True while no read has failed and a token is left.
    bool hasMore();
    bool failed() const { return failed_; }

    bool readWord(std::string& out);
    // The whole token must be a number; finite floats only.
    bool readFloat(float& out);
    bool readInt(int32_t& out);
    bool readUnsigned(uint32_t& out);

  private:
    bool nextToken(std::string& out);
    template <typename T> bool readNumber(T& out);

    std::string text_;
    size_t pos_ = 0;
    bool failed_ = false;
};
