// Any text as a light file, as a flip-book's list and info files and as a
// font's glyph widths.
#include <cmath>
#include <cstdlib>
#include <unistd.h>

#include "gfx/bitmap_font.h"
#include "gfx/lights.h"
#include "gfx/mx_mesh.h"
#include "gfx/token_reader.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    // Each parser gets a reader of its own, so each one starts at the beginning of the text.
    TokenReader lightReader(text);
    LightFile lights = readLightFile(lightReader);
    // One light per 40 whole bytes, plus one: 100 bytes may give at most 3.
    if (lights.lights.size() > size / 40 + 1) std::abort();

    TokenReader listReader(text);
    std::vector<std::string> names = readFlipBookImageNames(listReader);
    size_t letters = 0;
    for (const std::string& name : names)
        letters += name.size();
    if (letters > size) std::abort();

    TokenReader infoReader(text);
    int32_t blendMode = 0;
    // Starts out valid, so the test below also holds for a text that sets no frame time.
    float frameTime = 0.05f;
    readFlipBookInfo(infoReader, blendMode, frameTime);
    if (!(frameTime > 0) || !std::isfinite(frameTime)) std::abort();

    BitmapFont font;
    // The table must still have its 112 entries after loading, whatever the file holds.
    font.glyphWidths.assign(112, 0.5f);
    std::string path = inputFile(data, size, ".dat");
    font.loadGlyphWidths(path);
    // Removed before the tests, so that an abort there leaves no file behind.
    unlink(path.c_str());
    if (font.glyphWidths.size() != 112) std::abort();
    for (int cell = 0; cell < 112; ++cell)
        if (!std::isfinite(font.glyphWidth(cell))) std::abort();
    return 0;
}
