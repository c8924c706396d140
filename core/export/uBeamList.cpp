// A list of beams as CSV: its header and rows read into beam input.
#include "export/uBeamList.h"

#include "base/uText.h"
#include "calc/uBVInput.h"

#include <algorithm>

namespace brenvik {

// Turns a beam list's header into column names and each row into changes on a beam. ListColumns
// comes first; both row functions pair cell c with column c of its result, so the order of the
// names matters. ApplyListRow changes the beam it is given in place, so a row that throws midway
// leaves its earlier cells applied.
std::vector<std::string> ListColumns(const std::vector<std::string>& Header) {
    std::vector<std::string> columns;
    for (const std::string& raw : Header) {
        const std::string name(TrimBlanks(raw));
        if (!IsInputField(name)) {
            throw EInputError("nepoznat stupac \"" + ShownInput(name) + "\".");
        }
        if (std::find(columns.begin(), columns.end(), name) != columns.end()) {
            throw EInputError("stupac \"" + ShownInput(name) + "\" ponavlja se.");
        }
        columns.push_back(name);
    }
    return columns;
}

void ApplyListRow(const std::vector<std::string>& Columns, const TCsvRecord& Row, TBeamFile& Beam) {
    if (!Row.Error.empty()) {
        throw EInputError(Row.Error);
    }
    // A row shorter than the header is accepted: the cells it lacks, like blank ones, leave the
    // base value standing.
    if (Row.Fields.size() > Columns.size()) {
        throw EInputError("redak ima " + std::to_string(Row.Fields.size()) +
                          " polja, a zaglavlje " + std::to_string(Columns.size()));
    }
    for (std::size_t c = 0; c < Row.Fields.size(); ++c) {
        if (!TrimBlanks(Row.Fields[c]).empty()) {
            ApplyInputField(Columns[c], Row.Fields[c], Beam.Input, Beam.Project);
        }
    }
    if (const std::string domain = InputDomainError(Beam.Input); !domain.empty()) {
        throw EInputError(domain);
    }
}

std::string ListRowMark(const std::vector<std::string>& Columns, const TCsvRecord& Row,
                        const TBeamFile& Base) {
    // Bounded by both sizes because this also serves rows that ApplyListRow refuses, such as one
    // with more fields than columns.
    for (std::size_t c = 0; c < Row.Fields.size() && c < Columns.size(); ++c) {
        if (Columns[c] == "mark" && !TrimBlanks(Row.Fields[c]).empty()) {
            return ShownInput(MarkText(Row.Fields[c]));
        }
    }
    return ShownInput(Base.Input.Mark);
}

} // namespace brenvik
