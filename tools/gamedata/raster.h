// A small raster toolkit: an image of float colours, shapes drawn through
// signed distances with smooth edges, gradients and tileable noise.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha of 0..1.
Rgba hex(uint32_t rgb, float alpha = 1);
Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba scaled(const Rgba& c, float brightness); // colour times brightness, alpha kept
Rgba withAlpha(const Rgba& c, float alpha);

class Image {
  public:
    Image() = default;
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgba& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // Bilinear, wrapping at the edges; u and v in 0..1 across the image.
    Rgba sample(float u, float v) const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_;
};

// Colour of a point in pixel coordinates (x right, y down, pixel centres at +0.5).
using Paint = std::function<Rgba(float x, float y)>;
// Signed distance in pixels: negative inside the shape.
using Distance = std::function<float(float x, float y)>;

enum class Blend { Over, Add, Replace };

Paint solid(Rgba c);
Paint linearGradient(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1);
Paint radialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer);

struct Point {
    float x, y;
};

// Lays one colour on one pixel with the given coverage 0..1.
void blendPixel(Image& img, int x, int y, const Rgba& c, float coverage, Blend blend = Blend::Over);

// Draws the area where distance < 0, smoothed over one pixel, within the box.
void fillShape(Image& img, float x0, float y0, float x1, float y1, const Distance& d,
               const Paint& paint, Blend blend = Blend::Over);

void fillRect(Image& img, float x0, float y0, float x1, float y1, const Paint& paint,
              float cornerRadius = 0, Blend blend = Blend::Over);
void fillCircle(Image& img, float cx, float cy, float r, const Paint& paint,
                Blend blend = Blend::Over);
void fillEllipse(Image& img, float cx, float cy, float rx, float ry, const Paint& paint,
                 Blend blend = Blend::Over);
void fillRing(Image& img, float cx, float cy, float r, float width, const Paint& paint,
              Blend blend = Blend::Over);
void fillPolygon(Image& img, const std::vector<Point>& pts, const Paint& paint,
                 Blend blend = Blend::Over);
void strokeLine(Image& img, float x0, float y0, float x1, float y1, float width, const Paint& paint,
                Blend blend = Blend::Over);
void strokePolyline(Image& img, const std::vector<Point>& pts, float width, const Paint& paint,
                    Blend blend = Blend::Over);

// Every pixel through a function of its centre and its current colour.
void shade(Image& img, const std::function<Rgba(float x, float y, const Rgba& c)>& f);

// Tileable value noise in 0..1 with `period` cells across one repeat.
float valueNoise(float x, float y, int period, uint32_t seed);
// Sum of octaves of value noise, 0..1; u, v in 0..1 tile across the image.
float fractalNoise(float u, float v, int basePeriod, int octaves, uint32_t seed);

// Composites `src` over `dst` with its top-left corner at (x, y).
void drawImage(Image& dst, const Image& src, int x, int y, Blend blend = Blend::Over);
// A box-filtered copy at another size.
Image resized(const Image& src, int width, int height);
