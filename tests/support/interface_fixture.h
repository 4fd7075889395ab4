// What the interface toolkit and screen tests share: keys held by virtual-key
// code and a working folder with interface files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/keys.h"
#include "tests/support/temp_folder.h"
#include "ui/interface_format.h"

// Keys held through the platform's test injection, which isKeyDown reads;
// every key it pressed is let go again when it ends.
class HeldKeys {
  public:
    ~HeldKeys() { releaseAll(); }
    void press(int virtualKey) {
        os::injectKeyState(virtualKey, true);
        pressed_.push_back(virtualKey);
    }
    void release(int virtualKey) { os::injectKeyState(virtualKey, false); }
    void releaseAll() {
        for (int key : pressed_)
            os::injectKeyState(key, false);
        pressed_.clear();
        os::takeKeyPresses(); // presses a test left untaken
    }

  private:
    std::vector<int> pressed_;
};

// A fresh working folder, entered for the folder's life; interface files are
// written to its "int" folder.
class InterfaceFolder {
  public:
    InterfaceFolder() {
        folder_.enter();
        std::filesystem::create_directories("int");
    }

    const std::string& path() const { return folder_.path(); }
    void write(const std::string& name, const std::string& text) const {
        folder_.write(name, text);
    }
    void writeInterface(const std::string& name, const std::string& text) const {
        write(std::string(INTERFACE_FOLDER) + "/" + name, text);
    }
    // Every interface file the game opens, each naming `image` in all three
    // lists; the image is copied from the fixtures.
    void writeEveryInterfaceFile(const std::string& image = "panel.png") const {
        for (const InterfaceFileUse& use : INTERFACE_FILES)
            writeInterface(use.name, interfaceFileText({image}, {image}, {image}));
        folder_.copy(std::string(TOBRIK_FIXTURES_DIR) + "/ui/" + image,
                     std::string(INTERFACE_FOLDER) + "/" + image);
    }

  private:
    TempFolder folder_;
};
