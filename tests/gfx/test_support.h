// A scratch working folder for loaders that read files relative to it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/files.h"

// Makes a fresh temporary folder the working folder; everything in it goes
// when the test ends.
class ScratchFolder {
  public:
    ScratchFolder() : previous_(os::currentFolder()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tobrik-gfx-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        os::changeFolder(path_);
    }
    ~ScratchFolder() {
        os::changeFolder(previous_);
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }

    // A file below the folder, its folders made first.
    void write(const std::string& name, const std::string& contents) const {
        std::filesystem::path file = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }
    // A copy of a fixture file below the folder.
    void copy(const std::string& from, const std::string& name) const {
        std::filesystem::path file = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(from, file, std::filesystem::copy_options::overwrite_existing);
    }

  private:
    std::string previous_;
    std::string path_;
};
