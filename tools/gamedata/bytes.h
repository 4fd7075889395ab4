// Little-endian byte writing with patching, for the binary file writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "image_files.h"

class ByteWriter {
  public:
    size_t size() const { return data_.size(); }
    const Bytes& data() const { return data_; }

    void u8(uint8_t v) { data_.push_back(v); }
    void i16(int v) {
        uint16_t u = static_cast<uint16_t>(v);
        data_.push_back(u & 0xff);
        data_.push_back(u >> 8);
    }
    void i32(int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            data_.push_back((u >> (8 * i)) & 0xff);
    }
    void f32(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        i32(static_cast<int32_t>(u));
    }
    // The characters as they are, without a terminator ("RIFF", "IDST").
    void tag(const char* s) {
        while (*s)
            data_.push_back(static_cast<uint8_t>(*s++));
    }
    // A NUL-padded field of exactly `size` bytes.
    void text(const std::string& s, size_t size) {
        for (size_t i = 0; i < size; ++i)
            data_.push_back(i < s.size() && i + 1 < size ? s[i] : 0);
    }
    void zeros(size_t n) { data_.insert(data_.end(), n, 0); }
    // Appends a zeroed record of `n` bytes for patching; answers where it starts.
    size_t reserve(size_t n) {
        size_t at = data_.size();
        zeros(n);
        return at;
    }
    void align(size_t n) {
        while (data_.size() % n)
            data_.push_back(0);
    }
    void patch32(size_t at, int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            data_[at + i] = (u >> (8 * i)) & 0xff;
    }
    void patchF32(size_t at, float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        patch32(at, static_cast<int32_t>(u));
    }
    // The characters as they are, without a terminator, at `at`.
    void patchTag(size_t at, const char* s) {
        while (*s)
            data_[at++] = static_cast<uint8_t>(*s++);
    }
    // A NUL-padded field of exactly `size` bytes, over zeros.
    void patchText(size_t at, const std::string& s, size_t size) {
        for (size_t i = 0; i < size; ++i)
            data_[at + i] = i < s.size() && i + 1 < size ? s[i] : 0;
    }
    void patch16(size_t at, int v) {
        uint16_t u = static_cast<uint16_t>(v);
        data_[at] = u & 0xff;
        data_[at + 1] = u >> 8;
    }

  private:
    Bytes data_;
};
