// Any text as the high-score file's text, and as one added line: the table
// written from it reads back to the same text.
#include <cstdlib>

#include "data/table_file.h"

namespace {

void expectStableText(TableFile& table) {
    std::string written = table.tableText();
    TableFile again;
    again.addRecordsFromText(written);
    if (again.tableText() != written) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    TableFile table;
    table.addRecordsFromText(text);
    expectStableText(table);

    TableFile added;
    added.addRecordLine(text);
    if (text.find_first_of("\r\n") == std::string::npos) expectStableText(added);
    return 0;
}
