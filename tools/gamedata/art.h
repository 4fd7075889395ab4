// The sections of the data tree; each writes its files into the tree.
#pragma once

#include "art_shelf.h"
#include "text.h"
#include "tree.h"

// textures/font.tga (16 x 7 glyph cells) and font_size.dat in the working folder.
void writeFont(DataTree& tree, Typeface& face);
// textures/: the effect images the world preloads.
void writeEffectImages(DataTree& tree);
// textures/: the head-up display pictures.
void writeHudImages(DataTree& tree, Typeface& face);
// textures/intro.jpg and textures/loadingBar.tga.
void writeLoadingImages(DataTree& tree, Typeface& face);
// xfiles/: bonus, trap, cannon, block and wall meshes with their textures.
void writeMeshes(DataTree& tree);
// model/: the hero, the monsters, the boss and the rolling bomb.
void writeModels(DataTree& tree);
// mx/: the flip-book mesh.
void writeFlipBook(DataTree& tree);
// lights1.txt
void writeLights(DataTree& tree);
// sound/
void writeSounds(DataTree& tree);
// music/
void writeMusic(DataTree& tree);
// HTML/Quendal.url
void writeShortcut(DataTree& tree);
// int/: the interface files and their images, drawn partly from the meshes
// and models on the shelf.
void writeInterface(DataTree& tree, const ArtShelf& shelf);
