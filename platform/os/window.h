// The one game window and its events, as the framework's messages.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace os {

enum class MessageKind {
    Close,      // the user asked to close the window
    Minimise,   // minimised or hidden
    Restore,    // shown again after a minimise
    Activate,   // gained input focus
    Deactivate, // lost input focus
    Size,       // client area changed; width and height are the new size
};

struct Message {
    MessageKind kind;
    int width = 0;
    int height = 0;
};

// A resizable window with an OpenGL-capable surface. With fullScreen the
// window covers the desktop. Null when no window can be made.
HWND createWindow(const char* title, int width, int height, bool fullScreen);
void destroyWindow(HWND window);
void setFullScreen(HWND window, bool fullScreen);
bool isFullScreen(HWND window);
void getClientSize(HWND window, int& width, int& height);
// Drains every waiting event into `out` (appended); true when one waited.
bool pumpMessages(std::vector<Message>& out);
// Blocks until an event waits (used while minimised).
void waitForMessage();

// Why the video system could not start, as SDL tells it (its last error).
std::string videoStartError();

} // namespace os
