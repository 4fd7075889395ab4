// The block cipher of the data files and its chaining mode.
//
// The cipher is DES with its usual tables and key schedule, except that the
// four bytes of each 32-bit half are taken in reverse order after the initial
// permutation and written back reversed before the final one. It is therefore
// not byte-compatible with plain DES.
#pragma once

#include <cstddef>
#include <cstdint>

struct DesRoundKeys {
    uint64_t round[16]; // 48 bits each
};

// The sixteen round keys of an 8-byte key (the low bit of each byte is unused).
DesRoundKeys desSetKey(const uint8_t key[8]);
// One 8-byte block, in place.
void desEncryptBlock(const DesRoundKeys& keys, uint8_t block[8]);
void desDecryptBlock(const DesRoundKeys& keys, uint8_t block[8]);

// Chained with a zero initial vector. The last plain block carries in its
// byte 7 how many plain bytes it holds (0 to 7); its unused bytes are zero, and
// a text whose length is a multiple of 8 gets a whole block of its own. Answers
// the cipher length 8 * (length / 8) + 8; writes nothing when capacity is
// smaller than that.
size_t desCbcEncrypt(const uint8_t* source, size_t length, uint8_t* destination, size_t capacity,
                     const uint8_t key[8]);

// Deciphers the whole blocks of source (a trailing partial block is ignored)
// and answers the plain length that the count byte gives, which may be
// negative or longer than the data for a damaged input; 0 when source holds
// no whole block. When capacity is smaller than the whole-block length it
// answers that length and deciphers nothing.
int64_t desCbcDecrypt(const uint8_t* source, size_t length, uint8_t* destination, size_t capacity,
                      const uint8_t key[8]);
