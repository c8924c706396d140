// The CSV reader over arbitrary text: it refuses only with its own error, and what the writer
// makes of the records it read reads back the same. Read as a list of beams, every row is
// accepted into the input domain or refused with a message, and blanks around a cell never
// change how it reads.
#include "calc/uBVInput.h"
#include "export/uBeamList.h"
#include "export/uCsv.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace brenvik;
using brenvik::fuzz::Require;

namespace {

// The row read onto the default beam: its input and project as JSON, or the refusal.
std::string RowReading(const std::vector<std::string>& Columns, const TCsvRecord& Row) {
    TBeamFile beam;
    try {
        ApplyListRow(Columns, Row, beam);
    } catch (const EInputError& e) {
        return std::string("refused: ") + e.what();
    }
    Require(InputDomainError(beam.Input).empty(), "an accepted row lies in the input domain");
    return InputToJson(beam.Input).dump() + ProjectToJson(beam.Project).dump();
}

void ReadAsBeamList(const std::vector<TCsvRecord>& Records) {
    if (Records.empty() || !Records.front().Error.empty()) {
        return;
    }
    std::vector<std::string> columns;
    try {
        columns = ListColumns(Records.front().Fields);
    } catch (const EInputError& e) {
        Require(std::string_view(e.what()).size() < 400, "a bad column is quoted short");
        return;
    }
    for (std::size_t r = 1; r < Records.size() && r < 64; ++r) {
        TCsvRecord padded = Records[r];
        for (std::string& cell : padded.Fields) {
            cell = " " + cell + "\t";
        }
        const std::string reading = RowReading(columns, Records[r]);
        // A refusal may quote the cell; its verdict may not change.
        const std::string again = RowReading(columns, padded);
        Require(reading.starts_with("refused: ") == again.starts_with("refused: "),
                "blanks around cells never change whether a row is read");
        if (!reading.starts_with("refused: ")) {
            Require(reading == again, "blanks around cells never change what a row reads");
        }
        Require(ListRowMark(columns, Records[r], TBeamFile{}).size() <= 80 * 4 + 3,
                "a row's mark is quoted short");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view text(reinterpret_cast<const char*>(Data), Size);
    ReadAsBeamList(ParseCsvRecords(text));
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
