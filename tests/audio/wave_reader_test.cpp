/*
 * Builds WAVE files in memory, chunk by chunk, and checks that the reader finds format and samples
 * in any of the listed layouts and refuses headers whose sizes do not fit. Most tests go through
 * openMemory, and one opens files by name. A successful open puts the reader at the first sample;
 * read then moves forward and rewind goes back. After a failed open the reader must act as one
 * that was not opened.
 */
#include <gtest/gtest.h>

#include "audio/wave_reader.h"
#include "tests/support/wave_files.h"
#include "tests/support/temp_folder.h"

using wav::Bytes;
using wav::chunk;
using wav::pcmFormat;
using wav::riff;

namespace {

const Bytes samples{1, 2, 3, 4, 5, 6};

HRESULT openBytes(WaveReader& reader, const Bytes& file) {
    return reader.openMemory(file.data(), file.size());
}

Bytes readAll(WaveReader& reader) {
    // Ten bytes more than the reader reports, so a read that runs past the samples shows up as a
    // longer result.
    Bytes out(reader.size() + 10);
    uint32_t got = 0;
    reader.read(out.data(), static_cast<uint32_t>(out.size()), &got);
    out.resize(got);
    return out;
}

} // namespace

TEST(WaveReader, ReadsTheFormatAndSamplesOfEachLayout) {
    Bytes fmt = chunk("fmt ", pcmFormat(2, 22050, 16));
    Bytes data = chunk("data", samples);
    Bytes longFmt = pcmFormat(2, 22050, 16);
    // The two zero bytes are the count of extra format bytes: none follow.
    longFmt.insert(longFmt.end(), {0, 0}); // an 18-byte PCM record
    Bytes extensible = pcmFormat(2, 22050, 16, 0x11);
    // The count 2, low byte first, and then the two bytes that formatExtra must return.
    extensible.insert(extensible.end(), {2, 0, 0xaa, 0xbb});
    struct Case {
        const char* name;
        // The three-byte LIST chunk is followed by a pad byte in RIFF, since chunks start at even
        // offsets; a reader that does not step over it misses fmt.
        Bytes file;
    } cases[] = {
        {"plain", riff({fmt, data})},
        {"odd-sized chunk before fmt", riff({chunk("LIST", {1, 2, 3}), fmt, data})},
        {"data before fmt", riff({data, fmt})},
        {"chunk between fmt and data", riff({fmt, chunk("fact", {0, 0, 0, 0}), data})},
        {"18-byte fmt", riff({chunk("fmt ", longFmt), data})},
        {"extra format bytes", riff({chunk("fmt ", extensible), data})},
        {"bytes after the RIFF chunk",
         [&] {
             Bytes f = riff({fmt, data});
             // These bytes lie beyond the size given in the RIFF header and must not count as
             // samples.
             f.insert(f.end(), {9, 9, 9});
             return f;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveReader reader;
        ASSERT_EQ(openBytes(reader, c.file), S_OK);
        EXPECT_EQ(reader.format().nChannels, 2);
        EXPECT_EQ(reader.format().nSamplesPerSec, 22050u);
        EXPECT_EQ(reader.format().wBitsPerSample, 16);
        EXPECT_EQ(reader.size(), samples.size());
        EXPECT_EQ(readAll(reader), samples);
    }
    WaveReader reader;
    // Number 5 is the case with extra format bytes, so the order of the table matters here.
    ASSERT_EQ(openBytes(reader, cases[5].file), S_OK);
    EXPECT_EQ(reader.format().cbSize, 2);
    EXPECT_EQ(reader.formatExtra(), (Bytes{0xaa, 0xbb}));
}

TEST(WaveReader, RefusesBrokenHeaders) {
    Bytes fmt = chunk("fmt ", pcmFormat(1, 8000, 8));
    Bytes data = chunk("data", samples);
    Bytes shortFmt = pcmFormat(1, 8000, 8);
    // Two bytes short of the 16 that a PCM format record needs.
    shortFmt.resize(14);
    Bytes extensible = pcmFormat(1, 8000, 8, 0x11);
    extensible.insert(extensible.end(), {8, 0, 1, 2}); // claims 8 extra bytes, has 2
    Bytes riffTooLong = riff({fmt, data}, "WAVE", 1000);
    // Six samples are there but the chunk claims seven, one byte more than the RIFF chunk holds.
    Bytes dataTooLong = riff({fmt, chunk("data", samples, 7)});
    Bytes fmtTooLong = riff({chunk("fmt ", pcmFormat(1, 8000, 8), 0x7fffffff), data});
    // The size is close to the 32-bit limit: added to an offset in 32 bits it would wrap round to
    // a small number and seem to fit.
    Bytes skippedTooLong = riff({chunk("junk", {1, 2}, 0xfffffff0u), fmt, data});
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not RIFF",
         [&] {
             Bytes f = riff({fmt, data});
             f[0] = 'R', f[1] = 'I', f[2] = 'F', f[3] = 'X';
             return f;
         }()},
        {"not WAVE", riff({fmt, data}, "AVI ")},
        {"no data chunk", riff({fmt})},
        {"no fmt chunk", riff({data})},
        {"fmt of 14 bytes", riff({chunk("fmt ", shortFmt), data})},
        {"extra size beyond fmt", riff({chunk("fmt ", extensible), data})},
        {"RIFF size beyond the file", riffTooLong},
        {"data size beyond RIFF", dataTooLong},
        {"fmt size beyond RIFF", fmtTooLong},
        {"skipped chunk size beyond RIFF", skippedTooLong},
        {"truncated file",
         [&] {
             Bytes f = riff({fmt, data});
             // The header sizes stay as they were, so the RIFF chunk now claims three bytes more
             // than the file has.
             f.resize(f.size() - 3);
             return f;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveReader reader;
        EXPECT_TRUE(FAILED(openBytes(reader, c.file)));
        EXPECT_EQ(reader.size(), 0u);
        uint8_t byte;
        // Starts at 1 so that the 0 below proves that a failed read sets the count too.
        uint32_t got = 1;
        EXPECT_EQ(reader.read(&byte, 1, &got), CO_E_NOTINITIALIZED);
        EXPECT_EQ(got, 0u);
    }
}

TEST(WaveReader, ReadsCountDownAndRewindRestoresThem) {
    Bytes big(4000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i);
    WaveReader reader;
    Bytes file = wav::pcmFile(1, 8000, 8, big);
    ASSERT_EQ(openBytes(reader, file), S_OK);

    Bytes out(10000);
    uint32_t got = 0;
    ASSERT_EQ(reader.read(out.data(), 1000, &got), S_OK);
    EXPECT_EQ(got, 1000u);
    ASSERT_EQ(reader.read(out.data(), 10000, &got), S_OK);
    // Ten thousand were asked for, but 4000 - 1000 = 3000 are left. The end is not an error: the
    // next read gives S_OK and a count of 0.
    EXPECT_EQ(got, 3000u);
    // Byte 1000 has the value 232 (1000 - 3 * 256), so a read that began again at 0 would be
    // noticed.
    EXPECT_EQ(out[0], big[1000]);
    ASSERT_EQ(reader.read(out.data(), 10000, &got), S_OK);
    EXPECT_EQ(got, 0u);

    ASSERT_EQ(reader.rewind(), S_OK);
    ASSERT_EQ(reader.read(out.data(), 10000, &got), S_OK);
    EXPECT_EQ(got, 4000u);
    EXPECT_EQ(reader.read(nullptr, 1, &got), E_INVALIDARG);
    EXPECT_EQ(reader.read(out.data(), 1, nullptr), E_INVALIDARG);
}

TEST(WaveReader, OpensFilesByName) {
    TempFolder folder;
    ASSERT_TRUE(wav::writeFile(folder / "Shot.wav", wav::pcmFile(1, 8000, 8, samples)));
    WaveReader reader;
    EXPECT_EQ(reader.open(folder / "shot.WAV"), S_OK); // names are matched ignoring case
    EXPECT_EQ(readAll(reader), samples);
    // A missing file and an empty name give different error codes.
    EXPECT_EQ(reader.open(folder / "missing.wav"), E_FAIL);
    EXPECT_EQ(reader.open(""), E_INVALIDARG);
    WaveReader closed;
    EXPECT_EQ(closed.rewind(), CO_E_NOTINITIALIZED);
}
