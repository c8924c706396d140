// One beam from input to everything the outputs show: design, then report, then both
// drawings, then the listing and the 3-D model. The window, the command line and the document
// exports all take their beam from here, so they never disagree on what was designed.
#pragma once

#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "pipeline/uBeamModel.h"
#include "report/uReport.h"

#include <string>
#include <vector>

namespace brenvik {

// The views of a designed beam. A caller that shows only some of them asks for those (a batch
// row writing one file), and the others stay empty.
enum TDesignView : unsigned {
    dvReport = 1u << 0,
    dvSystem = 1u << 1,
    dvPlan = 1u << 2,
    dvPlanFigure = 1u << 3, // made from the report and the plan, which come with it
    dvSchedule = 1u << 4,
    dvModel = 1u << 5,
    dvAll = (1u << 6) - 1,
    // What a calculation shows at once: all but the 3-D model, which only the IFC files and the
    // JSON bars read, and which is made when one of them is written (AddViews).
    dvShown = dvAll & ~dvModel,
};

struct TDesignRun {
    // The input as asked and the project data; the results only when Ok, else ErrorText says
    // why the design was refused and the rest is empty.
    TBrenvik Beam;
    bool Ok = false;
    TReport Report;
    TDrawing System;                   // the static system
    TDrawing Plan;                     // the reinforcement plan with section and schedule
    TDrawing PlanFigure;               // the plan as the report's figure shows it
    std::vector<std::string> Schedule; // the bar schedule listing, line by line
    TBeamModel Model;                  // what the IFC files and the JSON bars show
    unsigned Views = 0;                // the views made (TDesignView), when Ok
    TLocalTime Calculated;             // when it was designed: the model's stamp
};

// The plan as the report's figure shows it, fitted to the page's width: its scale texts say the
// size it is shown at (ScaleLabel). Plan is the framed plan with its extents as drawing it gave
// them (DrawReinforcementPlan), which the figure measures as.
void DrawPlanFigure(const TBrenvik& Beam, const TReport& Report, const TDrawing& Plan,
                    const TExtents& PlanExtents, TDrawing& Figure);

// Designs one beam and builds the views asked for (TDesignView), or returns the refusal. The
// model is stamped with the local time of the calculation.
TDesignRun DesignBeam(const TBVUlaz& Input, const TProjectInfo& Project = {},
                      unsigned Views = dvAll);

// The 3-D model of a design, stamped with the design's time: the one AddViews gives it.
TBeamModel ModelOf(const TDesignRun& Run);

// Builds those of the views asked for that the design does not have yet, as DesignBeam would
// have built them; nothing for a refused design.
void AddViews(TDesignRun& Run, unsigned Views);

} // namespace brenvik
