// IFC model of a designed deep beam, in IFC 2x3 or IFC4: the concrete body and every bar as a
// swept disk along its bent centre line, with stable GlobalIds, property and quantity sets and
// the design's verdict.
#pragma once

#include "base/uClock.h"
#include "base/uFileOut.h"
#include "export/uIfcGuid.h"

#include <string>

namespace brenvik {

struct TBeamModel;

enum class TIfcSchema { Ifc2x3, Ifc4 };

// A local calendar date and time, to the second.
using TIfcTime = TLocalTime;

// The current local time, to the second.
TIfcTime IfcLocalNow();

// The whole file text (ASCII, CR LF lines) of a beam's model. FileName is the path it will be
// saved under (only its last component is written); Now stamps the header and the owner
// history. Pure: the same model and time give the same bytes.
std::string BuildIfc(const TBeamModel& Model, const std::string& FileName, const TIfcTime& Now,
                     TIfcSchema Schema = TIfcSchema::Ifc2x3);

// The same text handed to Sink piece by piece as it is made, so that a large model is written
// while it is made.
void StreamIfc(const TBeamModel& Model, const std::string& FileName, const TIfcTime& Now,
               TIfcSchema Schema, const TChunkSink& Sink);

// Writes the model to FileName stamped with the current time, replacing an existing file only
// once the whole text is written. Throws std::runtime_error when the file cannot be written.
void SaveIfc(const TBeamModel& Model, const std::string& FileName,
             TIfcSchema Schema = TIfcSchema::Ifc2x3);

} // namespace brenvik
