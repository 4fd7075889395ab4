/*
 * Takes a .x file from raw bytes to single values. openXBody checks the header and unpacks the
 * body when needed; its pointer, size and two flags are what an XReader is built from, and those
 * bytes must outlive the reader. The reader holds one token ahead: current() fills token_ through
 * the lexer for the encoding, and advance() releases it. Text numbers stay unparsed until readInt
 * or readFloat asks for them, while binary lists pass from the token into ints_ or floats_ and are
 * drained from there.
 */
#include "platform/gpu/xfile_reader.h"

#include "platform/bytes.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <strings.h>

namespace gpu {

namespace {

constexpr size_t HEADER_SIZE = 16;
// Deflate can refer back at most this many bytes, so a block needs no more history than this.
constexpr size_t WINDOW_SIZE = 32768;

// Binary token codes.
enum : uint16_t {
    kName = 1,
    kString = 2,
    kInteger = 3,
    kGuid = 5,
    kIntegerList = 6,
    kFloatList = 7,
    kOpenBrace = 10,
    kCloseBrace = 11,
    kComma = 19,
    kSemicolon = 20,
    kTemplate = 31,
};

bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNumberChar(char c) {
    return isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

} // namespace

// A block is a 2-byte plain size, a 2-byte packed size, "CK" and the deflate data. With a packed
// size of 100, 98 bytes go to inflate and pos moves on by 104. After a failure `out` may still
// hold the blocks that worked.
bool inflateMsZip(const uint8_t* data, size_t size, uint32_t total, std::vector<uint8_t>& out) {
    out.clear();
    size_t pos = 0;
    while (pos < size) {
        // Covers both sizes and the signature, so the reads up to pos + 5 stay inside the data.
        if (size - pos < 6) return false;
        uint16_t plainSize = readLe16(data + pos);
        uint16_t packedSize = readLe16(data + pos + 2); // counts the "CK" signature
        if (packedSize < 2 || size - pos - 4 < packedSize) return false;
        if (data[pos + 4] != 'C' || data[pos + 5] != 'K') return false;
        // Tested before the resize, so a block cannot grow the output beyond the declared total.
        if (HEADER_SIZE + out.size() + plainSize > total) return false;

        z_stream z{};
        // Negative window bits select raw deflate, without a zlib header or checksum.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
        size_t history = std::min(out.size(), WINDOW_SIZE);
        // zlib copies the history into its own window, so the resize below may move the buffer.
        bool ok = history == 0 || inflateSetDictionary(&z, out.data() + out.size() - history,
                                                       uInt(history)) == Z_OK;
        size_t start = out.size();
        out.resize(start + plainSize);
        z.next_in = const_cast<Bytef*>(data + pos + 6);
        z.avail_in = packedSize - 2u;
        z.next_out = out.data() + start;
        z.avail_out = plainSize;
        // The stream must end and fill its space exactly; a block shorter or longer than its
        // stated size fails.
        ok = ok && inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 0;
        // Runs before `ok` is tested, so a failed block releases its zlib state too.
        inflateEnd(&z);
        if (!ok) return false;
        pos += 4 + size_t(packedSize);
    }
    return HEADER_SIZE + out.size() == total;
}

bool openXBody(const uint8_t* file, size_t size, XBody& body) {
    body = XBody{};
    if (size < HEADER_SIZE || std::memcmp(file, "xof 03", 6) != 0) return false;
    std::string_view format(reinterpret_cast<const char*>(file) + 8, 4);
    std::string_view floatSize(reinterpret_cast<const char*>(file) + 12, 4);
    if (floatSize != "0032" && floatSize != "0064") return false;
    body.doubles = floatSize == "0064";
    body.binary = format == "bin " || format == "bzip";
    bool compressed = format == "tzip" || format == "bzip";
    if (!body.binary && !compressed && format != "txt ") return false;
    if (!compressed) {
        body.data = file + HEADER_SIZE;
        body.size = size - HEADER_SIZE;
        return true;
    }
    // A compressed body begins with four more bytes, the unpacked total that inflateMsZip checks
    // against.
    if (size < HEADER_SIZE + 4) return false;
    if (!inflateMsZip(file + HEADER_SIZE + 4, size - HEADER_SIZE - 4, readLe32(file + HEADER_SIZE),
                      body.inflated))
        return false;
    // Points into the vector of this same body: changing `inflated` invalidates it, and a copied
    // XBody would still point into the original.
    body.data = body.inflated.data();
    body.size = body.inflated.size();
    return true;
}

XReader::XReader(const uint8_t* data, size_t size, bool binary, bool doubles)
    : data_(data), size_(size), binary_(binary), doubles_(doubles) {}

// The reset keeps text or list positions of the previous token from leaking into this one.
void XReader::lex(Token& token) {
    token = Token{};
    if (binary_)
        lexBinary(token);
    else
        lexText(token);
}

void XReader::lexText(Token& token) {
    // Past the end this answers a zero, which is neither a name nor a number character, so the
    // scans below stop there without their own bounds test.
    auto at = [&](size_t i) { return i < size_ ? char(data_[i]) : '\0'; };
    // Blanks, separators and comments.
    for (;;) {
        char c = at(pos_);
        // The position decides, not the character: a real zero byte in the body also reads as '\0'
        // and becomes an Other token.
        if (pos_ >= size_) {
            token.kind = Kind::End;
            return;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';') {
            ++pos_;
        } else if (c == '#' || (c == '/' && at(pos_ + 1) == '/')) {
            while (pos_ < size_ && data_[pos_] != '\n')
                ++pos_;
        } else {
            break;
        }
    }
    size_t start = pos_;
    char c = at(pos_);
    if (c == '{' || c == '}') {
        ++pos_;
        token.kind = c == '{' ? Kind::Open : Kind::Close;
    } else if (c == '<') {
        while (pos_ < size_ && data_[pos_] != '>')
            ++pos_;
        token.kind = pos_ < size_ ? Kind::Guid : Kind::Error;
        ++pos_;
    } else if (c == '"') {
        // Stays an error unless the closing quote is found.
        token.kind = Kind::Error;
        for (++pos_; pos_ < size_; ++pos_) {
            char s = char(data_[pos_]);
            if (s == '"') {
                ++pos_;
                token.kind = Kind::String;
                break;
            }
            // A backslash is dropped only before another backslash or a quote, so maps\\a.bmp and
            // maps\a.bmp both give maps\a.bmp.
            if (s == '\\' && (at(pos_ + 1) == '\\' || at(pos_ + 1) == '"')) s = char(data_[++pos_]);
            token.text.push_back(s);
        }
    } else if (isNameStart(c)) {
        while (isNameChar(at(pos_)))
            ++pos_;
        token.text.assign(reinterpret_cast<const char*>(data_) + start, pos_ - start);
        token.kind = strcasecmp(token.text.c_str(), "template") == 0 ? Kind::Template : Kind::Name;
    } else if (isDigit(c) || c == '-' || c == '+' || (c == '.' && isDigit(at(pos_ + 1)))) {
        while (isNumberChar(at(pos_)))
            ++pos_;
        token.kind = Kind::Number;
        token.number = {reinterpret_cast<const char*>(data_) + start, pos_ - start};
        // Exporters also write names that begin with digits ("01_Default").
        if (isNameStart(at(pos_))) {
            while (isNameChar(at(pos_)))
                ++pos_;
            token.kind = Kind::Name;
            token.text.assign(reinterpret_cast<const char*>(data_) + start, pos_ - start);
        }
    } else {
        ++pos_;
        token.kind = Kind::Other;
    }
}

void XReader::lexBinary(Token& token) {
    for (;;) {
        if (pos_ == size_) {
            token.kind = Kind::End;
            return;
        }
        // Error is the starting assumption: the returns below that report damage leave it in place
        // and do not move pos_.
        token.kind = Kind::Error;
        if (size_ - pos_ < 2) return;
        uint16_t code = readLe16(data_ + pos_);
        size_t left = size_ - pos_ - 2;
        const uint8_t* p = data_ + pos_ + 2;
        switch (code) {
        case kName:
        case kString: {
            // Subtracting from `left` avoids adding to a length from the file, which could wrap
            // where size_t has 32 bits.
            if (left < 4 || left - 4 < readLe32(p)) return;
            uint32_t length = readLe32(p);
            token.text.assign(reinterpret_cast<const char*>(p + 4), length);
            token.kind = code == kName ? Kind::Name : Kind::String;
            pos_ += 2 + 4 + size_t(length);
            return;
        }
        case kInteger:
            if (left < 4) return;
            token.kind = Kind::Number;
            // A lone integer is presented as a list of one, so readInt has a single path for
            // binary files.
            token.listAt = pos_ + 2;
            token.listCount = 1;
            pos_ += 6;
            return;
        case kGuid:
            if (left < 16) return;
            token.kind = Kind::Guid;
            pos_ += 18;
            return;
        case kIntegerList:
        case kFloatList: {
            if (left < 4) return;
            uint32_t count = readLe32(p);
            uint64_t width = code == kFloatList && doubles_ ? 8 : 4;
            // The product is taken in 64 bits: a count of 0x40000000 times 4 would be 0 in 32 bits
            // and pass.
            if (uint64_t(count) * width > left - 4) return;
            token.kind = Kind::Number;
            // Values start after the 2-byte code and the 4-byte count.
            token.listAt = pos_ + 6;
            token.listCount = count;
            token.floatList = code == kFloatList;
            pos_ += 6 + size_t(count * width);
            return;
        }
        case kOpenBrace:
        case kCloseBrace:
            token.kind = code == kOpenBrace ? Kind::Open : Kind::Close;
            pos_ += 2;
            return;
        case kComma:
        case kSemicolon:
            pos_ += 2;
            continue;
        case kTemplate:
            token.kind = Kind::Template;
            pos_ += 2;
            return;
        default:
            // Brackets, dots and the type keywords of template declarations.
            if ((code >= 12 && code <= 18) || (code >= 40 && code <= 52)) {
                token.kind = Kind::Other;
                pos_ += 2;
            }
            return;
        }
    }
}

// The reference is to token_ itself, so the next lex overwrites what it shows.
const XReader::Token& XReader::current() {
    if (!buffered_) {
        lex(token_);
        buffered_ = true;
    }
    return token_;
}

XReader::Kind XReader::peek() {
    // Cursor values were taken off the token stream earlier, so they come before the buffered
    // token. Until they are read or skipBlock drops them, no brace or name can be taken.
    if (ints_.left > 0 || floats_.left > 0) return Kind::Number;
    return current().kind;
}

bool XReader::take(Kind kind, std::string* text) {
    if (peek() != kind) return false;
    if (text) *text = std::move(token_.text);
    advance();
    return true;
}

// Fills the cursor of the wanted kind from the next list, parking a list of
// the other kind in its own cursor when that one is empty.
bool XReader::loadCursor(Cursor& wanted, Cursor& other, bool floats) {
    // Loops because the next list may be empty or of the other kind. If a float is wanted and an
    // integer list comes first, that list is parked in `other` and the search goes on.
    while (wanted.left == 0) {
        const Token& t = current();
        if (t.kind != Kind::Number) return false;
        Cursor& target = t.floatList == floats ? wanted : other;
        // A second list of the other kind would overwrite values not yet read, so the read fails
        // instead.
        if (target.left > 0) return false;
        target = {t.listAt, t.listCount, t.floatList};
        advance();
    }
    return true;
}

// A double holds every 32-bit integer exactly, so readInt loses nothing in converting back. Values
// may lie at unaligned addresses, hence memcpy.
double XReader::listValue(const Cursor& cursor) const {
    const uint8_t* p = data_ + cursor.at;
    if (!cursor.floats) return readLe32(p);
    if (doubles_) {
        double d;
        std::memcpy(&d, p, 8);
        return d;
    }
    float f;
    std::memcpy(&f, p, 4);
    return f;
}

bool XReader::readInt(uint32_t& value) {
    if (binary_) {
        if (!loadCursor(ints_, floats_, false)) return false;
        value = uint32_t(listValue(ints_));
        ints_.at += 4;
        --ints_.left;
        return true;
    }
    const Token& t = current();
    if (t.kind != Kind::Number) return false;
    const char* end = t.number.data() + t.number.size();
    auto [stop, error] = std::from_chars(t.number.data(), end, value);
    // The whole token must be an unsigned integer: 3 passes, while 3.0, -1 and +3 fail. A failed
    // token stays buffered, and `value` means nothing then.
    if (error != std::errc() || stop != end) return false;
    advance();
    return true;
}

bool XReader::readFloat(float& value) {
    if (binary_) {
        if (!loadCursor(floats_, ints_, true)) return false;
        value = float(listValue(floats_));
        floats_.at += doubles_ ? 8 : 4;
        --floats_.left;
        return true;
    }
    const Token& t = current();
    if (t.kind != Kind::Number) return false;
    // from_chars does not accept a leading plus sign, so it is stepped over.
    const char* begin = t.number.data() + (t.number[0] == '+' ? 1 : 0);
    const char* end = t.number.data() + t.number.size();
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end) return false;
    advance();
    return true;
}

bool XReader::readString(std::string& value) {
    return take(Kind::String, &value);
}

bool XReader::skipBlock() {
    // Drops values of this block that were loaded but not read; otherwise they would surface as
    // the first numbers after it.
    ints_ = floats_ = Cursor{};
    // Depth starts at 1 for the brace already taken. An inner pair raises it to 2 and back to 1,
    // and the block's own closing brace ends the loop.
    for (int depth = 1; depth > 0;) {
        Kind kind = current().kind;
        // Both kinds would come back on each further call, so without this exit an unclosed block
        // would loop forever.
        if (kind == Kind::End || kind == Kind::Error) return false;
        if (kind == Kind::Open) ++depth;
        if (kind == Kind::Close) --depth;
        advance();
    }
    return true;
}

} // namespace gpu
