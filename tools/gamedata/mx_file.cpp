/*
 * Numbers the frames from 0 and lists their image names in the same order, one to a line and
 * without the folder, then writes that list, the info text and the mesh.
 */
#include "mx_file.h"

#include <cstdio>

void writeFlipBookFiles(DataTree& tree, const FlipBook& book) {
    std::string list;
    for (size_t f = 0; f < book.frames.size(); ++f) {
        std::string image = book.name + "_" + std::to_string(f) + ".tga";
        tree.writeImage("mx/textures/" + image, book.frames[f]);
        list += image + "\n";
    }
    tree.writeText("mx/" + book.name + "_tex.mx", list);
    char info[64];
    std::snprintf(info, sizeof info, "blend %d\nframetime %g\n", book.blendMode, book.frameTime);
    tree.writeText("mx/" + book.name + "_info.mx", info);
    tree.writeMesh("mx/xfiles/" + book.name + ".x", book.mesh);
}
