// IFC model of a designed deep beam, or of all the beams of a project, in IFC 2x3 or IFC4: the
// concrete body and every bar as a swept disk along its bent centre line, with stable GlobalIds,
// property and quantity sets and the design's verdict.
#pragma once

#include "base/uClock.h"
#include "base/uFileOut.h"
#include "export/uIfcGuid.h"

#include <span>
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

// The whole file text of the beams of one project in one storey, each as its own file has it
// (its ids, bars, types and sets), in list order along x: the first where its own file puts it,
// each next one starting 1000 mm past the end of the one before. The header, the people and the
// project are the first beam's: beams whose project data differ are written under the first
// one's. A list of one beam gives the bytes of its own file. Throws std::invalid_argument for an
// empty list, a missing model, or two beams of one project and mark, which would share their ids.
std::string BuildProjectIfc(std::span<const TBeamModel* const> Models, const std::string& FileName,
                            const TIfcTime& Now, TIfcSchema Schema = TIfcSchema::Ifc2x3);

// The same text handed to Sink piece by piece as it is made.
void StreamProjectIfc(std::span<const TBeamModel* const> Models, const std::string& FileName,
                      const TIfcTime& Now, TIfcSchema Schema, const TChunkSink& Sink);

// Writes the project's model to FileName as SaveIfc writes a beam's.
void SaveProjectIfc(std::span<const TBeamModel* const> Models, const std::string& FileName,
                    TIfcSchema Schema = TIfcSchema::Ifc2x3);

} // namespace brenvik
