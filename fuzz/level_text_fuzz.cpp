// Any text as a level grid, a placement list, a soft-light list and a tuning
// table: the readers stay inside their records and keep their promises.
#include <cmath>
#include <cstdlib>
#include <string>

#include "gfx/token_reader.h"
#include "world/level_text.h"

using namespace level_format;

// The same bytes go to four readers in turn. Each gets a TokenReader of its own, so it starts at
// the first token wherever the one before stopped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    TokenReader gridReader(text);
    LevelGrid grid;
    if (parseLevelGrid(gridReader, grid) && !isValidGridSize(grid.rows, grid.columns)) std::abort();

    for (bool flipBook : {false, true}) {
        TokenReader placementReader(text);
        // The comparison is negated on purpose: every comparison with a NaN is false, so !(x <=
        // limit) aborts on one, while x > limit would let it pass.
        for (const Placement& p : parsePlacements(placementReader, flipBook))
            if (p.name.empty() || !(std::fabs(p.position.x) <= PLACEMENT_POSITION_LIMIT) ||
                !(std::fabs(p.position.y) <= PLACEMENT_POSITION_LIMIT) ||
                !(std::fabs(p.position.z) <= PLACEMENT_POSITION_LIMIT))
                std::abort();
    }

    TokenReader lightReader(text);
    for (const SoftLightRecord& light : parseSoftLights(lightReader))
        if (!std::isfinite(light.range)) std::abort();

    TokenReader tuningReader(text);
    float table[TUNING_ENTRIES];
    parseTuningTable(tuningReader, table);
    // The table is declared without initial values, so parseTuningTable has to write each entry
    // whatever the text holds, even an empty one.
    for (int entry = 0; entry < TUNING_ENTRIES; ++entry)
        if ((tuningMinimum(entry) > 0 && !(table[entry] > 0)) ||
            !(std::fabs(table[entry]) <= tuningMaximum(entry)))
            std::abort();
    return 0;
}
