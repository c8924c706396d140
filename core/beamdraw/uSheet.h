// The reinforcement plan on a drawing sheet: its views at their scales on the smallest ISO 5457
// sheet that holds them, in a frame with a filing margin, with a title block and scale bars.
#pragma once

#include "drawing/uDrawing.h"

#include <array>
#include <string>
#include <string_view>

namespace brenvik {

class TBrenvik;

// A trimmed sheet of the ISO A series, upright, in millimetres.
struct TSheetFormat {
    const char* Name = "A4";
    double Width = 210;
    double Height = 297;
};

// The sheets tried, smallest first.
inline constexpr std::array<TSheetFormat, 5> SheetFormats{{
    {"A4", 210, 297},
    {"A3", 297, 420},
    {"A2", 420, 594},
    {"A1", 594, 841},
    {"A0", 841, 1189},
}};

// The frame of ISO 5457: a filing margin on the left, the same margin on the other sides.
inline constexpr double SheetFilingMargin = 20;
inline constexpr double SheetMargin = 10;
// The title block stands in the frame's lower right corner (ISO 7200's width); views keep
// this much clear of the frame and of the title block.
inline constexpr double TitleBlockWidth = 180;
inline constexpr double SheetViewGap = 5;

struct TSheet {
    TSheetFormat Format;
    bool Landscape = false;
    double Width = 0; // as the sheet lies, mm
    double Height = 0;
    int ViewScale = 0;    // the elevation's 1:n
    int SectionScale = 0; // the sections' 1:n
    // The sheet point of the plan's model origin (the elevation's lower left corner); a model
    // millimetre is 1 / ViewScale sheet millimetres.
    TPt Origin;
    TExtents TitleBlock; // sheet mm
    // Everything on the sheet in sheet millimetres (Scale 1), y upwards from the lower edge.
    TDrawing Drawing;
};

// The box a primitive covers on the drawing (a text's as TextBox estimates it).
TExtents PrimBox(const TPrim& P);

// The sheet's name as the title block gives it: "A3 (420~x297 mm)".
std::string SheetSizeText(const TSheet& Sheet);

// The length of one division of a scale bar at 1:Scale, in metres: a round length that takes
// at least 8 mm of paper.
double ScaleBarStep(int Scale);

// The designed beam's plan on its sheet. Date is the title block's date when the project gives
// none. Throws std::runtime_error when even the largest sheet cannot hold the plan.
TSheet DrawPlanSheet(const TBrenvik& Beam, std::string_view Date);

} // namespace brenvik
