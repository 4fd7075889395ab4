// The program: finds its data tree, keeps the user's files in their data
// folder, then launches the game and runs it until the window closes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/data_tree.h"
#include "app/game_app.h"
#include "data/options.h"
#include "data/user_files.h"
#include "platform/gpu/process_settings.h"
#include "platform/os/files.h"
#include "platform/os/message_box.h"
#include "platform/os/window.h"

namespace {

std::string programFolderOnDisk() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

int fail(const std::string& text) {
    std::fprintf(stderr, "tobrik: %s\n", text.c_str());
    return 1;
}

} // namespace

int main() {
    gpu::keepFreedMemory();
    gpu::chooseRenderThreads();
    std::vector<std::string> tried;
    std::string tree = findDataTree(os::currentFolder(), programFolderOnDisk(), tried);
    if (tree.empty()) {
        std::string where;
        for (const std::string& folder : tried)
            where += (where.empty() ? "" : ", ") + folder;
        std::string missing = tried.empty() ? "" : firstMissingDataFile(tried.front());
        return fail("no usable game data (" + missing + " missing) in " + where);
    }
    if (!os::changeFolder(tree)) return fail("cannot enter the game data folder " + tree);
    // Never the data tree: without a folder of the user's nothing is saved.
    const std::string userFolder = defaultUserFileFolder();
    if (userFolder.empty())
        refuseUserFiles();
    else
        setUserFileFolder(userFolder);

    // A headless video driver is taken only when asked for (tests, CI); SDL
    // falling back to one means there is no display to show the game on.
    bool headlessAsked = std::getenv("SDL_VIDEODRIVER") != nullptr;
    const std::string noDisplay = "no display: start it in a desktop session (DISPLAY or "
                                  "WAYLAND_DISPLAY names none that can be reached)";
    if (!headlessAsked && !os::hasDisplay()) return fail(noDisplay);
    gameApp.direct3d = Direct3DCreate8(120);
    if (!gameApp.direct3d) return fail("the video system did not start: " + os::videoStartError());
    if (!headlessAsked && !os::hasDisplay()) return fail(noDisplay);

    // A developer's view of the frame rate (tools/screen-test.sh reads it).
    gameApp.printFrameStats = std::getenv("TOBRIK_FRAME_STATS") != nullptr;
    loadOptions(userFilePath("options.dat"));
    if (FAILED(gameApp.launch())) return 1;
    return gameApp.runMessageLoop();
}
