// The CSV reader over arbitrary text: it refuses only with its own error, and what the writer
// makes of the records it read reads back the same.
#include "export/uCsv.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace brenvik;
using brenvik::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view text(reinterpret_cast<const char*>(Data), Size);
    std::vector<std::vector<std::string>> records;
    try {
        records = ParseCsv(text);
    } catch (const ECsvError& e) {
        Require(std::string_view(e.what()).starts_with("Redak "), "a refusal names the line");
        return 0;
    }
    std::string written;
    for (const auto& record : records) {
        Require(!record.empty(), "a record has a field");
        // A record of one empty field is written as an empty line, which reads as none.
        if (record.size() == 1 && record[0].empty()) {
            return 0;
        }
        written += CsvRecord(record);
    }
    Require(ParseCsv(written) == records, "written records read back the same");
    return 0;
}
