// The base of the data-file tests: a fresh empty folder that is the working
// folder for the life of a test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

class DataFolderTest : public ::testing::Test {
  protected:
    DataFolderTest() { folder.enter(); }

    static std::vector<uint8_t> bytesOf(const std::string& name) { return readBytes(name); }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        folder.write(name, bytes);
    }
    std::vector<std::string> entries() const { return folder.entries(); }

    TempFolder folder;
};
