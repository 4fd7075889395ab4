// gamedata: writes the game's default data tree.
//
//   gamedata <game folder> [--preview <folder>]
//
// Everything in the tree is made here: images drawn in code, sounds and music
// synthesised, meshes and models built in code, levels from the text maps of
// level_maps.cpp. The output is the same bytes on every run. With --preview,
// contact sheets of the images, renders of the meshes and models and a map of
// every level are written as PNG files into the second folder.
#include <cstdio>
#include <exception>
#include <string>

#include "art.h"
#include "levels.h"
#include "preview.h"

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview")) {
        std::fprintf(stderr, "usage: gamedata <game folder> [--preview <folder>]\n");
        return 2;
    }
    try {
        DataTree tree(argv[1]);
        Preview preview;
        ArtShelf shelf; // meshes and models for the interface's pictures
        ObserverPair observers(&shelf, argc == 4 ? &preview : nullptr);
        tree.setObserver(&observers);
        Typeface face(Typeface::findDejaVuSans(true));

        writeFont(tree, face);   // textures/font.tga, font_size.dat
        writeEffectImages(tree); // textures/: the 179 images the world preloads
        writeHudImages(
            tree, face); // textures/: score, time, lives, level, dots, power-up icons, boss bar
        writeLoadingImages(tree, face); // textures/intro.jpg, textures/loadingBar.tga
        writeMeshes(tree);              // xfiles/: bonuses, traps, cannons, blocks, walls
        writeModels(tree);              // model/: vop1, monster1..6, bomba1, monbomb
        writeFlipBook(tree); // mx/: the flip-book mesh, its image list, timing and images
        writeLevels(tree);   // cfg/ and the levels' meshes and light maps
        writeLights(tree);   // lights1.txt
        writeSounds(tree);   // sound/: the nine effects
        writeMusic(tree);    // music/: musiclist.txt and its tracks
        writeShortcut(tree); // HTML/Quendal.url
        writeInterface(tree, shelf); // int/: the 47 interface files and their images

        if (argc == 4) preview.write(argv[3]);
        std::printf("gamedata: %zu files in %s\n", tree.written().size(), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gamedata: %s\n", e.what());
        return 1;
    }
    return 0;
}
