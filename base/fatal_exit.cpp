#include "base/fatal_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/os/message_box.h"

namespace {
FatalExitHook fatalExitHook = nullptr;
void (*applicationShutdown)() = nullptr;
} // namespace

void setFatalExitHook(FatalExitHook hook) {
    fatalExitHook = hook;
}

void setFatalExitShutdown(void (*shutdown)()) {
    applicationShutdown = shutdown;
}

void exitOnMissingFile(FatalNotice notice, const std::string& text) {
    if (fatalExitHook) {
        fatalExitHook(notice, text);
        std::abort(); // a hook that returns is a fault of the test
    }
    switch (notice) {
    case FatalNotice::Silent:
        // No box, but one line that names the file, as for the other files.
        std::fprintf(stderr, "tobrik: cannot read %s\n", text.c_str());
        break;
    case FatalNotice::MessageBox:
        os::showMessageBox("Error", text.c_str(), os::MessageIcon::Error);
        break;
    case FatalNotice::StandardOutput:
        std::fputs(text.c_str(), stdout);
        break;
    }
    std::fflush(nullptr);
    if (applicationShutdown) applicationShutdown();
    std::fflush(nullptr);
    std::_Exit(1);
}
