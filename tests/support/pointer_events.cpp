// Kept out of the header: the X headers define names the game uses.
#include "tests/support/pointer_events.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>

void pushMouseCounts(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

void pushPointerPlace(double x, double y) {
    XIDeviceEvent motion{};
    motion.type = GenericEvent;
    motion.evtype = XI_Motion;
    motion.deviceid = 2;
    motion.sourceid = 4;
    motion.event_x = motion.root_x = x;
    motion.event_y = motion.root_y = y;
    SDL_SysWMmsg message{};
    SDL_VERSION(&message.version);
    message.subsystem = SDL_SYSWM_X11;
    XGenericEventCookie& cookie = message.msg.x11.event.xcookie;
    cookie.type = GenericEvent;
    cookie.evtype = XI_Motion;
    cookie.data = &motion;
    SDL_Event e{};
    e.type = SDL_SYSWMEVENT;
    e.syswm.msg = &message;
    SDL_PushEvent(&e); // the watches see it now, while `motion` lives
}
