// DXF release 12 (AC1009) output of a drawing, in code page 1250, for CAD programs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace brenvik {

class TDrawing;
struct TExtents;

// A UTF-8 text as the bytes of a DXF value line in code page 1250: characters the code page
// lacks become "\U+XXXX" escapes (U+FFFD beyond the Basic Multilingual Plane, which the escape
// cannot express), and control characters become blanks, since a line break inside a value
// would end the value early and corrupt the file.
std::string DxfEncode1250(std::string_view Utf8);
// The same appended to Out.
void AppendDxf1250(std::string& Out, std::string_view Utf8);

// Paper millimetres around everything in the file's extents.
inline constexpr double DxfExtentsMarginMm = 5;

// The extents the file declares: the drawing's, every text given room for a wider font, and a
// margin.
TExtents DxfExtents(const TDrawing& Drawing);

// The whole DXF file (code page 1250 bytes, CR LF lines) of the drawing.
std::string BuildDxf(const TDrawing& Drawing);

// The same text handed to Sink piece by piece as it is made, so that a large plan is written
// while it is made.
void StreamDxf(const TDrawing& Drawing, const std::function<void(std::string_view)>& Sink);

// Writes the drawing to FileName, replacing an existing file only once the whole text is
// written. Throws std::runtime_error when the file cannot be written.
void SaveDxf(const TDrawing& Drawing, const std::string& FileName);

} // namespace brenvik
