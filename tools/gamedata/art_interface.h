// The common look of the menus, shared by the files that paint them: one
// palette, glass panels with a glowing rim, and the way an interface file's
// pictures are named and written.
#pragma once

#include <string>
#include <vector>

#include "art_shelf.h"
#include "raster.h"
#include "tree.h"

namespace ui_art {

// The palette: deep navy glass with cyan light, the hero's gold for what is
// chosen or pressed (the game writes its texts in cyan, yellow and green).
inline Rgba navy(float a = 1) {
    return hex(0x13204a, a);
}
inline Rgba deep(float a = 1) {
    return hex(0x060a1c, a);
}
inline Rgba cyan(float a = 1) {
    return hex(0x30d8ff, a);
}
inline Rgba ice(float a = 1) {
    return hex(0xb8f4ff, a);
}
inline Rgba gold(float a = 1) {
    return hex(0xffc820, a);
}
inline Rgba violet(float a = 1) {
    return hex(0x4a2a8a, a);
}

// Pixels of an image per virtual screen unit for full-screen pictures
// (1024 x 768 for 1000 x 750).
constexpr float kScreenScale = 1.024f;
inline float sx(float virtualUnits) {
    return virtualUnits * kScreenScale;
}

// A rounded panel of dark glass with a rim of `rim` colour, a lighter top
// and a sheen across its upper part.
void glassPanel(Image& img, float x0, float y0, float x1, float y1, float radius, Rgba rim,
                float opacity = 0.9f);
// A soft glow of `colour` around a rounded rectangle, fading over `reach` pixels.
void glowAround(Image& img, float x0, float y0, float x1, float y1, float radius, float reach,
                Rgba colour);
// A full-screen picture, clear but for what is drawn on it.
Image clearScreen();
// A blurred copy: averaged over blocks of `factor` pixels, then spread back
// smoothly (for glows drawn as sharp shapes first).
Image softened(const Image& img, int factor);
// A small image spread smoothly (bilinear, clamped at the edges) over a larger size.
Image enlarged(const Image& small, int width, int height);
// Smooth noise (fractalNoise) computed on a coarse grid; read it with
// Image::sample(u, v) and its red channel.
Image noiseField(int width, int height, int basePeriod, int octaves, uint32_t seed);

// The images of one interface file: idle, hover and pressed, each a list of
// image names in folder "int" shown one after another.
struct InterfaceLists {
    std::vector<std::string> idle, hover, pressed;
};

// Writes "int/<name>" naming the three lists.
void writeInterfaceFile(DataTree& tree, const std::string& name, const InterfaceLists& lists);
// An interface file of one picture for every state (pictures, backdrops, frames).
void writePicture(DataTree& tree, const std::string& intName, const std::string& image,
                  const Image& img);

// The sections: controls and windows; the pictures of the help, the main
// menu's slide, the comics, the closing picture and the tip.
void writeControls(DataTree& tree);
void writeScreens(DataTree& tree, const ArtShelf& shelf);
void writePictures(DataTree& tree, const ArtShelf& shelf);

} // namespace ui_art
