// A fresh folder below the system's temporary folder for one test, removed
// with everything in it; it can be the working folder while it lives.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/files.h"

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string readText(const std::string& path) {
    std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Changes into a folder and back when it goes.
class InFolder {
  public:
    explicit InFolder(const std::string& folder)
        : previous_(os::currentFolder()), entered_(os::changeFolder(folder)) {}
    ~InFolder() { os::changeFolder(previous_); }
    bool entered() const { return entered_; }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::string previous_;
    bool entered_;
};

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tobrik-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        if (!previous_.empty()) os::changeFolder(previous_);
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Makes the folder the working folder until it goes.
    void enter() {
        if (previous_.empty()) previous_ = os::currentFolder();
        os::changeFolder(path_);
    }

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // A file below the folder, its folders made first.
    void write(const std::string& name, const std::string& contents) const {
        std::ofstream(prepare(name), std::ios::binary) << contents;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(prepare(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A copy of a file (a fixture) below the folder.
    void copy(const std::string& from, const std::string& name) const {
        std::filesystem::copy_file(from, prepare(name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The names directly in the folder, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path prepare(const std::string& name) const {
        std::filesystem::path file = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(file.parent_path());
        return file;
    }

    std::string path_;
    std::string previous_;
};
