// Number formatting and parsing, and the report markup with its conversions, shared by every
// output of the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brenvik {

// Fixed decimals with a decimal point, for files read by machines (DXF, IFC).
// Locale-independent; rounds the 18-significant-digit expansion half away from zero.
std::string FormatFixed(double X, int Dec);

// Appends FormatFixed(X, Dec) to Out, for writers that build a whole file in one buffer.
void AppendFixed(std::string& Out, double X, int Dec);

// The longest text FormatFixedShort writes.
inline constexpr std::size_t FixedShortMax = 40;

// Writes FormatFixed(X, Dec) at Buf and returns its end when it has at most FixedShortMax
// characters (every coordinate and measure a beam has); otherwise writes nothing and returns
// nullptr.
char* FormatFixedShort(char* Buf, double X, int Dec);

// FormatFixed with a decimal comma, for everything a person reads.
std::string FormatNum(double X, int Dec);

// Bar diameter label in report markup, e.g. "~O12".
std::string DiaLabel(int Dia);

// The text without blanks and control characters (up to U+0020, and U+007F) at either end.
std::string_view TrimBlanks(std::string_view S);

// The longest piece of a text a user gave that a message or a summary quotes, in characters.
inline constexpr std::size_t MaxShownInput = 80;

// At most the first MaxShownInput characters of a text a user gave, as a message quotes it:
// trimmed of blanks, control characters as blanks, a byte that is no UTF-8 read as
// Windows-1250, and "…" where it was cut. A huge bad value never fills a message.
std::string ShownInput(std::string_view Text);

// Reads a typed number, accepting comma or point; returns Default for anything that
// is not a complete finite number.
double ParseNum(std::string_view S, double Default);

// Raises V to a multiple of Step (> 0), tolerant of 1e-6 of floating-point noise;
// never returns less than one Step.
double CeilTo(double V, double Step);

// Lowers V to a multiple of Step (> 0), tolerant of 1e-6 of floating-point noise: a length
// that must stay within a room.
double FloorTo(double V, double Step);

// Number of Unicode code points in a UTF-8 string (widths are counted in characters).
std::size_t Utf8Length(std::string_view S);

// Pads S with blanks on the right to Width characters; never cuts.
std::string PadRight(std::string_view S, std::size_t Width);
// The first Chars characters of UTF-8 text (all of it when it has no more).
std::string Utf8Prefix(std::string_view S, std::size_t Chars);

// ---------------------------------------------------------------------------------------------
// Report markup. Texts are UTF-8 and hold three kinds of markup:
//   "~" + code letter   a Greek letter or sign (MarkupChar); "~~", "~{", "~}" and "~|" are the
//                       literal characters;
//   "_{", "^{", "*{"    open a subscript, superscript or bold group; "}" closes the innermost;
//   "|"                 separates the cells of a report table row (only there).
// Positions and lengths are counted in code points. A byte sequence that is not valid UTF-8 is
// read as Windows-1250 (AnsiCharToWide), so no conversion ever yields invalid UTF-8.

// A text known to be markup. The converters below take only this, so a user's plain text (a
// mark, the project data) reaches them only through PlainToMarkup, escaped once, and comes out
// as typed. The program's own texts are markup as written: a literal converts by itself, a text
// it built says so with TMarkupView(text).
class TMarkupView {
  public:
    constexpr TMarkupView(const char* Literal) : Text(Literal) {}
    constexpr explicit TMarkupView(std::string_view Markup) : Text(Markup) {}
    constexpr std::string_view Str() const { return Text; }

  private:
    std::string_view Text;
};

// A free text (project data, a mark typed by the user) as report markup that shows it as typed:
// "~", "{", "}" and "|" escaped with a "~", so that no letter becomes a symbol, no group opens
// or closes and no table cell is split.
std::string PlainToMarkup(std::string_view Text);

// The code point a markup code letter stands for, or 0 when C is no code letter.
char32_t MarkupChar(char32_t C);

// The Unicode character of one Windows-1250 byte; the five bytes the code page leaves undefined
// (81, 83, 88, 90, 98 hex) give '?'.
char16_t AnsiCharToWide(unsigned char B);

// The plain-text word of a code letter ("gama", "fi", "<="...); "~" + C when C is no code.
std::string MarkupCodeName(char32_t C);

// The text without group markers (opening "_{", "^{", "*{" and their closing braces).
std::string StripGroups(std::string_view S);

// The text without what an XML or a DXF file cannot hold: control characters (C0 with tab and
// line breaks, DEL, C1) and the non-characters U+FFFE and U+FFFF. Valid UTF-8 in any case.
std::string DropControlChars(std::string_view S);

// Plain text for the report tab and the status bar: groups dropped, codes spelled as words.
std::string MarkupToPlain(TMarkupView S);
// The same appended to Out.
void AppendPlain(std::string& Out, TMarkupView S);

// UTF-16 with codes as their characters; group markers are kept for the caller to split runs.
std::u16string MarkupToWide(TMarkupView S);

// Text for a DXF text entity: groups dropped, codes as DXF control codes ("%%c", "%%d",
// "\U+03B1"...), a "%" of the text as "%%%" and a "^" as "^ ", so that CAD shows them as written
// and never reads them as the start of a control code or a control character. Other characters stay
// UTF-8; the DXF writer encodes them for its code page.
std::string MarkupToDxf(TMarkupView S);

// Body of an ISO 10303-21 string (without the enclosing apostrophes), printable ASCII only:
// apostrophes and backslashes doubled, everything else outside printable ASCII as "\X2\hhhh\X0\"
// ("\X4\hhhhhhhh\X0\" beyond the Basic Multilingual Plane).
std::string MarkupToStep(TMarkupView S);

// The code point of the UTF-8 sequence at S[I] (I < S.size()), with I moved past it; none, with I
// moved one byte on, when S[I] starts no valid sequence (cut short, overlong, a surrogate or
// beyond U+10FFFF). The one UTF-8 decoder of the program: callers choose what an invalid byte
// becomes.
std::optional<char32_t> Utf8Next(std::string_view S, std::size_t& I);

// The code point at S[I] (I < S.size()), with I moved past it; a byte that does not start a
// valid sequence is read as Windows-1250.
char32_t DecodeAt(std::string_view S, std::size_t& I);

// The code points of a UTF-8 text, each read as DecodeAt reads it.
std::u32string Utf8Decode(std::string_view S);

// Appends the UTF-8 form of one code point to Out.
void Utf8Append(std::string& Out, char32_t C);

} // namespace brenvik
