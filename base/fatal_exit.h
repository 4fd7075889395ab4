// The one way the game ends on a missing or unusable essential file.
#pragma once

#include <string>

// How the reason is shown before the process ends.
enum class FatalNotice {
    Silent,         // no message box: one line "tobrik: cannot read <text>" on standard error
    MessageBox,     // a message box captioned "Error" (standard error without a display)
    StandardOutput, // the text on standard output, as it stands
};

// Shows the reason as asked, flushes the C streams, runs the application's
// shut-down operation and ends the process at once with exit code 1
// (std::_Exit): the destructors of global objects do not run, because a loader
// may end the process in the middle of a frame or of a device restore, with the
// world, the caches or the sound threads half built. Nothing the game writes
// can be left half written: its files are written to a temporary name and
// renamed into place.
//
// Every loader of an essential file ends the process through this function.
// Tests replace the ending with a hook.
[[noreturn]] void exitOnMissingFile(FatalNotice notice, const std::string& text);

// While set, exitOnMissingFile calls the hook instead of showing anything and
// ending the process; the hook must not return (a test hook throws). Passing
// nullptr restores the default.
using FatalExitHook = void (*)(FatalNotice notice, const std::string& text);
void setFatalExitHook(FatalExitHook hook);

// The application's shut-down operation, which exitOnMissingFile runs before
// the end; the application sets it when it is built.
void setFatalExitShutdown(void (*shutdown)());
