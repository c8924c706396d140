// Reading the typed input fields into the design input.
#include "calc/uBVInput.h"

#include "base/uText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace brenvik {

const std::array<TNumField, 14>& NumFields() {
    static const std::array<TNumField, 14> fields{{
        {"ln", "svijetli raspon", &TBVUlaz::Ln, 1000, 0, 2},
        {"h", "visina", &TBVUlaz::H, 1000, 0, 2},
        {"b", "debljina", &TBVUlaz::B, 10, 0, 1},
        {"t", "širina oslonca", &TBVUlaz::T, 10, 0, 1},
        {"cnom", "zaštitni sloj", &TBVUlaz::Cnom, 10, 0, 1},
        {"gk", "stalno opterećenje", &TBVUlaz::Gk, 1, -1e-9, 2},
        {"qk", "promjenjivo opterećenje", &TBVUlaz::Qk, 1, -1e-9, 2},
        {"dg", "zrno agregata", &TBVUlaz::Dg, 1, 0, 0},
        {"stock", "najveća duljina šipke", &TBVUlaz::StockLength, 1000, 0, 1},
        {"gamma-c", "gama,c", &TBVUlaz::GammaC, 1, 0, 2},
        {"gamma-s", "gama,s", &TBVUlaz::GammaS, 1, 0, 2},
        {"gamma-g", "gama,G", &TBVUlaz::GammaG, 1, 0, 2},
        {"gamma-q", "gama,Q", &TBVUlaz::GammaQ, 1, 0, 2},
        {"psi2", "psi,2", &TBVUlaz::Psi2, 1, -1e-9, 2},
    }};
    return fields;
}

bool AmbiguousThousands(std::string_view Text) {
    std::string_view t = TrimBlanks(Text);
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        t.remove_prefix(1);
    }
    const std::size_t dot = t.find('.');
    if (dot == std::string_view::npos || dot == 0 || t.size() != dot + 4) {
        return false;
    }
    // No grouped number starts with "0.": "0.500" is a half.
    if (t.substr(0, dot) == "0") {
        return false;
    }
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    return digits(t.substr(0, dot)) && digits(t.substr(dot + 1));
}

double ReadNumText(std::string_view Text, const char* FieldName, double LowerBound) {
    // In Croatian "1.000" is a thousand; reading it as one would design for a thousandth.
    if (AmbiguousThousands(Text)) {
        throw EInputError(std::string("Neispravna vrijednost: ") + FieldName + " - dvosmisleno \"" +
                          ShownInput(Text) +
                          "\": decimalni zarez pišite zarezom (1,000), tisuće bez točke (1000)");
    }
    const double v = ParseNum(Text, -1e30);
    if (v > LowerBound) {
        return v;
    }
    throw EInputError(std::string("Neispravna vrijednost: ") + FieldName);
}

double ReadField(const TNumField& F, std::string_view Text) {
    return ReadNumText(Text, F.Name, F.LowerBound) * F.Scale;
}

std::string FieldText(const TNumField& F, double Value) {
    return FormatNum(Value / F.Scale, F.Decimals);
}

bool ApplyInputField(std::string_view Key, std::string_view Value, TBVUlaz& In,
                     TProjectInfo& Project) {
    for (const TNumField& f : NumFields()) {
        if (Key == f.Key) {
            In.*f.Field = ReadField(f, Value);
            return true;
        }
    }
    // Text fields, like numbers, are read without the blanks around them.
    const std::string_view text = TrimBlanks(Value);
    if (Key == "mark") {
        In.Mark = ReadMark(Value);
    } else if (Key == "load") {
        if (text != "top" && text != "bottom") {
            throw EInputError("Neispravna vrijednost: položaj opterećenja");
        }
        In.LoadAtBottom = text == "bottom";
    } else if (Key == "wk") {
        In.Wk = ReadCrackWidth(Value);
    } else if (Key == "exposure") {
        In.Exposure = ReadExposure(Value);
    } else if (Key == "concrete") {
        int found = -1;
        for (int k = 0; k < ConcreteClassCount; ++k) {
            if (text == ConcreteName(k)) {
                found = k;
            }
        }
        if (found < 0) {
            throw EInputError("Neispravna vrijednost: beton");
        }
        In.ConcreteClass = found;
    } else {
        for (const TProjectField& f : ProjectFields()) {
            if (Key == f.Key) {
                Project.*f.Field = ReadProjectText(Value, f.Name);
                return true;
            }
        }
        return false;
    }
    return true;
}

bool IsInputField(std::string_view Key) {
    TBVUlaz in;
    TProjectInfo project;
    // Every field reads its default: a known key never fails on it.
    const auto& f = NumFields();
    for (const TNumField& n : f) {
        if (Key == n.Key) {
            return true;
        }
    }
    return ApplyInputField(Key,
                           Key == "load"       ? "top"
                           : Key == "concrete" ? "C30/37"
                           : Key == "exposure" ? "XC1"
                                               : "0,3",
                           in, project);
}

int ReadExposure(std::string_view Text) {
    const std::string_view t = TrimBlanks(Text);
    for (int k = 0; k < ExposureCount; ++k) {
        if (t == ExposureName(k)) {
            return k;
        }
    }
    throw EInputError("Neispravna vrijednost: razred izloženosti");
}

double ReadCrackWidth(std::string_view Text) {
    // Through the field reader, so that an ambiguous "0.300" is refused as in every field.
    const double v = ReadNumText(Text, "w,max", -1e30);
    for (double w : CrackWidths) {
        if (std::abs(v - w) < 1e-9) {
            return w;
        }
    }
    throw EInputError("Neispravna vrijednost: w,max");
}

std::string CrackWidthText(double Wk) {
    return FormatNum(Wk, 1) + " mm";
}

std::string CleanText(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (char32_t c : Utf8Decode(Text)) {
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        Utf8Append(out, control ? U' ' : c);
    }
    return out;
}

std::string MarkText(std::string_view Text) {
    const std::string clean = CleanText(Text);
    const std::string_view mark = TrimBlanks(clean);
    return mark.empty() ? std::string("BV") : std::string(mark);
}

const std::array<TProjectField, 5>& ProjectFields() {
    static const std::array<TProjectField, 5> fields{{
        {"project", "projekt", &TProjectInfo::Project},
        {"client", "investitor", &TProjectInfo::Client},
        {"engineer", "projektant", &TProjectInfo::Engineer},
        {"revision", "revizija", &TProjectInfo::Revision},
        {"date", "datum", &TProjectInfo::Date},
    }};
    return fields;
}

std::string ReadProjectText(std::string_view Text, const char* FieldName) {
    const std::string clean = CleanText(Text);
    const std::string text(TrimBlanks(clean));
    if (const std::size_t length = Utf8Decode(text).size(); length > MaxProjectTextLength) {
        throw EInputError(std::string("Neispravna vrijednost: ") + FieldName + " - najviše " +
                          std::to_string(MaxProjectTextLength) + " znakova (upisano " +
                          std::to_string(length) + ")");
    }
    return text;
}

std::string ReadMark(std::string_view Text) {
    std::string mark = MarkText(Text);
    // Characters as a person counts them: code points, a stray byte read as Windows-1250.
    if (const std::size_t length = Utf8Decode(mark).size(); length > MaxMarkLength) {
        throw EInputError("Neispravna vrijednost: oznaka nosača - najviše " +
                          std::to_string(MaxMarkLength) + " znakova (upisano " +
                          std::to_string(length) + ")");
    }
    return mark;
}

} // namespace brenvik
