// The reinforcement plan's drawing sheet on paper: a vector PDF page of the sheet's ISO size,
// and the same page on a printer, both at 100 %.
#pragma once

#include "beamdraw/uSheet.h"
#include "report/uReportStyle.h"

#include <string>
#include <string_view>

class QPagedPaintDevice;
class QPainter;

namespace brenvik {

struct TDesignRun;

// Sets the device's page to the sheet's size and orientation, without margins.
void SetSheetPage(QPagedPaintDevice& Device, const TSheet& Sheet);

// Paints the sheet at its true size onto a painter whose device has Resolution pixels an inch,
// the sheet's upper left corner at the painter's origin.
void PaintSheet(QPainter& Painter, const TSheet& Sheet, int Resolution);

// The sheet as one PDF page of its size, and the page of a designed beam's sheet.
std::string SheetPdfBytes(const TSheet& Sheet, std::string_view Title);
std::string BeamSheetPdf(const TDesignRun& Run, const TReportDate& Date);

} // namespace brenvik
