// The lowest layer of .x files: the 16-byte header, the compressed forms,
// and one token reader over text and binary bodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gpu {

// The body of a .x file after its header, inflated when it was compressed.
struct XBody {
    bool binary = false;
    bool doubles = false; // binary float lists hold 8-byte floats
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<uint8_t> inflated; // what data points into for a compressed file
};

// Checks the header ("xof 03xx" txt, bin, tzip or bzip, 0032 or 0064) and
// finds the body; false for a damaged header or compressed stream.
bool openXBody(const uint8_t* file, size_t size, XBody& body);

// MSZIP blocks after the header: each is raw deflate data whose history is
// the output of the blocks before it. `total` counts the 16 header bytes too.
bool inflateMsZip(const uint8_t* data, size_t size, uint32_t total, std::vector<uint8_t>& out);

// Tokens of either encoding. Separators (',' and ';') are not tokens: a
// template fixes how many values come, so values are simply read in turn.
// In binary files numbers come packed in integer and float lists; the
// reader keeps one cursor into each, so values read in member order even
// where a writer put a whole list of one kind first.
class XReader {
  public:
    enum class Kind { End, Error, Name, String, Guid, Open, Close, Number, Template, Other };

    XReader(const uint8_t* data, size_t size, bool binary, bool doubles);

    // The next token; Number while a value waits to be read.
    Kind peek();
    // Consumes the next token when it is of `kind`; names and strings give their text.
    bool take(Kind kind, std::string* text = nullptr);
    bool readInt(uint32_t& value);
    bool readFloat(float& value);
    bool readString(std::string& value);
    // After an opening brace: skips everything up to its closing brace.
    bool skipBlock();

  private:
    struct Token {
        Kind kind = Kind::End;
        std::string text;        // name or string
        std::string_view number; // a text number
        size_t listAt = 0;       // binary list: first value
        uint32_t listCount = 0;  // binary list: number of values
        bool floatList = false;
    };
    struct Cursor {
        size_t at = 0;
        uint32_t left = 0;
        bool floats = false;
    };

    void lex(Token& token);
    void lexText(Token& token);
    void lexBinary(Token& token);
    const Token& current();
    // An error token stays: nothing after it is read.
    void advance() { buffered_ = token_.kind == Kind::Error; }
    bool loadCursor(Cursor& wanted, Cursor& other, bool floats);
    double listValue(const Cursor& cursor) const;

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool binary_;
    bool doubles_;
    Token token_;
    bool buffered_ = false;
    Cursor ints_, floats_;
};

} // namespace gpu
