/*
 * Keeps a copy of what the tree reports and draws nothing until write() is called, which therefore
 * belongs after the last file of the tree. Images and texts are keyed by path, so a later one
 * replaces an earlier one with the same path, while meshes and models are appended. write() then
 * joins them: it finds the textures of a shape by folder and name among the images, and the font
 * through its atlas and width table. Absent images are passed over or handed on as null pointers,
 * so a partial tree still gives pictures.
 */
#include "preview.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "preview_interface.h"
#include "preview_kit.h"
#include "preview_levels.h"
#include "soft_render.h"
#include "text.h"

using namespace preview_kit;

namespace {

// The slash stays on, so that a file name can be appended directly. Without a slash rfind gives
// npos, npos + 1 wraps to 0, and the folder is empty.
std::string folderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

std::string baseName(const std::string& path) {
    // The same wrap to 0 makes a path without a slash come back whole.
    return path.substr(path.rfind('/') + 1);
}

// Matches whole file names; the meshes named here are rendered unlit in the mesh sheet.
bool isBonus(const std::string& name) {
    for (const char* b : {"superspeed1.x", "2bullet1.x", "4sides1.x", "bucks1.x", "heart1.x",
                          "armour1.x", "glue1.x", "clock1.x", "momentomore1.x", "fastshot1.x"})
        if (name == b) return true;
    return false;
}

} // namespace

void Preview::onText(const std::string& path, const std::string& text) {
    texts_[path] = text;
}

void Preview::onImage(const std::string& path, const Image& img) {
    images_[path] = img;
}

void Preview::onMesh(const std::string& path, const Geometry& shape) {
    if (path.rfind("xfiles/level", 0) == 0) return; // the levels are shown as maps
    meshes_.push_back({path, shape});
}

void Preview::onModel(const std::string& path, const MdlModel& model) {
    models_.push_back({path, model});
}

void Preview::write(const std::string& folder) const {
    Typeface face(Typeface::findDejaVuSans(false));
    // Gives one entry per material, in material order, with null where no image was reported. With
    // a family, material i is skin reference i and the family leads to the texture, so `m` must be
    // given too; without one the material's own texture name counts. The pointers lead into
    // images_ and are not owned.
    auto texturesOf = [this](const std::string& path, const Geometry& g,
                             const std::vector<int>* family, const MdlModel* m) {
        std::vector<const Image*> out;
        for (size_t i = 0; i < g.materials.size(); ++i) {
            std::string name = family ? m->textures[(*family)[i]].name : g.materials[i].texture;
            auto it = images_.find(folderOf(path) + name);
            out.push_back(it == images_.end() ? nullptr : &it->second);
        }
        return out;
    };

    // The font atlas, lines of text set as the game sets them, and the head-up display.
    auto atlas = images_.find("textures/font.tga");
    auto widths = texts_.find("font_size.dat");
    if (atlas != images_.end() && widths != texts_.end()) {
        GameFont font{atlas->second, {}};
        // Reads one width per line. The last line may lack its newline: `end` is then npos, substr
        // stops at the end of the text, and `at` is set to the size to leave the loop. Each line
        // has to begin with a number, since std::stof throws otherwise.
        for (size_t at = 0; at < widths->second.size();) {
            size_t end = widths->second.find('\n', at);
            font.widths.push_back(std::stof(widths->second.substr(at, end - at)));
            at = end == std::string::npos ? widths->second.size() : end + 1;
        }
        // The upper 256 rows are for the atlas, the lower 200 for four lines of text starting at
        // 262, 308, 354 and 400.
        Image page(1024, 256 + 200, hex(0x183048));
        drawImage(page, font.atlas, 0, 0);
        const char* lines[] = {"SCORE 001234  TIME 9.19  LIVES 3", "LEVEL COMPLETE",
                               "The quick brown fox jumps over the lazy dog.",
                               "0123456789 !?\"#$%&'()*+,-./:;<=>@[\\]^_`{|}~"};
        for (int li = 0; li < 4; ++li)
            font.draw(page, lines[li], 10, 262 + li * 46.0f, li == 1 ? 40 : 30,
                      hex(li == 0 ? 0xffff00 : 0xffffff), 1, 0);
        save(folder, "font.png", page);

        // The display over a chequered stand-in for the maze.
        Image hud(1000, 750);
        shade(hud, [](float x, float y, const Rgba&) {
            return ((int(x) / 100 + int(y) / 100) % 2) ? hex(0x2a3440) : hex(0x222a34);
        });
        // Position is the centre, and hw and hh are half sizes: the score picture at (150, 40)
        // with 115 and 40 becomes 230 by 80 pixels with its corner at (35, 0).
        struct Quad {
            const char* image;
            float x, y, hw, hh;
        } quads[] = {
            {"score.tga", 150, 40, 115, 40},       {"time.tga", 445, 40, 100, 40},
            {"lives.tga", 700, 40, 100, 40},       {"Level.tga", 915, 45, 40, 40},
            {"Points.tga", 80, 680, 50, 50},       {"2bullet.tga", 950, 200, 30, 30},
            {"fastshot.tga", 950, 300, 30, 30},    {"superspeed.tga", 950, 400, 30, 30},
            {"armour.tga", 950, 500, 30, 30},      {"glue.tga", 950, 600, 30, 30},
            {"4sides.tga", 850, 200, 30, 30},      {"bomb_lifebar_progress.jpg", 300, 700, 250, 7},
            {"bomb_lifebar.tga", 500, 699, 450, 9}};
        for (const Quad& q : quads) {
            auto it = images_.find(std::string("textures/") + q.image);
            if (it == images_.end()) continue;
            Image scaledImage =
                resized(it->second, static_cast<int>(q.hw * 2), static_cast<int>(q.hh * 2));
            drawImage(hud, scaledImage, static_cast<int>(q.x - q.hw), static_cast<int>(q.y - q.hh));
        }
        Rgba yellow = hex(0xffff00);
        // Some numbers are set one character at a time at fixed places: "9", ".", "1" and "9" at x
        // 460, 478, 496 and 520 read as 9.19.
        struct Text {
            const char* text;
            float x, y, cell;
        } texts[] = {{"001234", 179, 35, 30}, {"3", 732, 35, 30},   {"7", 920, 30, 30},
                     {"0", 100, 655, 30},     {"4", 125, 655, 30},  {"2", 150, 655, 30},
                     {".", 478, 35, 30},      {"9", 460, 35, 30},   {"1", 496, 35, 30},
                     {"9", 520, 35, 30},      {"08", 880, 385, 25}, {"05", 880, 485, 25}};
        for (const Text& t : texts)
            font.draw(hud, t.text, t.x, t.y, t.cell, yellow, 3, 1);
        const char* banner = "LEVEL COMPLETE";
        // Each letter is drawn alone, 60 apart, to show the banner in mid-wave: the sine of plus
        // or minus 1.5 puts even letters about 20 below y 300 and odd ones about 20 above.
        for (int i = 0; banner[i]; ++i) {
            char letter[2] = {banner[i], 0};
            font.draw(hud, letter, 120 + 60.0f * i,
                      300 + 20 * std::sin(5.0f * (i % 2 ? -1 : 1) * 0.3f), 70, yellow, 3, 1);
        }
        save(folder, "hud.png", hud);
        writeInterfacePreview(folder, images_, texts_, &font, face);
    } else {
        // Without the atlas or its widths the interface pictures are still made, but with no font
        // their text is left out.
        writeInterfacePreview(folder, images_, texts_, nullptr, face);
    }

    // Image sheets, 64 to a sheet.
    std::vector<std::pair<std::string, const Image*>> all;
    for (const auto& [path, img] : images_)
        all.push_back({path, &img});
    // The last sheet is sized to what remains: 130 images give sheets of 64, 64 and 2, numbered
    // from 1.
    for (size_t first = 0, sheet = 1; first < all.size(); first += 64, ++sheet) {
        size_t count = std::min<size_t>(64, all.size() - first);
        Sheet s(8, static_cast<int>(count), 136, face);
        for (size_t i = 0; i < count; ++i)
            s.put(static_cast<int>(i), thumbnail(*all[first + i].second, 128),
                  baseName(all[first + i].first));
        save(folder, "textures" + std::to_string(sheet) + ".png", s.image());
    }

    // Each mesh from the game's camera angle (steeply from above) and from the side.
    Sheet meshSheet(8, static_cast<int>(meshes_.size()) * 2, 160, face);
    // Each mesh takes two neighbouring cells, so mesh 3 fills cells 6 (top) and 7 (side).
    for (size_t i = 0; i < meshes_.size(); ++i) {
        const auto& [path, g] = meshes_[i];
        V3 lo = g.boundsMin(), hi = g.boundsMax(), mid = (lo + hi) * 0.5f;
        // Half the diagonal of the bounding box sets the camera distance, so large and small
        // meshes fill their cells alike. The floor of 0.5 keeps the eye away from the target when
        // a mesh has almost no extent.
        float r = std::max(0.5f, (hi - lo).length() * 0.5f);
        Shading sh = isBonus(baseName(path)) ? Shading::Unlit : Shading::Lit;
        for (int view = 0; view < 2; ++view) {
            Canvas cv(320, 320, hex(0x30343c));
            Camera cam;
            cam.target = mid;
            // Both eyes stand about 2.7 r from the middle, which keeps the two views at a similar
            // scale; the first looks down at roughly 78 degrees.
            cam.eye = view == 0 ? mid + V3(0, r * 2.6f, -r * 0.55f)
                                : mid + V3(r * 1.6f, r * 1.0f, -r * 1.9f);
            drawShape(cv, cam, g, Xf(), texturesOf(path, g, nullptr, nullptr), sh);
            meshSheet.put(static_cast<int>(i * 2 + view), resized(cv.color, 160, 160),
                          baseName(path) + (view ? " side" : " top"));
        }
    }
    save(folder, "meshes.png", meshSheet.image());

    // Each model and skin family, from the front and from the game camera.
    int cells = 0;
    // The sheet needs its cell count up front: a model with two skin families takes four cells,
    // two views for each.
    for (const auto& m : models_)
        cells += 2 * static_cast<int>(m.second.skinFamilies.size());
    Sheet modelSheet(6, cells, 200, face);
    int cell = 0;
    for (const auto& [path, m] : models_)
        for (size_t f = 0; f < m.skinFamilies.size(); ++f)
            for (int view = 0; view < 2; ++view) {
                const Geometry& g = m.shape;
                V3 lo = g.boundsMin(), hi = g.boundsMax(), mid = (lo + hi) * 0.5f;
                float r = (hi - lo).length() * 0.5f;
                Canvas cv(400, 400, hex(0x30343c));
                Camera cam;
                cam.target = mid;
                // Models face positive z, so the front view puts the eye on that side, unlike the
                // side view of the meshes, which looks from negative z.
                cam.eye = view == 0 ? mid + V3(r * 1.2f, r * 0.7f, r * 2.2f)
                                    : mid + V3(0, r * 2.6f, -r * 0.55f);
                // The shape is the same for each family; only the texture list changes, through
                // the family's own indices.
                drawShape(cv, cam, g, Xf(), texturesOf(path, g, &m.skinFamilies[f], &m),
                          Shading::Model);
                modelSheet.put(cell++, resized(cv.color, 200, 200),
                               baseName(path) + " skin " + std::to_string(f) +
                                   (view ? " top" : ""));
            }
    save(folder, "models.png", modelSheet.image());

    // The level maps are drawn from the collected texts, not from the level meshes, which onMesh()
    // drops.
    writeLevelMaps(texts_, folder);
}
