/*
 * Shows a message in an SDL box where a display appears to exist and writes it to stderr
 * otherwise. A box that SDL fails to open also falls back to stderr.
 */
#include "platform/os/message_box.h"

#include <SDL.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>

namespace os {

static bool isHeadlessDriver(const char* driver) {
    return driver && (::strcasecmp(driver, "offscreen") == 0 || ::strcasecmp(driver, "dummy") == 0);
}

bool hasDisplay() {
    // Asked first, so a headless setting holds even before SDL has started.
    if (isHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
    // Once video runs, the driver actually in use decides; before that, a non-empty display
    // variable is taken as the sign of a screen.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return !isHeadlessDriver(SDL_GetCurrentVideoDriver());
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

static const char* iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return "error";
    case MessageIcon::Warning:
        return "warning";
    case MessageIcon::Information:
        break;
    }
    return "information";
}

static Uint32 boxFlags(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Information:
        break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

void showMessageBox(const char* caption, const char* text, MessageIcon icon) {
    // Both strings go to SDL or to %s, so null becomes empty text first.
    caption = caption ? caption : "";
    text = text ? text : "";
    if (hasDisplay() && SDL_ShowSimpleMessageBox(boxFlags(icon), caption, text, nullptr) == 0)
        return;
    std::fprintf(stderr, "%s (%s): %s\n", caption, iconName(icon), text);
    std::fflush(stderr);
}

} // namespace os
