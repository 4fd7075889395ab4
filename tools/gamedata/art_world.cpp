// Small files of the working folder: the scene lights, the maker's web
// shortcut, and the flip-book mesh of folder "mx".
#include <cmath>
#include <string>

#include "art.h"
#include "mx_file.h"
#include "rng.h"
#include "vec.h"

void writeLights(DataTree& tree) {
    // Label and value pairs. The ambient colour is an ARGB word; 9999 keeps a
    // light's default. No whitespace after the last record: the reader would
    // take it for one more light.
    std::string text = "ambient " + std::to_string(0xff4a4e58u) + "\n";
    auto light = [](const char* diffuse, const char* direction) {
        return std::string("type 3\n") + "diffuse " + diffuse + " 1\n" + "specular 0 0 0 0\n" +
               "ambient 0.1 0.1 0.1 0\n" + "position 0 1000 0\n" + "direction " + direction + "\n" +
               "range 1000\nfalloff 1\nattenuation0 1\nattenuation1 0\nattenuation2 0\ntheta "
               "0\nphi 0";
    };
    text += light("0.95 0.9 0.8", "-0.3 -1 0.45") + "\n";
    text += light("0.3 0.35 0.45", "0.6 -0.5 -0.6");
    tree.writeText("lights1.txt", text);
}

void writeShortcut(DataTree& tree) {
    tree.writeText("HTML/Quendal.url",
                   "[InternetShortcut]\r\nURL=https://quendal.example.com/\r\n");
}

void writeFlipBook(DataTree& tree) {
    // "vortex1": a swirling pool of light on the floor, one cell wide, drawn
    // alpha-blended through eight frames.
    FlipBook book;
    book.name = "vortex1";
    book.blendMode = 1;
    book.frameTime = 0.08f;
    const int frames = 8;
    for (int f = 0; f < frames; ++f) {
        Image img(128, 128);
        float turn = 2 * kPi * f / frames;
        shade(img, [=](float x, float y, const Rgba&) {
            float dx = (x - 64) / 64, dy = (y - 64) / 64, r = std::sqrt(dx * dx + dy * dy);
            float a = std::atan2(dy, dx);
            float arms = 0.5f + 0.5f * std::sin(3 * a + 9 * r - turn * 3);
            float body = clamp01((1 - r) * 6);
            Rgba c = mix(hex(0x2010a0), hex(0x40e0ff), arms * (1 - r));
            c = mix(c, hex(0xffffff), std::pow(clamp01(1 - r * 2.5f), 2));
            return withAlpha(c, body * (0.55f + 0.45f * arms));
        });
        book.frames.push_back(img);
    }
    // A disc lying on the floor with one material and no texture of its own.
    Geometry& g = book.mesh;
    g.addMaterial(Material{});
    std::vector<V3> pts;
    std::vector<float> us, vs;
    for (int i = 0; i < 32; ++i) {
        float a = 2 * kPi * i / 32;
        pts.push_back({4.8f * std::cos(a), 0.15f, 4.8f * std::sin(a)});
        us.push_back(0.5f + 0.5f * std::cos(a));
        vs.push_back(0.5f - 0.5f * std::sin(a));
    }
    addPolygon(g, Xf(), pts, {0, 1, 0}, us, vs);
    writeFlipBookFiles(tree, book);
}
