// Turns the process ending on a missing essential file into an exception, so
// that a test can see what would have been shown.
#pragma once

#include <stdexcept>
#include <string>

#include "base/fatal_exit.h"

struct FatalExit : std::runtime_error {
    FatalExit(FatalNotice notice_, const std::string& text_)
        : std::runtime_error(text_), notice(notice_), text(text_) {}
    FatalNotice notice;
    std::string text;
};

// While it lives, exitOnMissingFile throws FatalExit in place of ending the process.
class CatchFatalExit {
  public:
    CatchFatalExit() { setFatalExitHook(&CatchFatalExit::raise); }
    ~CatchFatalExit() { setFatalExitHook(nullptr); }
    CatchFatalExit(const CatchFatalExit&) = delete;
    CatchFatalExit& operator=(const CatchFatalExit&) = delete;

  private:
    static void raise(FatalNotice notice, const std::string& text) {
        throw FatalExit(notice, text);
    }
};
