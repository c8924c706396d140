// Drawing scales of the ISO 5455 series, and how a view states its scale when it is shown at
// another size than its scale says (a figure fitted into a page).
#pragma once

#include <array>
#include <string>

namespace brenvik {

// The scales a view is drawn at, 1:n, most detailed first (ISO 5455).
inline constexpr std::array<int, 6> IsoScales{10, 20, 25, 50, 100, 200};

// How near a view's real scale must be to a stated one to be called that scale.
inline constexpr double ScaleTolerance = 0.005;

// The scale text of a view drawn at 1:Stated and shown at Shown times its size on paper:
// "M 1:50" when it is shown at its size, "M 1:100" when it lands on another scale of the series,
// else the stated scale with "(umanjeno)" when it is shown smaller or "(uvećano)" when larger.
std::string ScaleLabel(int Stated, double Shown = 1.0);

// The longest text ScaleLabel gives for a view drawn at 1:Stated, whatever size it is shown at:
// a layout that keeps room for it stays the same at every size.
std::string WidestScaleLabel(int Stated);

} // namespace brenvik
