// Reading the typed input fields into the design input: one table serves the window and the CLI.
#pragma once

#include "calc/uBVCalc.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brenvik {

// Raised for a field that does not hold a valid number; the message is the text to show.
class EInputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One numeric input field: how it is named to the user, how its typed value is scaled into
// the engine's units, and the value it must exceed.
struct TNumField {
    const char* Key;  // short English key (command-line option without "--")
    const char* Name; // field name in the error message
    double TBVUlaz::*Field;
    double Scale;      // typed unit to engine unit
    double LowerBound; // the value must be strictly greater
    int Decimals;      // decimals when the engine value is shown in the typed unit
};

// The numeric fields in their reading order.
const std::array<TNumField, 13>& NumFields();

// The typed text of a field converted and checked; throws EInputError
// ("Neispravna vrijednost: " + field name) when it is unreadable or not above the bound.
double ReadNumText(std::string_view Text, const char* FieldName, double LowerBound);

// The typed text of a field in engine units (ReadNumText, then scaled).
double ReadField(const TNumField& F, std::string_view Text);

// The text a field shows for an engine value (scaled back, FormatNum).
std::string FieldText(const TNumField& F, double Value);

// The limiting crack width typed as a number of mm: one of CrackWidths, else EInputError.
double ReadCrackWidth(std::string_view Text);

// The list entry of a crack width, "0,3 mm".
std::string CrackWidthText(double Wk);

// A blank mark becomes "BV"; otherwise the mark trimmed of surrounding blanks.
std::string ReadMark(std::string_view Text);

inline constexpr const char* LoadPositionNames[2] = {"gornjem rubu", "donjem rubu (ovješeno)"};

} // namespace brenvik
