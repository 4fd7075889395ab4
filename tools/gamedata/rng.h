// A generator of our own with a fixed seed, so that the data tree comes out
// the same bytes on every machine (rand() and the standard distributions do not
// promise that).
#pragma once

#include <cstdint>

class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    // splitmix64
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 <= u < 1 with 24 bits of precision.
    float uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    // 0 <= n < count
    int below(int count) { return static_cast<int>((next() >> 33) % static_cast<uint64_t>(count)); }

  private:
    uint64_t state_;
};
