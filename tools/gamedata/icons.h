// The power-up emblems, shared by the bonus meshes (their outlines and top
// textures) and the head-up display icons, so that a bonus and its icon look
// alike. Outlines are in unit coordinates: x right, y up, within -1..1.
#pragma once

#include <vector>

#include "raster.h"

enum class Emblem {
    Speed,
    DoubleBullet,
    QuadBullet,
    Coin,
    Heart,
    Shield,
    Glue,
    Clock,
    Bolt,
    Burst
};

// Main colour of each emblem; no two are alike.
Rgba emblemColour(Emblem e);

std::vector<Point> heartOutline();
std::vector<Point> shieldOutline();
std::vector<Point> boltOutline();
std::vector<Point> chevronOutline(); // one chevron pointing up (+y)
std::vector<Point> starOutline(int points, float inner);
std::vector<Point> dropOutline(); // point up
std::vector<Point> circleOutline(int segments);

// Unit coordinates to pixels of a square of `size` pixels centred at (cx, cy).
std::vector<Point> placeOutline(const std::vector<Point>& unit, float cx, float cy, float size);

// Paints the emblem seen from above into the square centred at (cx, cy).
void paintEmblem(Image& img, Emblem e, float cx, float cy, float size);
