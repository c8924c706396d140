// Reading the typed input fields into the design input.
#include "calc/uBVInput.h"

#include "report/uText.h"

#include <cmath>

namespace brenvik {

const std::array<TNumField, 13>& NumFields() {
    static const std::array<TNumField, 13> fields{{
        {"ln", "svijetli raspon", &TBVUlaz::Ln, 1000, 0, 2},
        {"h", "visina", &TBVUlaz::H, 1000, 0, 2},
        {"b", "debljina", &TBVUlaz::B, 10, 0, 1},
        {"t", "širina oslonca", &TBVUlaz::T, 10, 0, 1},
        {"cnom", "zaštitni sloj", &TBVUlaz::Cnom, 10, 0, 1},
        {"gk", "stalno opterećenje", &TBVUlaz::Gk, 1, -1e-9, 2},
        {"qk", "promjenjivo opterećenje", &TBVUlaz::Qk, 1, -1e-9, 2},
        {"dg", "zrno agregata", &TBVUlaz::Dg, 1, 0, 0},
        {"gamma-c", "gama,c", &TBVUlaz::GammaC, 1, 0, 2},
        {"gamma-s", "gama,s", &TBVUlaz::GammaS, 1, 0, 2},
        {"gamma-g", "gama,G", &TBVUlaz::GammaG, 1, 0, 2},
        {"gamma-q", "gama,Q", &TBVUlaz::GammaQ, 1, 0, 2},
        {"psi2", "psi,2", &TBVUlaz::Psi2, 1, -1e-9, 2},
    }};
    return fields;
}

double ReadNumText(std::string_view Text, const char* FieldName, double LowerBound) {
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

double ReadCrackWidth(std::string_view Text) {
    const double v = ParseNum(Text, -1);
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

std::string ReadMark(std::string_view Text) {
    std::size_t b = 0;
    std::size_t e = Text.size();
    while (b < e && static_cast<unsigned char>(Text[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(Text[e - 1]) <= ' ') {
        --e;
    }
    if (b == e) {
        return "BV";
    }
    return std::string(Text.substr(b, e - b));
}

} // namespace brenvik
