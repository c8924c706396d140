// Section A-A of the reinforcement plan: its enlarged, possibly shortened mapping from
// section coordinates (y across the thickness, z up) into the drawing.
#pragma once

#include <cstdint>
#include <string>

namespace brenvik {

class TBrenvik;
class TDrawing;

struct TPlanSection {
    double H = 0;     // true depth of the beam
    double X0 = 0;    // drawing x of face 1
    double F = 1;     // enlargement of the section over the elevation
    double Lower = 0; // height of the bottom part that is always shown
    double Upper = 0; // height of the top part that is always shown
    bool Broken = false;
    double Gap = 0; // drawing y at which the top part resumes

    // Inline: a large beam's section maps every one of thousands of bars.
    double SectionX(double Y) const { return X0 + Y * F; }
    double SectionY(double Z) const {
        if (!Broken || Z <= Lower + Eps) {
            return Z * F;
        }
        return (Z - (H - Upper)) * F + Gap;
    }
    bool SectionVisible(double Z) const {
        return !(Broken && Lower + Eps < Z && Z < H - Upper - Eps);
    }

  private:
    static constexpr double Eps = 1e-6;
};

// The height the section takes in the drawing, break included.
double SectionHeight(const TPlanSection& S);

// The title of the reinforcement plan, in report markup, and its text height in paper mm.
std::string PlanTitle(const TBrenvik& Beam);
inline constexpr double PlanTitleHeight = 5;

// The section of Beam for a drawing whose Scale is already set to the plan scale k, at a scale
// of the ISO series that keeps it no taller than the elevation. It stands 45 paper mm right of
// the elevation, or farther when the plan's title would reach it.
TPlanSection PlanSection(const TBrenvik& Beam, const TDrawing& Drawing);

// The scale 1:n a section states, on a drawing at the plan scale.
int SectionScale(const TPlanSection& S, const TDrawing& Drawing);

// A bar of the section standing at y from height z1 to z2, without the cut-out part.
void SectionBar(TDrawing& Drawing, const TPlanSection& S, int Layer, std::uint8_t Weight, double Y,
                double Z1, double Z2);

// The break symbol: a level line of length Len with a zigzag in its middle.
void AddBreakLine(TDrawing& Drawing, double X, double Len, double Y);

} // namespace brenvik
