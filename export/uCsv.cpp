// Comma-separated values: a strict reader and a writer.
#include "export/uCsv.h"

namespace brenvik {

std::vector<std::vector<std::string>> ParseCsv(std::string_view Text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the current field was quoted and has been closed
    bool any = false;       // the current record has begun
    int line = 1;
    int quoteLine = 1; // where the open quote began
    auto endField = [&] {
        record.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        if (any) {
            endField();
            records.push_back(std::move(record));
            record.clear();
        }
        any = false;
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
            if (!field.empty() || wasQuoted) {
                throw ECsvError("Redak " + std::to_string(line) +
                                ": navodnik usred polja (polje s navodnicima počinje njima).");
            }
            quoted = true;
            quoteLine = line;
            any = true;
            break;
        default:
            if (wasQuoted) {
                throw ECsvError("Redak " + std::to_string(line) +
                                ": tekst iza zatvorenih navodnika.");
            }
            any = true;
            field += c;
        }
    }
    if (quoted) {
        throw ECsvError("Redak " + std::to_string(quoteLine) + ": navodnici nisu zatvoreni.");
    }
    endRecord();
    return records;
}

std::string CsvField(std::string_view Text) {
    const bool quote = Text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!Text.empty() && (Text.front() == ' ' || Text.back() == ' '));
    if (!quote) {
        return std::string(Text);
    }
    std::string out = "\"";
    for (char c : Text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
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
