// A list of beams as CSV: a header of input field names, then one beam a row.
#pragma once

#include "export/uBeamFile.h"
#include "export/uCsv.h"

#include <string>
#include <vector>

namespace brenvik {

// The columns a header names: option names without dashes, trimmed. Throws EInputError
// ("nepoznat stupac ..." or "stupac ... ponavlja se.") for a name that is no input field or
// repeats one: a column that named no field would silently design every beam without it.
std::vector<std::string> ListColumns(const std::vector<std::string>& Header);

// The beam of one row: Beam (the list's base) with the row's non-empty cells applied, each
// read as its option is. Throws EInputError for a broken record, a field too many, a cell that
// cannot be read or input outside the domain.
void ApplyListRow(const std::vector<std::string>& Columns, const TCsvRecord& Row, TBeamFile& Beam);

// The mark that names a row in messages and the summary, even when another of its cells is
// bad: its own mark cell as far as a message quotes it, else Base's.
std::string ListRowMark(const std::vector<std::string>& Columns, const TCsvRecord& Row,
                        const TBeamFile& Base);

} // namespace brenvik
