// Shared by the graphics benchmarks: one headless screen, the tests' scratch
// folder and image files, and generated grid meshes.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gpu/process_settings.h"
#include "tests/support/app_context_guard.h"
#include "tests/support/headless_device.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

// Mesa's software renderer draws with the threads the program chooses in
// every frame benchmark and in the reference program it starts, unless
// LP_NUM_THREADS is set; chosen before main, so before any GL driver is loaded.
inline const bool RENDER_THREADS_CHOSEN = (gpu::chooseRenderThreads(), true);
// Freed memory stays in the process, as the program's start makes it.
inline const bool FREED_MEMORY_KEPT = (gpu::keepFreedMemory(), true);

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

// Milliseconds per frame of the naive OpenGL reference drawing at that size,
// run as its own program on the same driver; below 0 when it is not built or
// does not run. Frame benchmarks report their time as a ratio to it, measured
// in the same run, so that the load of a shared machine cancels out.
inline double probeFrameMilliseconds(int width, int height) {
#ifdef TOBRIK_PROBE_PROGRAM
    std::string command = "SDL_VIDEODRIVER=offscreen '" + std::string(TOBRIK_PROBE_PROGRAM) + "' " +
                          std::to_string(width) + " " + std::to_string(height);
    FILE* out = popen(command.c_str(), "r");
    if (!out) return -1;
    std::string text;
    char chunk[256];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, out))
        text.append(chunk, n);
    if (pclose(out) != 0) return -1;
    // "<renderer>: 4.60 ms/frame at 800x600, cpu ..."
    size_t unit = text.find(" ms/frame");
    size_t start = text.rfind(": ", unit);
    if (unit == std::string::npos || start == std::string::npos) return -1;
    return std::stod(text.substr(start + 2, unit - start - 2));
#else
    (void)width;
    (void)height;
    return -1;
#endif
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of the frames (milliseconds) and its ratio to the reference
// drawing at that size, measured before the frames and again now.
inline void reportRatioToProbe(benchmark::State& state, const std::vector<double>& frames,
                               double probeBefore, int width, int height) {
    double frame = median(frames);
    state.counters["median_ms"] = frame;
    double probeAfter = probeFrameMilliseconds(width, height);
    if (probeBefore > 0 && probeAfter > 0) {
        double probe = (probeBefore + probeAfter) / 2;
        state.counters["probe_ms"] = probe;
        state.counters["ratio_to_probe"] = frame / probe;
    }
}
