/*
 * Pins the checksum and the block cipher to fixed answers, so that a change in either shows up
 * before stored data stops matching. The cipher tests go from single blocks, changed in place with
 * round keys from desSetKey, to whole buffers through desCbcEncrypt and desCbcDecrypt. Several of
 * them rebuild the chaining by hand from the block calls to check the buffer calls against it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/crc32.h"
#include "data/des.h"

namespace {

uint32_t crcOf(const std::string& text, uint32_t polynomial = 0x04C11DB7) {
    return crc32(text.data(), text.size(), polynomial);
}

const uint8_t TEST_KEY[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};

} // namespace

TEST(Crc32, KnownAnswers) {
    // The common CRC-32, which takes the low bit first, gives 0xCBF43926 for this text; the value
    // here belongs to the form that takes the high bit first.
    EXPECT_EQ(crcOf("123456789"), 0xFC891918u);
    EXPECT_EQ(crcOf("abc"), 0x648CBB73u);
    EXPECT_EQ(crcOf(""), 0x00000000u);
}

TEST(Crc32, TableFollowsThePolynomial) {
    uint32_t other = crcOf("123456789", 0x1EDC6F41);
    EXPECT_NE(other, 0xFC891918u);
    // Going back to the first polynomial and then to the second again shows that no table from the
    // call before is used.
    EXPECT_EQ(crcOf("123456789"), 0xFC891918u);
    EXPECT_EQ(crcOf("123456789", 0x1EDC6F41), other);
}

TEST(DesVariant, KnownAnswerAndInverse) {
    DesRoundKeys keys = desSetKey(TEST_KEY);
    uint8_t block[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    // Standard DES gives 85E813540F0AB405 for this key and block, so a stock DES routine cannot
    // replace this one.
    const uint8_t expected[8] = {0xAA, 0xB8, 0x40, 0x8C, 0x1E, 0xB3, 0xAB, 0x9E};
    desEncryptBlock(keys, block);
    EXPECT_EQ(std::memcmp(block, expected, 8), 0);
    desDecryptBlock(keys, block);
    const uint8_t plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(std::memcmp(block, plain, 8), 0);
}

TEST(DesVariant, KeyParityBitsAreIgnored) {
    uint8_t flipped[8];
    for (int i = 0; i < 8; ++i)
        flipped[i] = TEST_KEY[i] ^ 1;
    uint8_t a[8] = {1, 2, 3, 4, 5, 6, 7, 8}, b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    desEncryptBlock(desSetKey(TEST_KEY), a);
    desEncryptBlock(desSetKey(flipped), b);
    EXPECT_EQ(std::memcmp(a, b, 8), 0);
}

TEST(DesCbc, ChainsFromAZeroVectorAndEndsWithTheCountBlock) {
    // Two equal plain blocks and three bytes over.
    std::vector<uint8_t> plain(19, 0x5A);
    // The length goes up to the next multiple of 8 above it: 19 becomes 24, and a full 8 becomes
    // 16, as the count needs room.
    std::vector<uint8_t> cipher(24);
    ASSERT_EQ(desCbcEncrypt(plain.data(), plain.size(), cipher.data(), cipher.size(), TEST_KEY),
              24u);

    DesRoundKeys keys = desSetKey(TEST_KEY);
    uint8_t first[8];
    std::memcpy(first, plain.data(), 8);
    desEncryptBlock(keys, first);
    EXPECT_EQ(std::memcmp(first, cipher.data(), 8), 0) << "first block is E(P0)";
    EXPECT_NE(std::memcmp(cipher.data(), cipher.data() + 8, 8), 0) << "equal blocks differ";

    // The last plain block: three text bytes, zero filler, the count 3.
    uint8_t last[8];
    std::memcpy(last, cipher.data() + 16, 8);
    desDecryptBlock(keys, last);
    // Undoes the chaining: the block was combined with the cipher block before it, bytes 8 to 15.
    for (int i = 0; i < 8; ++i)
        last[i] ^= cipher[8 + i];
    const uint8_t expected[8] = {0x5A, 0x5A, 0x5A, 0, 0, 0, 0, 3};
    EXPECT_EQ(std::memcmp(last, expected, 8), 0);

    std::vector<uint8_t> back(24);
    // The length is 24 - 8 + 3 = 19, the last 3 being the count byte.
    EXPECT_EQ(desCbcDecrypt(cipher.data(), cipher.size(), back.data(), back.size(), TEST_KEY), 19);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), back.begin()));
}

TEST(DesCbc, SmallCapacityOrShortInputWritesNothing) {
    uint8_t plain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t out[16];
    std::memset(out, 0xEE, sizeof out);
    // The result is the size needed, even though 15 bytes are too few and nothing is written.
    EXPECT_EQ(desCbcEncrypt(plain, 8, out, 15, TEST_KEY), 16u);
    EXPECT_EQ(desCbcDecrypt(plain, 8, out, 7, TEST_KEY), 8);
    EXPECT_EQ(desCbcDecrypt(plain, 7, out, 16, TEST_KEY), 0);
    for (uint8_t b : out)
        EXPECT_EQ(b, 0xEE);
}

TEST(DesCbc, CountByteIsSigned) {
    // A last plain block whose count byte is 0xFF gives one byte less.
    uint8_t plain[16] = {};
    // Read as a signed byte this is -1, so the length is 16 - 8 - 1 = 7.
    plain[15] = 0xFF;
    uint8_t cipher[16];
    DesRoundKeys keys = desSetKey(TEST_KEY);
    uint8_t previous[8] = {};
    // Chained by hand, since desCbcEncrypt writes its own count byte.
    for (int b = 0; b < 2; ++b) {
        for (int i = 0; i < 8; ++i)
            cipher[8 * b + i] = plain[8 * b + i] ^ previous[i];
        desEncryptBlock(keys, cipher + 8 * b);
        std::memcpy(previous, cipher + 8 * b, 8);
    }
    uint8_t back[16];
    EXPECT_EQ(desCbcDecrypt(cipher, 16, back, 16, TEST_KEY), 7);
}
