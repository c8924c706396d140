// The parts of the calculation report that a beam with concentrated loads adds or words anew.
#pragma once

#include "calc/uBVCalc.h"
#include "report/uReport.h"

#include <string>
#include <vector>

namespace brenvik {

// The input table's row of each force.
void AddForceInputRows(const TBrenvik& Beam, std::vector<std::string>& Rows);

// Chapter 3: the forces with their design values.
void WriteForceLoads(const TBrenvik& Beam, TReport& Report);

// Chapter 4: the support shears and reactions, and the largest moment with its position.
void WriteForceStatics(const TBrenvik& Beam, TReport& Report);

// Chapter 6: the strut and node of each support, then the node under each force.
void WriteForceStruts(const TBrenvik& Beam, TReport& Report);

// Chapter 11: the service moments with the forces.
void WriteForceServiceMoments(const TBrenvik& Beam, TReport& Report);

} // namespace brenvik
