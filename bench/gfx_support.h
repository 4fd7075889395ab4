// Shared by the graphics benchmarks: one headless screen, the tests' scratch
// folder and image files, and generated grid meshes.
#pragma once

#include <sstream>
#include <string>

#include "tests/support/app_context_guard.h"
#include "tests/support/headless_device.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

// The screen of this benchmark program, opened at the first call with that
// size; its device is null when none can be had.
inline HeadlessDevice& benchScreen(UINT width, UINT height) {
    static HeadlessDevice screen;
    if (!screen.window) screen.open("benchmark", width, height);
    return screen;
}

// A text .x grid of cells x cells squares (two triangles each) that loads
// as a floor from -size to size in x and z at height 0 (the file's y and z
// are exchanged on loading).
inline std::string gridMeshText(int cells, float size, const std::string& texture) {
    std::ostringstream x;
    int side = cells + 1;
    auto separator = [](bool last) { return last ? ";" : ","; };
    x << "xof 0303txt 0032\nMesh grid {\n" << side * side << ";\n";
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            x << -size + 2 * size * column / cells << ";" << -size + 2 * size * row / cells
              << ";0.0;" << separator(row == cells && column == cells) << "\n";
    x << cells * cells * 2 << ";\n";
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column) {
            int a = row * side + column, b = a + 1, c = a + side + 1, d = a + side;
            x << "3;" << a << "," << b << "," << c << ";,\n";
            x << "3;" << a << "," << c << "," << d << ";"
              << separator(row == cells - 1 && column == cells - 1) << "\n";
        }
    x << "MeshTextureCoords {\n" << side * side << ";\n";
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            x << static_cast<float>(column) / cells << ";" << static_cast<float>(row) / cells << ";"
              << separator(row == cells && column == cells) << "\n";
    x << "}\nMeshMaterialList {\n1;\n" << cells * cells * 2 << ";\n";
    for (int f = 0; f < cells * cells * 2; ++f)
        x << "0" << (f == cells * cells * 2 - 1 ? ";;" : ",") << "\n";
    x << "Material {\n1.0;1.0;1.0;1.0;;\n0.0;\n0.0;0.0;0.0;;\n0.0;0.0;0.0;;\n"
      << "TextureFilename { \"" << texture << "\"; }\n}\n}\n}\n";
    return x.str();
}
