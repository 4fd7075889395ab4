/*
 * Empty art writers that leave the tree untouched; linking them beside the real definitions would
 * define the functions twice.
 */
#include "art.h"
void writeEffectImages(DataTree&) {}
void writeHudImages(DataTree&, Typeface&) {}
void writeLoadingImages(DataTree&, Typeface&) {}
void writeMeshes(DataTree&) {}
void writeModels(DataTree&) {}
void writeFlipBook(DataTree&) {}
void writeLights(DataTree&) {}
void writeSounds(DataTree&) {}
void writeMusic(DataTree&) {}
void writeShortcut(DataTree&) {}
