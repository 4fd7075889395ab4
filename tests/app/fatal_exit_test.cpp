#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "base/helpers.h"
#include "gfx/lights.h"
#include "gfx/mesh.h"
#include "gfx/model.h"
#include "gfx/mx_mesh.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/named_pipe.h"
#include "tests/support/temp_folder.h"
#include "ui/ui_element.h"
#include "world/world.h"

namespace {

// The loaders of essential files, the file each is left without, and what
// ends the process then.
struct EssentialLoad {
    const char* what;
    const char* file;
    std::function<void()> load;
    FatalNotice notice;
    std::string text;
};

const std::vector<EssentialLoad>& essentialLoads() {
    static const std::vector<EssentialLoad> loads = {
        {"required file", "level9.lev",
         [] { fileExistsOrExit("level9.lev", "Error", "missing", true); }, FatalNotice::Silent,
         "level9.lev"},
        {"level grid", "cfg/level1.lev", [] { world.readLevelGrid("cfg//level1.lev"); },
         FatalNotice::MessageBox, "Error read level file   cfg/level1.lev"},
        {"light file", "lights1.txt", [] { loadLightsFile("lights1.txt"); }, FatalNotice::Silent,
         "lights1.txt"},
        {"flip-book info", "mx/torch_info.mx", [] { MxMesh().load("torch"); }, FatalNotice::Silent,
         "mx/torch_info.mx"},
        {"flip-book list", "mx/lamp_tex.mx", [] { MxMesh().load("lamp"); }, FatalNotice::Silent,
         "mx/lamp_tex.mx"},
        {"interface file", "int/none.int",
         [] { UiElement().loadInterface("none.int", 1, 0, 2, 2, 2); }, FatalNotice::Silent,
         "int/none.int"},
        {"mesh", "xfiles/wall.x", [] { Mesh().load("wall.x"); }, FatalNotice::MessageBox,
         "Error read X file   wall.x"},
        {"model", "model/hero.mdl", [] { Model("hero.mdl", 0, 0, 0); }, FatalNotice::StandardOutput,
         "unable to open hero.mdl\n"},
    };
    return loads;
}

void expectEnds(const EssentialLoad& c) {
    try {
        c.load();
        ADD_FAILURE() << c.what << ": the loader went on";
    } catch (const FatalExit& e) {
        EXPECT_EQ(e.notice, c.notice) << c.what;
        EXPECT_EQ(e.text, c.text) << c.what;
    }
}

} // namespace

// Every loader of an essential file ends the process through exitOnMissingFile,
// with the notice its file asks for.
TEST(FatalExit, EveryEssentialLoaderEndsThroughTheOneHelper) {
    TempFolder tree;
    tree.write("mx/torch_tex.mx", "a.bmp\n");
    InFolder here(tree.path());
    CatchFatalExit catcher;
    for (const EssentialLoad& c : essentialLoads())
        expectEnds(c);
    releaseMeshCache();
    clearModelCache();
}

// A pipe in an essential file's place ends the process as a missing file
// does, and is not waited on.
TEST(FatalExit, APipeInAnEssentialFilesPlaceEndsAsAMissingFile) {
    TempFolder tree;
    tree.write("mx/torch_tex.mx", "a.bmp\n");
    InFolder here(tree.path());
    CatchFatalExit catcher;
    for (const EssentialLoad& c : essentialLoads()) {
        const std::string pipe = tree / c.file;
        ASSERT_TRUE(makeNamedPipe(pipe)) << c.file;
        EXPECT_TRUE(returnsWithoutWaitingOn({pipe}, [&] { expectEnds(c); })) << c.what;
    }
    releaseMeshCache();
    clearModelCache();
}

TEST(FatalExitDeathTest, EndsWithCodeOneAndShowsTheTextAsAsked) {
    // Standard output is sent to standard error, where the death test reads it.
    auto onStandardError = [](FatalNotice notice, const char* text) {
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        exitOnMissingFile(notice, text);
    };
    EXPECT_EXIT(onStandardError(FatalNotice::Silent, "int/edit.int"), testing::ExitedWithCode(1),
                "^tobrik: cannot read int/edit.int\n$");
    EXPECT_EXIT(onStandardError(FatalNotice::StandardOutput, "unable to open x.mdl\n"),
                testing::ExitedWithCode(1), "^unable to open x.mdl\n$");
    EXPECT_EXIT(onStandardError(FatalNotice::MessageBox, "Error read X file   a.x"),
                testing::ExitedWithCode(1), "Error read X file   a.x");
}
