// The pointer's motion as the X server tells it. In relative mode SDL reads
// only the raw motion of the devices and keeps the pointer's place to itself:
// a warped pointer reads as nothing at all, and a device that gives positions
// (a tablet, a remote desktop) reads as counts that are no motion.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/extensions/XInput2.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "platform/os/mouse_internal.h"

namespace os {

namespace {

// What each input device moves by: 0 not asked yet, 1 counts, 2 positions.
std::array<uint8_t, 256> deviceKinds{};

bool askDeviceGivesPositions(Display* display, int device) {
    if (!display) return false;
    int count = 0;
    XIDeviceInfo* info = XIQueryDevice(display, device, &count);
    bool positions = false;
    for (int i = 0; info && i < count; ++i)
        for (int c = 0; c < info[i].num_classes; ++c) {
            auto* v = reinterpret_cast<const XIValuatorClassInfo*>(info[i].classes[c]);
            if (v->type == XIValuatorClass && v->number < 2 && v->mode == XIModeAbsolute)
                positions = true;
        }
    if (info) XIFreeDeviceInfo(info);
    return positions;
}

bool deviceGivesPositions(Display* display, int device) {
    if (device < 0 || device >= int(deviceKinds.size()))
        return askDeviceGivesPositions(display, device);
    uint8_t& kind = deviceKinds[size_t(device)];
    if (kind == 0) kind = askDeviceGivesPositions(display, device) ? 2 : 1;
    return kind == 2;
}

} // namespace

unsigned long x11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

// The event data of an X event is there only while the event is being sent,
// so this runs from an event watch.
bool readX11PointerMotion(const SDL_Event& e, PointerMotion& out) {
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XGenericEventCookie& cookie = e.syswm.msg->msg.x11.event.xcookie;
    if (cookie.type != GenericEvent || !cookie.data) return false;
    if (cookie.evtype == XI_HierarchyChanged || cookie.evtype == XI_DeviceChanged) {
        deviceKinds.fill(0); // ids are given out again to other devices
        return false;
    }
    if (cookie.evtype != XI_Motion) return false;
    const auto* motion = static_cast<const XIDeviceEvent*>(cookie.data);
    out.window = motion->event;
    out.x = int(std::floor(motion->event_x));
    out.y = int(std::floor(motion->event_y));
    out.givesPositions = deviceGivesPositions(motion->display, motion->sourceid);
    return true;
}

void forgetX11Devices() {
    deviceKinds.fill(0);
}

} // namespace os
