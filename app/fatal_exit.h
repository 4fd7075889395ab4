// The one way the game ends on a missing or unusable essential file.
#pragma once

#include <string>

// How the reason is shown before the process ends.
enum class FatalNotice {
    Silent,         // nothing is shown
    MessageBox,     // a message box captioned "Error" (standard error without a display)
    StandardOutput, // the text on standard output, as it stands
};

// Shows the reason as asked, flushes the C streams, runs the application's
// shut-down and ends the process with exit code 1 through std::exit (so the
// destructors of globals run). Tests replace the ending with a hook.
[[noreturn]] void exitOnMissingFile(FatalNotice notice, const std::string& text);

// While set, exitOnMissingFile calls the hook instead of ending the process; the
// hook must not return (a test hook throws). Passing nullptr restores the default.
using FatalExitHook = void (*)(FatalNotice notice, const std::string& text);
void setFatalExitHook(FatalExitHook hook);
