// What the world's rules open and restart elsewhere: the screens of the
// level's end, the tip, the name entry, and the application's full reload.
// The application points these at the screen builders and GameApp::reloadAll
// when it starts; an entry left empty does nothing (tests set their own).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class UiLabel;

struct GameFlow {
    void (*showLevelComplete)() = nullptr;
    void (*showYouWin)() = nullptr;
    void (*showTip)(int32_t tipNumber) = nullptr;
    void (*showEnterName)(int32_t reason) = nullptr;
    void (*reloadAll)() = nullptr;
    // The labels of the level-complete screen, which the tally writes.
    std::vector<std::unique_ptr<UiLabel>>* levelCompleteLabels = nullptr;

    void levelComplete() const {
        if (showLevelComplete) showLevelComplete();
    }
    void youWin() const {
        if (showYouWin) showYouWin();
    }
    void tip(int32_t tipNumber) const {
        if (showTip) showTip(tipNumber);
    }
    void enterName(int32_t reason) const {
        if (showEnterName) showEnterName(reason);
    }
    void reload() const {
        if (reloadAll) reloadAll();
    }
};

extern GameFlow gameFlow;
