// The enciphered form of the game's data files, and the high-score records
// that one of them holds.
//
// A file is the text enciphered in chained blocks (see des.h) followed by the
// CRC-32 of the text as four little-endian bytes, so it is always
// 8 * (n / 8) + 12 bytes long for a text of n bytes. A file that fails its
// length or checksum test reads like a missing one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The build's key of the data files: seven lowercase letters and a zero byte.
extern const uint8_t DATA_FILE_KEY[8];

inline constexpr uint32_t DATA_FILE_POLYNOMIAL = 0x04C11DB7;

// The largest data file that is read, more than any the game writes:
// options.dat stays under 200 bytes, save.dat under 4 KB, and table.dat is
// held to it by tableText. A larger file is refused before it is read.
inline constexpr size_t DATA_FILE_MAX_BYTES = 64 * 1024;

struct HighScoreRecord {
    std::string date;
    std::string name;
    std::string tag;
};

class TableFile {
  public:
    // Keyed by score; equal scores keep their insertion order.
    std::multimap<int32_t, HighScoreRecord> records;
    std::map<std::string, int32_t> nameCounts;
    uint8_t cipherKey[8];

    TableFile();

    // The plain text of the named file; false, with `text` empty, when the file
    // is missing, unreadable, larger than DATA_FILE_MAX_BYTES or damaged.
    bool readFile(const std::string& fileName, std::string& text) const;
    // Replaces the named file through a temporary file in the same folder;
    // false when any step fails (or the name is empty), and then the old file
    // is as it was. After the rename the folder is synced, and temporaries of
    // the file left by writers that are gone are removed.
    bool writeFile(const std::string& fileName, const std::string& text) const;

    // The two halves of the above, on the file's bytes.
    bool decode(const std::vector<uint8_t>& bytes, std::string& text) const;
    std::vector<uint8_t> encode(const std::string& text) const;

    // High-score records.
    void clear();
    // Adds the records of the named file (without clearing first).
    void loadTable(const std::string& fileName);
    // Adds the well-formed lines "date TAB name TAB tag TAB score"; a line
    // with another number of TABs is dropped.
    void addRecordsFromText(const std::string& text);
    // One record from "date TAB name TAB tag TAB score" (no line break);
    // missing fields stay empty. It comes after the records of equal score.
    void addRecordLine(const std::string& line);
    // The records from the highest score down, at most ten per name and tag,
    // and no more rows than the file can hold (DATA_FILE_MAX_BYTES).
    std::string tableText();
    bool saveTable(const std::string& fileName);
};
