// Number formatting and parsing shared by every output of the program.
#pragma once

#include <string>
#include <string_view>

namespace brenvik {

// Fixed decimals with a decimal point, for files read by machines (DXF, IFC).
// Locale-independent; rounds the 18-significant-digit expansion half away from zero.
std::string FormatFixed(double X, int Dec);

// FormatFixed with a decimal comma, for everything a person reads.
std::string FormatNum(double X, int Dec);

// Bar diameter label in report markup, e.g. "~O12".
std::string DiaLabel(int Dia);

// Reads a typed number, accepting comma or point; returns Default for anything that
// is not a complete finite number.
double ParseNum(std::string_view S, double Default);

// Raises V to a multiple of Step (> 0), tolerant of 1e-6 of floating-point noise;
// never returns less than one Step.
double CeilTo(double V, double Step);

// Number of Unicode code points in a UTF-8 string (widths are counted in characters).
std::size_t Utf8Length(std::string_view S);

// Pads S with blanks on the right to Width characters; never cuts.
std::string PadRight(std::string_view S, std::size_t Width);

} // namespace brenvik
