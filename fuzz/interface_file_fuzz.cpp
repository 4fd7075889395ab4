// Any bytes as an interface file: loaded as each kind of element, placed,
// animated through its three states, drawn, and its images reloaded. The file
// and one real image are written for each input into a folder of the
// process's own, so that names in the file can hit an image that loads; the
// process works in that folder only while the input runs, so that libFuzzer's
// own files stay where it was started, and the folder goes with the input.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/app_context.h"
#include "gfx/texture_cache.h"
#include "tests/support/headless_device.h"
#include "tools/image_writers/image_writers.h"
#include "ui/ui_element.h"

namespace {

IDirect3DDevice8* device() {
    static IDirect3DDevice8* d = [] {
        static HeadlessDevice screen;
        if (!screen.open("fuzz", 64, 48)) std::abort();
        appContext().device = screen.device;
        return screen.device;
    }();
    return d;
}

std::filesystem::path workFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
           ("tobrik_fuzz_int_" + std::to_string(getpid()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IDirect3DDevice8* d = device();
    const std::filesystem::path folder = workFolder();
    const std::string images = (folder / INTERFACE_FOLDER).string();
    const image_writers::Picture picture{4, 4, std::vector<uint32_t>(16, 0x80ff8040)};
    if (!image_writers::writeFile(images + "/a.tga", image_writers::tga(picture)) ||
        !image_writers::writeFile(images + "/fuzz.int", image_writers::Bytes(data, data + size)))
        std::abort();
    const int startFolder = open(".", O_RDONLY | O_DIRECTORY);
    if (startFolder < 0) std::abort();
    std::filesystem::current_path(folder);

    for (int32_t kind : {UI_KIND_BUTTON, UI_KIND_CHECK_BOX, UI_KIND_TEXT_BOX, UI_KIND_RADIO,
                         UI_KIND_SLIDER_KNOB, UI_KIND_PICTURE}) {
        UiElement e;
        e.loadInterface("fuzz.int", kind % 3, kind, 2, 2, 2);
        size_t letters = 0;
        for (const auto* list : {&e.idleImages, &e.hoverImages, &e.pressedImages})
            for (const std::string& name : *list)
                letters += name.size();
        if (letters > size) std::abort();
        e.place({.x = 10, .y = 10, .width = 40, .height = 30, .depth = 0.5f});
        d->BeginScene();
        for (int32_t state : {UI_STATE_HOVER, UI_STATE_PRESSED, UI_STATE_IDLE}) {
            e.changeState(state);
            for (int frame = 0; frame < 4; ++frame) {
                e.animate(0.03f);
                const std::vector<std::string>& list = e.imagesOf(state);
                if (!list.empty() && e.frameIndex >= int32_t(list.size())) std::abort();
                e.draw(d);
            }
        }
        d->EndScene();
        e.reloadImages();
        if (e.state == UI_STATE_PRESSED) std::abort();
    }
    interfaceTextureCache.clear();
    if (fchdir(startFolder) != 0) std::abort();
    close(startFolder);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
