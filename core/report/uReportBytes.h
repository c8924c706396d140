// A report as plain bytes and back, for a writer linked apart from the program (the Qt
// pictures module): every field of every item, so that what is read lays out as the original.
#pragma once

#include "base/uBytes.h"
#include "report/uReport.h"

namespace brenvik {

void WriteReportBytes(TByteWriter& Out, const TReport& Report);
// Throws std::runtime_error for bytes that are no report, a kind out of its range included.
TReport ReadReportBytes(TByteReader& In);

} // namespace brenvik
