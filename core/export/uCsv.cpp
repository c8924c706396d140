// Comma-separated values: a strict reader and a writer.
#include "export/uCsv.h"

namespace brenvik {

// Reads CSV text one character at a time into records, and writes fields back with the quoting
// that the reader undoes. ParseCsvRecords does the parsing and keeps broken records; ParseCsv runs
// it over the whole text, then throws at the first broken one. On the writing side CsvRecord
// passes each field through CsvField but does not call SpreadsheetText, so a cell that needs the
// apostrophe must have it beforehand.
std::vector<TCsvRecord> ParseCsvRecords(std::string_view Text) {
    std::vector<TCsvRecord> records;
    TCsvRecord record;
    std::string field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the current field was quoted and has been closed
    bool any = false;       // the current record has begun
    int line = 1;
    auto endField = [&] {
        record.Fields.push_back(std::move(field));
        // A moved-from string has no promised content, so it is emptied before the next field.
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        // An empty line has no record to end, while "a," followed by a line break still gets its
        // empty second field here.
        if (any) {
            endField();
            records.push_back(std::move(record));
            record = TCsvRecord{};
        }
        any = false;
    };
    // A quote out of place spoils its record only: the record keeps the reason, and reading
    // goes on at the next line.
    auto spoil = [&](std::size_t& I, const char* Reason) {
        record.Error = "Redak " + std::to_string(line) + ": " + Reason;
        // Stops just before the line feed, so that the main loop ends the record and counts the
        // line as usual.
        while (I + 1 < Text.size() && Text[I + 1] != '\n') {
            ++I;
        }
    };
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < Text.size() && Text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else {
                line += c == '\n';
                field += c;
            }
            continue;
        }
        switch (c) {
        case ',':
            any = true;
            endField();
            break;
        case '\r':
            if (i + 1 < Text.size() && Text[i + 1] == '\n') {
                break; // the LF ends the record
            }
            [[fallthrough]];
        case '\n':
            endRecord();
            ++line;
            break;
        case '"':
            any = true;
            if (!field.empty() || wasQuoted) {
                spoil(i, "navodnik usred polja (polje s navodnicima počinje njima).");
            } else {
                quoted = true;
                record.Line = line;
            }
            break;
        default:
            any = true;
            if (wasQuoted) {
                spoil(i, "tekst iza zatvorenih navodnika.");
            } else {
                field += c;
            }
        }
        if (any && record.Line == 0) {
            record.Line = line;
        }
    }
    if (quoted) {
        record.Error = "Redak " + std::to_string(record.Line) + ": navodnici nisu zatvoreni.";
        any = true;
    }
    // Ends a last record that has no line break after it; after a final break nothing is pending
    // and nothing is added.
    endRecord();
    return records;
}

std::vector<std::vector<std::string>> ParseCsv(std::string_view Text) {
    std::vector<std::vector<std::string>> out;
    for (TCsvRecord& r : ParseCsvRecords(Text)) {
        if (!r.Error.empty()) {
            throw ECsvError(r.Error);
        }
        out.push_back(std::move(r.Fields));
    }
    return out;
}

std::string CsvField(std::string_view Text) {
    const bool quote = Text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!Text.empty() && (Text.front() == ' ' || Text.back() == ' '));
    if (!quote) {
        return std::string(Text);
    }
    std::string out = "\"";
    // The text a"b comes out as "a""b".
    for (char c : Text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

std::string SpreadsheetText(std::string_view Text) {
    const bool formula =
        !Text.empty() && std::string_view("=+-@\t\r").find(Text.front()) != std::string_view::npos;
    return formula ? "'" + std::string(Text) : std::string(Text);
}

std::string CsvRecord(const std::vector<std::string>& Fields) {
    std::string out;
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += CsvField(Fields[i]);
    }
    return out + "\r\n";
}

} // namespace brenvik
