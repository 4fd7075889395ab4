// Surface textures for the meshes, painted in code: bricks, planks, metal,
// rock, hazard stripes and the glossy skins of the bonuses.
#pragma once

#include <cstdint>
#include <vector>

#include "raster.h"

// Bricks or tiles: `rows` courses of `columns` blocks, every other course
// shifted by half a block when `offset` is set; each block's colour varies a
// little around `base`.
Image bricks(int w, int h, int rows, int columns, Rgba base, Rgba mortar, bool offset,
             uint32_t seed);
// Planks running across the image with grain and nail heads.
Image planks(int w, int h, int count, Rgba base, uint32_t seed);
// Brushed metal with panel seams every `panels` across and rivets.
Image metal(int w, int h, Rgba base, int panels, uint32_t seed);
// Mottled rock or concrete.
Image rock(int w, int h, Rgba light, Rgba dark, uint32_t seed);
// Diagonal warning stripes.
Image hazard(int w, int h, Rgba a, Rgba b, float stripeWidth);
// A glossy colour with a highlight toward the top left, for unlit bonuses:
// the top 3/4 of the image is the face, the bottom 1/4 a darker edge band.
Image gloss(int size, Rgba colour);
// A colour shaded as a round bar seen from above: brightest at u = topU.
Image roundBar(int w, int h, Rgba colour, float topU, int bands);

// Adds a raised-looking frame (light top-left, dark bottom-right) around the image.
void bevel(Image& img, int width, float strength);
// Darkens or lightens by a noise field, for wear.
void grime(Image& img, float amount, int period, uint32_t seed);
