// The input fields of a beam in one table: how each is typed, named, shown in the window, kept
// in beam files and checked. The window, the command line, the batch lists, the beam files and
// the design's own validation all read it; a new field is one new row.
#pragma once

#include "calc/uBVCalc.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

// Raised for a field that does not hold a valid value; the message is the text to show.
class EInputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The window's groups, in its order.
enum class TFieldGroup : std::uint8_t { Project, Geometry, Loads, Materials, Reinforcement };

// How a field is held and typed.
enum class TFieldKind : std::uint8_t {
    Project,    // a project text
    Mark,       // the beam's mark
    Number,     // a number typed in its own unit, Scale times the engine's
    Flag,       // yes or no, typed as one of two words
    Choice,     // one of a list of names (concrete class, exposure class)
    Width,      // the limiting crack width, one of CrackWidths
    AutoInt,    // the engineer's value from a list, or none ("auto")
    AutoNumber, // the engineer's number within a range, or none ("auto")
    MeshPair,   // a mesh: diameter and spacing, each the engineer's or none ("10/200")
    Forces,     // the concentrated loads, "X:GK:QK:A[:BW]" items separated by ";"
};

// How the window shows a field.
enum class TWindowUse : std::uint8_t { Edit, Label, None };

struct TInputField {
    const char* Key = "";      // command-line option without "--" and batch column; "" for none
    const char* FileKey = "";  // name in beam files and the JSON input; "" for none
    const char* FileKey2 = ""; // a mesh's spacing
    // A list's second key: it replaces the list where Key adds to it (the batch column).
    const char* ListKey = "";
    const char* Caption = ""; // window caption, rich text
    const char* Name = "";    // the field's name in reading messages
    const char* Hint = "";    // the value in the command line's usage, where its kind has none
    TFieldGroup Group = TFieldGroup::Geometry;
    TFieldKind Kind = TFieldKind::Number;
    TWindowUse Window = TWindowUse::Edit;
    // Number and AutoNumber: the value typed, scaled, must exceed LowerBound (typed unit) and lie
    // in [Min, Max] (engine unit), else DomainText is the message.
    double TBVUlaz::*Number = nullptr;
    std::optional<double> TBVUlaz::*OptNumber = nullptr;
    double Scale = 1;
    int Decimals = 0;
    double LowerBound = -1e30;
    double Min = -1e300, Max = 1e300;
    const char* DomainText = "";
    // Flag: the input's bool, typed as Words[0] (false) or Words[1], shown as Names.
    bool TBVUlaz::*Flag = nullptr;
    std::array<const char*, 2> Words{};
    std::array<const char*, 2> Names{};
    // Choice: the index into the names NameOf gives for 0 ... Count - 1; FileAsName keeps the
    // name in files rather than the index.
    int TBVUlaz::*Index = nullptr;
    const char* (*NameOf)(int) = nullptr;
    int Count = 0;
    bool FileAsName = false;
    // AutoInt and MeshPair: the engineer's values from Values (and Values2 for the spacing).
    std::optional<int> TBVUlaz::*OptInt = nullptr;
    std::optional<int> TBVUlaz::*OptInt2 = nullptr;
    std::span<const int> Values;
    std::span<const int> Values2;
    // Project texts.
    std::string TProjectInfo::*Text = nullptr;
    // What the field is, in a sentence, and the clause (of EC2 or EN 1990) it comes from.
    const char* Help = "";
    const char* Clause = "";
};

// Every field in its order: the order of the window's groups and of beam files.
std::span<const TInputField> InputFields();

// The field of a key, or nullptr.
const TInputField* FieldOfKey(std::string_view Key);

// The word that leaves a choice to the program, on the command line and in lists.
inline constexpr std::string_view AutoWord = "auto";
// ... and in the window.
inline constexpr const char* AutoCaption = "automatski";

// A field as typed, from the input: "5,00", "C30/37", "bottom", "auto", "10/200".
std::string FieldText(const TInputField& Field, const TBVUlaz& In, const TProjectInfo& Project);

// Reads a field typed as text (the command line, a list, the window's edits) into the input;
// blanks around it are ignored. EInputError names the field and why.
void ReadFieldText(const TInputField& Field, std::string_view Text, TBVUlaz& In,
                   TProjectInfo& Project);

// The window's list of a field shown as a combo (a mesh's second list with Part 1), the entry
// the input holds, and the input that an entry means.
std::vector<std::string> FieldChoices(const TInputField& Field, int Part = 0);
int FieldChoice(const TInputField& Field, const TBVUlaz& In, int Part = 0);
void SetFieldChoice(const TInputField& Field, int Choice, TBVUlaz& In, int Part = 0);

// The field's help as lines of plain text: what it is, its unit, what it accepts and the clause
// it comes from (the window's tooltips).
std::vector<std::string> FieldHelpLines(const TInputField& Field);

// A message of ReadFieldText for the text typed into a field, with the reason where the message
// has none and the range the field accepts.
std::string FieldReadMessage(const TInputField& Field, std::string_view Text,
                             std::string_view Message);

// Empty when the field's value lies in the domain the design accepts, else the message.
std::string FieldDomainError(const TInputField& Field, const TBVUlaz& In);

// Forces as typed: one "X:GK:QK:A[:BW]" item in the window's units (m, kN, cm), and the list
// of them separated by ";". BW is left out where the bearing is as wide as the beam.
std::string ForceText(const TForce& F);
std::string ForcesText(const std::vector<TForce>& Forces);
// One item read; Number (from 1) names the force in a message. EInputError names it and why.
TForce ReadForceText(std::string_view Text, std::size_t Number);
// The forces of a list added to Forces, numbered on from those there; Forces stays as it was
// when an item cannot be read.
void AddForcesText(std::string_view Text, std::vector<TForce>& Forces);

// The domain of the forces (EC2 6.5.4(4)a needs a bearing of its own): at most MaxForces,
// each centre between the support axes, each bearing inside the beam and clear of the others,
// Gk and Qk 0 to 100 000 kN, A 5 to 200 cm, Bw 5 cm up to b. Empty, or the message that names
// the force and why.
inline constexpr double ForceLoadMax = 100000;                        // kN
inline constexpr double ForceBearingMin = 50, ForceBearingMax = 2000; // mm
std::string ForcesDomainError(const TBVUlaz& In);

// Empty when the input lies in the domain the design accepts, else the message naming the value.
// Checked by Calculate and, earlier, by every reader of typed input.
std::string InputDomainError(const TBVUlaz& In);

// The field whose value InputDomainError names, or nullptr when every value lies in the domain.
const TInputField* InputDomainField(const TBVUlaz& In);

// One named field typed as text, as the command line and a batch list give it (Key as in the
// table). False when Key names no field.
bool ApplyInputField(std::string_view Key, std::string_view Value, TBVUlaz& In,
                     TProjectInfo& Project);

// Whether ApplyInputField knows Key.
bool IsInputField(std::string_view Key);

// True for a number written with a point followed by exactly three digits and nothing else
// ("1.000", "12.500"): a Croatian reader takes the point for a thousands separator. "0.500"
// is no grouping and reads as a decimal.
bool AmbiguousThousands(std::string_view Text);

// The typed text of a number converted and checked; throws EInputError
// ("Neispravna vrijednost: " + field name) when it is unreadable or not above the bound, and
// with an explanation when it is ambiguous (AmbiguousThousands).
double ReadNumText(std::string_view Text, const char* FieldName, double LowerBound);

// An exposure class by its name ("XC1"): its index, else EInputError.
int ReadExposure(std::string_view Text);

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

} // namespace brenvik
