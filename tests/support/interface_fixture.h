// What the interface toolkit and screen tests share: keys held by virtual-key
// code, a working folder with interface files, and a fatal-exit hook that
// throws.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/fatal_exit.h"
#include "platform/os/files.h"
#include "platform/os/keys.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"
#include "ui/interface_format.h"

// Writes into SDL's keyboard state, which isKeyDown reads; every key it
// pressed is let go again when it ends.
class HeldKeys {
  public:
    ~HeldKeys() { releaseAll(); }
    void press(int virtualKey) { set(virtualKey, 1), pressed_.push_back(virtualKey); }
    void release(int virtualKey) { set(virtualKey, 0); }
    void releaseAll() {
        for (int key : pressed_)
            set(key, 0);
        pressed_.clear();
    }

  private:
    static void set(int virtualKey, Uint8 down) { os::injectKeyState(virtualKey, down != 0); }
    std::vector<int> pressed_;
};

// A fresh working folder, entered for the folder's life. interface files are
// written to its "int" folder.
class InterfaceFolder {
  public:
    InterfaceFolder() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.path());
        std::filesystem::create_directories("int");
    }
    ~InterfaceFolder() { std::filesystem::current_path(previous_); }
    InterfaceFolder(const InterfaceFolder&) = delete;
    InterfaceFolder& operator=(const InterfaceFolder&) = delete;

    const std::string& path() const { return folder_.path(); }
    void write(const std::string& name, const std::string& text) const {
        folder_.write(name, text);
    }
    void writeInterface(const std::string& name, const std::string& text) const {
        write(std::string(INTERFACE_FOLDER) + "/" + name, text);
    }
    // Every interface file the game opens, each naming `image` in all three
    // lists; the image itself is copied from the fixtures when it exists there.
    void writeEveryInterfaceFile(const std::string& image = "panel.png") const {
        for (const InterfaceFileUse& use : INTERFACE_FILES)
            writeInterface(use.name, interfaceFileText({image}, {image}, {image}));
        const std::filesystem::path fixture =
            std::filesystem::path(TOBRIK_FIXTURES_DIR) / "ui" / image;
        std::error_code ignored;
        std::filesystem::copy_file(fixture, std::filesystem::path(path()) / "int" / image, ignored);
    }

  private:
    TempFolder folder_;
    std::filesystem::path previous_;
};
