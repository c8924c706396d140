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
const std::array<TNumField, 14>& NumFields();

// How many numeric fields (span to variable load) come before the load's place and the
// concrete class in the reading order of the window and of beam files.
inline constexpr std::size_t FieldsBeforeLoadPlace = 7;

// True for a number written with a point followed by exactly three digits and nothing else
// ("1.000", "12.500"): a Croatian reader takes the point for a thousands separator. "0.500"
// is no grouping and reads as a decimal.
bool AmbiguousThousands(std::string_view Text);

// The typed text of a field converted and checked; throws EInputError
// ("Neispravna vrijednost: " + field name) when it is unreadable or not above the bound, and
// with an explanation when it is ambiguous (AmbiguousThousands).
double ReadNumText(std::string_view Text, const char* FieldName, double LowerBound);

// The typed text of a field in engine units (ReadNumText, then scaled).
double ReadField(const TNumField& F, std::string_view Text);

// The text a field shows for an engine value (scaled back, FormatNum).
std::string FieldText(const TNumField& F, double Value);

// An exposure class by its name ("XC1"): its index, else EInputError.
int ReadExposure(std::string_view Text);

// The limiting crack width typed as a number of mm: one of CrackWidths, else EInputError.
double ReadCrackWidth(std::string_view Text);

// The list entry of a crack width, "0,3 mm".
std::string CrackWidthText(double Wk);

// The longest beam mark, in characters: it names files and heads drawings and documents.
inline constexpr std::size_t MaxMarkLength = 60;

// A blank mark becomes "BV"; otherwise the mark trimmed of surrounding blanks, whatever its
// length: for showing a mark while it is typed (a window title, a proposed file name).
std::string MarkText(std::string_view Text);

// MarkText, and EInputError for a mark longer than MaxMarkLength characters.
std::string ReadMark(std::string_view Text);

// A typed one-line text as UTF-8: a byte that is no UTF-8 read as Windows-1250, and line
// breaks and other control characters turned into blanks, so that no output breaks its line.
std::string CleanText(std::string_view Text);

// The longest project text (project, client, engineer, revision, date), in characters.
inline constexpr std::size_t MaxProjectTextLength = 200;

// One project text: CleanText trimmed of blanks; EInputError ("Neispravna vrijednost: " +
// FieldName + ...) when it is longer than MaxProjectTextLength characters.
std::string ReadProjectText(std::string_view Text, const char* FieldName);

// The project's texts with their names in messages, by the key ApplyInputField knows them.
struct TProjectField {
    const char* Key;
    const char* Name;
    std::string TProjectInfo::*Field;
};
const std::array<TProjectField, 5>& ProjectFields();

// One named field typed as text, as the command line and a batch list give it: Key is an
// option without its dashes ("ln", "mark", "load", "concrete", "exposure", "wk", "project",
// "client", "engineer", "revision", "date", or a key of NumFields). The value is read as the window
// reads its field, blanks around it ignored (EInputError when it is not valid). False when Key
// names no field.
bool ApplyInputField(std::string_view Key, std::string_view Value, TBVUlaz& In,
                     TProjectInfo& Project);

// Whether ApplyInputField knows Key.
bool IsInputField(std::string_view Key);

inline constexpr const char* LoadPositionNames[2] = {"gornjem rubu", "donjem rubu (ovješeno)"};

} // namespace brenvik
