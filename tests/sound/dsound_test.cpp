/*
 * Checks the DirectSound interface through its own calls: which buffer descriptions it refuses,
 * how duplicates share memory, how status, volume and cursor change, and what the primary buffer
 * offers. The fixture opens a device for each test and skips the test when there is none. Buffers
 * made in a test are released there, before TearDown releases the device.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sound/dsound.h"

namespace {

// Derives the dependent fields so that they agree: two channels of 16 bits at 22050 give a block
// of 4 bytes and 88200 bytes a second. Tests then spoil a single field of a good format.
WAVEFORMATEX pcm(WORD channels, DWORD rate, WORD bits) {
    WORD block = static_cast<WORD>(channels * bits / 8);
    return {WAVE_FORMAT_PCM, channels, rate, rate * block, block, bits, 0};
}

class DirectSoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (FAILED(DirectSoundCreate8(nullptr, &ds, nullptr))) GTEST_SKIP() << "no audio device";
        ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when ds is still null.
        if (ds) ds->Release();
    }
    // The caller owns the buffer and must release it. A failure is only recorded here and leaves
    // the result null, so callers assert on it before use.
    IDirectSoundBuffer8* secondary(const WAVEFORMATEX& format, DWORD bytes) {
        DSBUFFERDESC desc{DSBCAPS_CTRLVOLUME, bytes, &format, DS3DALG_DEFAULT};
        IDirectSoundBuffer8* buffer = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        return buffer;
    }
    IDirectSound8* ds = nullptr;
};

} // namespace

TEST_F(DirectSoundTest, RefusesBuffersItCannotPlay) {
    WAVEFORMATEX adpcm = pcm(1, 22050, 16);
    adpcm.wFormatTag = 2;
    WAVEFORMATEX badBlock = pcm(2, 22050, 16);
    // The right value is 4, two channels of two bytes.
    badBlock.nBlockAlign = 3;
    WAVEFORMATEX good = pcm(2, 22050, 16);
    // Each row breaks one rule. With frames of 4 bytes, 400 bytes are 100 whole frames while 402
    // leave half a frame over. A size of 0 is wrong for an ordinary buffer, yet a primary one must
    // have it.
    struct Case {
        const char* name;
        DSBUFFERDESC desc;
        HRESULT expected;
    } cases[] = {
        {"no format", {0, 400, nullptr, 0}, DSERR_BADFORMAT},
        {"not PCM", {0, 400, &adpcm, 0}, DSERR_BADFORMAT},
        {"block size unlike the frame", {0, 400, &badBlock, 0}, DSERR_BADFORMAT},
        {"no bytes", {0, 0, &good, 0}, DSERR_INVALIDPARAM},
        {"part of a frame", {0, 402, &good, 0}, DSERR_INVALIDPARAM},
        {"primary with a size", {DSBCAPS_PRIMARYBUFFER, 400, nullptr, 0}, DSERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a junk address, never followed, to prove that a refused call sets the pointer
        // to null itself.
        IDirectSoundBuffer8* buffer = reinterpret_cast<IDirectSoundBuffer8*>(1);
        EXPECT_EQ(ds->CreateSoundBuffer(&c.desc, &buffer, nullptr), c.expected);
        EXPECT_EQ(buffer, nullptr);
    }
}

TEST_F(DirectSoundTest, DuplicatesShareWhatLockWrites) {
    IDirectSoundBuffer8* original = secondary(pcm(1, 8000, 8), 8);
    ASSERT_NE(original, nullptr);
    IDirectSoundBuffer8* duplicate = nullptr;
    ASSERT_EQ(ds->DuplicateSoundBuffer(original, &duplicate), DS_OK);

    // A lock past the end wraps round to the start.
    void *first, *second;
    DWORD firstBytes, secondBytes;
    ASSERT_EQ(original->Lock(6, 4, &first, &firstBytes, &second, &secondBytes, 0), DS_OK);
    EXPECT_EQ(firstBytes, 2u);
    EXPECT_EQ(secondBytes, 2u);
    std::memset(first, 1, firstBytes);
    std::memset(second, 2, secondBytes);
    ASSERT_EQ(original->Unlock(first, firstBytes, second, secondBytes), DS_OK);

    // DSBLOCK_ENTIREBUFFER makes the offset and size count for nothing, and a lock from the start
    // has no second part.
    ASSERT_EQ(duplicate->Lock(0, 0, &first, &firstBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER),
              DS_OK);
    // The wrapped lock covered bytes 6 and 7 with 1, then 0 and 1 with 2. The bytes between still
    // hold 128, the silence of unsigned 8-bit samples.
    const uint8_t expected[8] = {2, 2, 128, 128, 128, 128, 1, 1};
    EXPECT_EQ(std::memcmp(first, expected, 8), 0);
    duplicate->Unlock(first, firstBytes, nullptr, 0);
    duplicate->Release();
    original->Release();
}

TEST_F(DirectSoundTest, StatusVolumeAndPosition) {
    IDirectSoundBuffer8* buffer = secondary(pcm(2, 22050, 16), 22050 * 4 * 5); // five seconds
    ASSERT_NE(buffer, nullptr);
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);

    EXPECT_EQ(buffer->SetVolume(-2500), DS_OK);
    // The range is -10000 to 0, and a refused value leaves the earlier -2500 in place.
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    LONG volume = 0;
    buffer->GetVolume(&volume);
    EXPECT_EQ(volume, -2500);

    buffer->SetCurrentPosition(4000);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    DWORD position = 0;
    buffer->GetCurrentPosition(&position, nullptr);
    // The cursor may already have moved on from 4000, so only a lower bound holds; five seconds of
    // sound keep it from wrapping round before it is read.
    EXPECT_GE(position, 4000u);

    buffer->Stop();
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    buffer->GetCurrentPosition(&position, nullptr);
    // Stop also rewinds, so a caller that wants to resume must note the position beforehand.
    EXPECT_EQ(position, 0u);
    buffer->Release();
}

TEST_F(DirectSoundTest, PrimaryBufferTakesTheFormatAndGivesTheListener) {
    // A primary buffer is described without size or format; its format is set later through
    // SetFormat.
    DSBUFFERDESC desc{DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, nullptr, 0};
    IDirectSoundBuffer8* primary = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&desc, &primary, nullptr), DS_OK);
    WAVEFORMATEX format = pcm(2, 22050, 16);
    EXPECT_EQ(primary->SetFormat(&format), DS_OK);
    format.wBitsPerSample = 12;
    EXPECT_EQ(primary->SetFormat(&format), DSERR_BADFORMAT);

    IDirectSound3DListener8* listener = nullptr;
    ASSERT_EQ(primary->QueryInterface(&listener), DS_OK);
    EXPECT_EQ(listener->SetPosition(1, 2, 3, DS3D_IMMEDIATE), DS_OK);
    DS3DLISTENER params{};
    // The structure's size must be filled in before the call, as DirectX structures of this kind
    // require.
    params.dwSize = sizeof params;
    EXPECT_EQ(listener->GetAllParameters(&params), DS_OK);
    EXPECT_EQ(params.vPosition.z, 3.0f);
    listener->Release();
    primary->Release();
}
