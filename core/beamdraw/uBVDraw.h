// The two beam drawings: the static system and the reinforcement plan with its bar schedule.
#pragma once

#include "drawing/uDrawing.h"

#include <array>

namespace brenvik {

class TBrenvik;
class TDrawing;

// Rebuilds Drawing as the static system: beam, supports, loads, strut-and-tie model,
// dimensions and moment diagram. Reads only the beam. Ends with the label placement
// (PlaceLabels) unless PlaceTexts is false.
void DrawStaticSystem(const TBrenvik& Beam, TDrawing& Drawing, bool PlaceTexts = true);

// How the reinforcement plan is wanted beyond its content.
struct TPlanLook {
    // The project's title block beside the schedule and a frame around the plan; a drawing
    // sheet brings its own.
    bool TitleBlock = true;
    // The size the plan is shown at against its scale (a report's figure fitted into the
    // page): its scale texts say so (ScaleLabel).
    double Shown = 1.0;
};

// Rebuilds Drawing as the reinforcement plan: elevation with every bar, section A-A and,
// below them, the bar schedule table; then places the labels unless PlaceTexts is false.
// Returns the plan's extents (TDrawing::GetExtents).
TExtents DrawReinforcementPlan(const TBrenvik& Beam, TDrawing& Drawing, bool PlaceTexts = true,
                               const TPlanLook& Look = {});

// Says the scale texts of a drawn plan for the size it is shown at (TPlanLook::Shown). The plan
// keeps room for the widest text each could say, so nothing else changes with the size: the
// plan restated is the plan drawn for that size.
void ShowPlanAt(const TBrenvik& Beam, TDrawing& Plan, double Shown);

// Draws the bar schedule with its upper left corner at (X, Y) in model units; the drawing's
// Scale must already be set.
void DrawScheduleTable(const TBrenvik& Beam, TDrawing& Drawing, double X, double Y);

// The plan scales tried, 1:n: the ISO 5455 series from 1:20 on.
inline constexpr std::array<int, 5> PlanScales{20, 25, 50, 100, 200};

// Paper millimetres between the plan and its frame.
inline constexpr double PlanFrameMarginMm = 8;

// The smallest plan scale at which a beam of the given length and depth fits 230 x 140 paper
// mm; 200 when none does.
int PlanScaleFor(double Ltot, double H);

inline constexpr std::array<double, 8> ScheduleColWidths{12, 12, 66, 14, 18, 20, 16, 22};
inline constexpr std::array<const char*, 8> ScheduleColTitles{
    "Poz.", "~O [mm]", "Oblik i mjere [cm]", "n [kom]", "l [m]", "L [m]", "kg/m", "Masa [kg]"};

} // namespace brenvik
