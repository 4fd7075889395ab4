// Reading the generated data tree (TOBRIK_GAME_DIR) from the tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gpu/image.h"

inline std::string gamePath(const std::string& relative) {
    return std::string(TOBRIK_GAME_DIR) + "/" + relative;
}

inline bool gameFileExists(const std::string& relative) {
    return std::filesystem::is_regular_file(gamePath(relative));
}

inline std::vector<uint8_t> readGameFile(const std::string& relative) {
    std::ifstream in(gamePath(relative), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string readGameText(const std::string& relative) {
    std::vector<uint8_t> bytes = readGameFile(relative);
    return std::string(bytes.begin(), bytes.end());
}

inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The files of one folder of the tree (not below it) whose names end in `ext`, sorted.
inline std::vector<std::string> gameFiles(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(gamePath(folder))) {
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > ext.size() &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            out.push_back(folder + "/" + name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// An image of the tree through the game's decoders (a failure is reported).
inline gpu::Image decodeGameImage(const std::string& relative) {
    std::vector<uint8_t> bytes = readGameFile(relative);
    gpu::Image img;
    EXPECT_TRUE(gpu::decodeImage(bytes.data(), bytes.size(), img)) << relative;
    return img;
}
