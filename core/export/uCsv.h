// Comma-separated values as RFC 4180 writes them: the batch list of beams and its summary.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

class ECsvError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The records of a CSV text, each a list of fields: fields separated by commas, records by CR LF
// or LF; a field in double quotes may hold commas, line breaks and doubled quotes. A final line
// break adds no record, and neither does an empty line. A quote left open, or text after a
// closing quote, throws ECsvError naming the line.
std::vector<std::vector<std::string>> ParseCsv(std::string_view Text);

// A record as read, with the reason it is broken (empty when it is whole) and the line it
// starts on.
struct TCsvRecord {
    std::vector<std::string> Fields;
    std::string Error;
    int Line = 0;
};

// ParseCsv that goes on past a broken record: a quote out of place spoils only its record
// (kept with its Error, its fields as far as they were read), and reading resumes at the next
// line; a quote left open spoils the rest of the text.
std::vector<TCsvRecord> ParseCsvRecords(std::string_view Text);

// One field as CSV: quoted (with its quotes doubled) when it holds a comma, a quote or a line
// break, or starts or ends with a blank.
std::string CsvField(std::string_view Text);

// A cell of user text as a spreadsheet must show it: one beginning with "=", "+", "-", "@", a
// tab or a carriage return would be taken for a formula, and gets an apostrophe before it.
std::string SpreadsheetText(std::string_view Text);

// A record of fields joined by commas, ending with CR LF.
std::string CsvRecord(const std::vector<std::string>& Fields);

} // namespace brenvik
