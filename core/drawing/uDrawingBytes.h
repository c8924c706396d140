// A drawing as plain bytes and back, for a writer linked apart from the program (the Qt
// pictures module): every field of every primitive, so that what is read draws as the original.
#pragma once

#include "base/uBytes.h"
#include "drawing/uDrawing.h"

#include <string>
#include <string_view>

namespace brenvik {

void WriteDrawingBytes(TByteWriter& Out, const TDrawing& Drawing);
// Throws std::runtime_error for bytes that are no drawing, a kind, layer, weight, role or
// alignment out of its range included.
TDrawing ReadDrawingBytes(TByteReader& In);

std::string DrawingBytes(const TDrawing& Drawing);
// The whole of Bytes must be the drawing.
TDrawing DrawingFromBytes(std::string_view Bytes);

} // namespace brenvik
