#include "preview.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "preview_levels.h"
#include "text.h"

namespace {

// ---- a small software renderer with the game's conventions ----

struct Camera {
    V3 eye, target, up{0, 1, 0};
    float fovY = 0.8f;
};

enum class Shading { Lit, Unlit, Model };

struct Canvas {
    int w, h;
    Image color;
    std::vector<float> depth;
    Canvas(int w_, int h_, Rgba background)
        : w(w_), h(h_), color(w_, h_, background), depth(w_ * h_, 1e30f) {}
};

struct Projected {
    float x, y, z; // pixels and view depth
    bool ok;
};

struct View {
    V3 eye, xAxis, yAxis, zAxis;
    float focal, cx, cy;
    View(const Camera& c, int w, int h) {
        eye = c.eye;
        zAxis = (c.target - c.eye).normalized();
        xAxis = c.up.cross(zAxis).normalized(); // left-handed look-at
        yAxis = zAxis.cross(xAxis);
        focal = (h / 2.0f) / std::tan(c.fovY / 2);
        cx = w / 2.0f, cy = h / 2.0f;
    }
    Projected project(V3 p) const {
        V3 d = p - eye;
        float x = d.dot(xAxis), y = d.dot(yAxis), z = d.dot(zAxis);
        if (z < 0.5f) return {0, 0, 0, false};
        return {cx + x / z * focal, cy - y / z * focal, z, true};
    }
};

bool endsWithA(const std::string& name) {
    return !name.empty() && (name.back() == 'a' || name.back() == 'A');
}

// Draws `shape` placed by `world`; textures[m] is the image of material m (or null).
void draw(Canvas& cv, const Camera& cam, const Geometry& shape, const Xf& world,
          const std::vector<const Image*>& textures, Shading shading) {
    View view(cam, cv.w, cv.h);
    const V3 lightDir = V3(-0.3f, -1.0f, 0.45f).normalized();
    std::vector<Projected> pts;
    std::vector<float> light;
    for (const Vertex& v : shape.vertices) {
        pts.push_back(view.project(world.point(v.pos)));
        V3 n = world.normal(v.normal);
        float l = 1;
        if (shading == Shading::Lit) l = 0.45f + 0.75f * std::max(0.0f, -n.dot(lightDir));
        if (shading == Shading::Model) {
            float c = std::min(1.0f, n.dot(V3(0, -1, 0)));
            float illum = 224 - (c > 0 ? 192 * c : 0);
            l = (illum / 255 * 200 + 55) / 255;
        }
        light.push_back(l);
    }
    for (const Triangle& t : shape.triangles) {
        const Projected &a = pts[t.a], &b = pts[t.b], &c = pts[t.c];
        if (!a.ok || !b.ok || !c.ok) continue;
        float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (area <= 0) continue; // counter-clockwise on screen: a back face, culled
        const Material& mat = shape.materials[t.material];
        const Image* tex =
            t.material < static_cast<int>(textures.size()) ? textures[t.material] : nullptr;
        bool alphaTest = endsWithA(mat.texture);
        Shading sh = alphaTest && shading == Shading::Lit ? Shading::Unlit : shading;
        const Vertex &va = shape.vertices[t.a], &vb = shape.vertices[t.b],
                     &vc = shape.vertices[t.c];
        float la = sh == Shading::Unlit ? 1 : light[t.a],
              lb = sh == Shading::Unlit ? 1 : light[t.b],
              lc = sh == Shading::Unlit ? 1 : light[t.c];
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(cv.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(cv.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float w0 = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                float w1 = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float iz = w0 / a.z + w1 / b.z + w2 / c.z;
                float z = 1 / iz;
                float& d = cv.depth[y * cv.w + x];
                if (z >= d) continue;
                float u = (w0 * va.u / a.z + w1 * vb.u / b.z + w2 * vc.u / c.z) * z;
                float v = (w0 * va.v / a.z + w1 * vb.v / b.z + w2 * vc.v / c.z) * z;
                Rgba col = mat.diffuse;
                if (sh != Shading::Lit) col = {1, 1, 1, 1};
                if (tex) {
                    Rgba s = tex->sample(u, v);
                    if (alphaTest && s.a < 34 / 255.0f) continue;
                    col = {col.r * s.r, col.g * s.g, col.b * s.b, 1};
                }
                float l = w0 * la + w1 * lb + w2 * lc;
                d = z;
                cv.color.at(x, y) = {std::min(1.0f, col.r * l), std::min(1.0f, col.g * l),
                                     std::min(1.0f, col.b * l), 1};
            }
    }
}

std::string folderOf(const std::string& path) {
    return path.substr(0, path.rfind('/') + 1);
}

std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

bool isBonus(const std::string& name) {
    for (const char* b : {"superspeed1.x", "2bullet1.x", "4sides1.x", "bucks1.x", "heart1.x",
                          "armour1.x", "glue1.x", "clock1.x", "momentomore1.x", "fastshot1.x"})
        if (name == b) return true;
    return false;
}

Image checker(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.at(x, y) = ((x / 8 + y / 8) % 2) ? hex(0x505058) : hex(0x383840);
    return img;
}

// Cells of `cell` pixels with a caption under each.
class Sheet {
  public:
    Sheet(int columns, int count, int cell, Typeface& face)
        : columns_(columns), cell_(cell), face_(face),
          img_(columns * cell, ((count + columns - 1) / columns) * (cell + 16), hex(0x202024)) {}
    void put(int index, const Image& picture, const std::string& caption) {
        int x = (index % columns_) * cell_, y = (index / columns_) * (cell_ + 16);
        drawImage(img_, picture, x + (cell_ - picture.width()) / 2,
                  y + (cell_ - picture.height()) / 2);
        std::string c = caption.size() > 22 ? caption.substr(0, 22) : caption;
        face_.drawCentred(img_, c, x + cell_ / 2.0f, y + cell_ + 12, 10, solid(hex(0xd0d0d0)));
    }
    const Image& image() const { return img_; }

  private:
    int columns_, cell_;
    Typeface& face_;
    Image img_;
};

void save(const std::string& folder, const std::string& name, const Image& img) {
    if (img.width() == 0 || img.height() == 0) return;
    std::filesystem::create_directories(folder);
    Bytes png = encodePng(img, false);
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// An image fitted into a square on a checkerboard (to show its alpha).
Image thumbnail(const Image& src, int size) {
    float k = std::min(1.0f, static_cast<float>(size) / std::max(src.width(), src.height()));
    int w = std::max(1, static_cast<int>(src.width() * k)),
        h = std::max(1, static_cast<int>(src.height() * k));
    Image out = checker(w, h);
    drawImage(out, k < 1 ? resized(src, w, h) : src, 0, 0);
    return out;
}

// The game's bitmap font: cells of 16 x 7, widths as fractions of a cell.
struct GameFont {
    const Image& atlas;
    std::vector<float> widths;

    float width(const std::string& text, float cell) const {
        float w = 0;
        for (unsigned char c : text)
            w += cell * widths[c >= 32 && c < 127 ? c - 32 : 31];
        return w;
    }
    // Align 1 left, 2 right, 3 centred; a shadow copy in (100, 0, 100) first.
    void draw(Image& page, const std::string& text, float x, float y, float cell, Rgba colour,
              int align, float shadow) const {
        if (align == 2) x -= width(text, cell);
        if (align == 3) x -= width(text, cell) / 2;
        if (shadow != 0) drawRun(page, text, x + shadow, y + shadow, cell, hex(0x640064, colour.a));
        drawRun(page, text, x, y, cell, colour);
    }
    void drawRun(Image& page, const std::string& text, float x, float y, float cell,
                 Rgba colour) const {
        for (unsigned char ch : text) {
            int g = ch >= 32 && ch < 127 ? ch - 32 : 31, col = g % 16, row = g / 16;
            float gw = widths[g];
            for (int py = 0; py < static_cast<int>(cell); ++py)
                for (int px = 0; px < static_cast<int>(cell * gw); ++px) {
                    float u = (col + gw * (px + 0.5f) / (cell * gw)) / 16;
                    float v = (row + 0.06f + 0.94f * (py + 0.5f) / cell) / 7;
                    Rgba t = atlas.sample(u, v);
                    Rgba c = {t.r * colour.r, t.g * colour.g, t.b * colour.b, t.a * colour.a};
                    blendPixel(page, static_cast<int>(x) + px, static_cast<int>(y) + py, c, 1);
                }
            x += cell * gw;
        }
    }
};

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
        for (size_t at = 0; at < widths->second.size();) {
            size_t end = widths->second.find('\n', at);
            font.widths.push_back(std::stof(widths->second.substr(at, end - at)));
            at = end == std::string::npos ? widths->second.size() : end + 1;
        }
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
        for (int i = 0; banner[i]; ++i) {
            char letter[2] = {banner[i], 0};
            font.draw(hud, letter, 120 + 60.0f * i,
                      300 + 20 * std::sin(5.0f * (i % 2 ? -1 : 1) * 0.3f), 70, yellow, 3, 1);
        }
        save(folder, "hud.png", hud);
    }

    // Image sheets, 64 to a sheet.
    std::vector<std::pair<std::string, const Image*>> all;
    for (const auto& [path, img] : images_)
        all.push_back({path, &img});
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
    for (size_t i = 0; i < meshes_.size(); ++i) {
        const auto& [path, g] = meshes_[i];
        V3 lo = g.boundsMin(), hi = g.boundsMax(), mid = (lo + hi) * 0.5f;
        float r = std::max(0.5f, (hi - lo).length() * 0.5f);
        Shading sh = isBonus(baseName(path)) ? Shading::Unlit : Shading::Lit;
        for (int view = 0; view < 2; ++view) {
            Canvas cv(320, 320, hex(0x30343c));
            Camera cam;
            cam.target = mid;
            cam.eye = view == 0 ? mid + V3(0, r * 2.6f, -r * 0.55f)
                                : mid + V3(r * 1.6f, r * 1.0f, -r * 1.9f);
            draw(cv, cam, g, Xf(), texturesOf(path, g, nullptr, nullptr), sh);
            meshSheet.put(static_cast<int>(i * 2 + view), resized(cv.color, 160, 160),
                          baseName(path) + (view ? " side" : " top"));
        }
    }
    save(folder, "meshes.png", meshSheet.image());

    // Each model and skin family, from the front and from the game camera.
    int cells = 0;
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
                cam.eye = view == 0 ? mid + V3(r * 1.2f, r * 0.7f, r * 2.2f)
                                    : mid + V3(0, r * 2.6f, -r * 0.55f);
                draw(cv, cam, g, Xf(), texturesOf(path, g, &m.skinFamilies[f], &m), Shading::Model);
                modelSheet.put(cell++, resized(cv.color, 200, 200),
                               baseName(path) + " skin " + std::to_string(f) +
                                   (view ? " top" : ""));
            }
    save(folder, "models.png", modelSheet.image());

    writeLevelMaps(texts_, folder);
}
