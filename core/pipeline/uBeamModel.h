// The designed beam as a neutral 3-D model: its body, materials, bar positions, every bar's
// centre line with its bends, its quantities, the design's verdict and the project. The IFC
// writers and the JSON bars read this, never the engine.
#pragma once

#include "base/uClock.h"
#include "calc/uBVCalc.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace brenvik {

// Who the beam is for and what it is called.
struct TModelProject {
    std::string Mark;
    std::string Project; // free texts as typed, empty when not given
    std::string Client;
    std::string Engineer;
    std::string Revision;
    std::string Date;
};

// The concrete body: the box [0, Length] x [0, Width] x [0, Height] in mm, its axis along x at
// mid-width and mid-height; Span is the clear span between the supports.
struct TModelBody {
    double Length = 0;
    double Width = 0;
    double Height = 0;
    double Span = 0;
};

struct TModelMaterials {
    std::string Concrete;        // strength class, "C30/37"
    std::string Exposure;        // exposure class, "XC1"
    std::string StructuralClass; // the class the covers are taken for, "S4"
    std::string Steel;           // reinforcing steel in report markup, "B500B"
    double Cover = 0;            // nominal cover of the outermost bars, mm
    double CoverMain = 0;        // cover of the main tie bars, mm
};

// One bar mark of the schedule.
struct TModelPosition {
    int Number = 0;
    int Dia = 0;
    int Count = 0;
    std::string ShapeCode; // bending shape code in the style of ISO 4066 / BS 8666
    double A = 0;          // the schedule's dimensions, mm
    double B = 0;
    double Length = 0;      // length of one bar as scheduled, mm
    double Mandrel = 0;     // diameter of the mandrel its bends go round, mm; 0 for a straight bar
    double Area = 0;        // cross-section, mm2
    double BarMass = 0;     // one bar, kg
    double TotalLength = 0; // all its bars, m
    double Mass = 0;        // all its bars, kg
    std::string Desc;
    TBarRole BarRole = TBarRole::Main;
};

// A bend of a bar's centre line: the arc round Centre in the plane normal to Axis, starting in
// the direction RefDir from the centre and turning by Angle (radians) the right-hand way about
// Axis.
struct TModelBend {
    TTocka3D Centre;
    TTocka3D Axis;
    TTocka3D RefDir;
    double Radius = 0;
    double Angle = 0;
};

// A piece of a bar's path: a line from Path[First] to Path[First + 1], or an arc from
// Path[First] through Path[First + 1] to Path[First + 2].
struct TModelSegment {
    bool Arc = false;
    std::size_t First = 0;
};

// One physical bar.
struct TModelBar {
    int Pos = 0;     // index into the positions
    int Ordinal = 0; // its place among the bars of its position, from 1
    int Dia = 0;
    std::vector<TTocka3D> Corners; // the centre line as laid out, through its corners
    std::vector<TTocka3D> Path;    // the centre line with its bends
    std::vector<TModelSegment> Segments;
    std::vector<TModelBend> Bends; // one per arc of Segments, in their order
};

struct TModelQuantities {
    double ConcreteVolume = 0;     // m3
    double FormworkArea = 0;       // m2
    double CrossSection = 0;       // mm2
    double OuterSurface = 0;       // the sides, top and bottom along the length, mm2
    double SteelMass = 0;          // kg
    double ReinforcementRatio = 0; // steel per concrete, kg/m3
};

struct TModelDesign {
    bool Ok = false;     // every check satisfied
    std::string Status;  // "ZADOVOLJAVA" or "NE ZADOVOLJAVA"
    std::string Warning; // what a failing design carries on its outputs, else empty
    std::optional<double> LargestUtilisation;
    std::string FirstFailing; // name and clause of the first failing check, else empty
    std::string Standard;
    std::string Program; // the program and its version
    TLocalTime Calculated;
};

struct TBeamModel {
    TModelProject Project;
    TModelBody Body;
    TModelMaterials Materials;
    TModelQuantities Quantities;
    TModelDesign Design;
    std::vector<TModelPosition> Positions;
    std::vector<TModelBar> Bars;
};

// The bend radius of a bar's centre line round the mandrel of a diameter.
double CentreLineRadius(double Mandrel, int Dia);

// The centre line through Corners with every corner bent at Radius: the path, its segments and
// its bends. Where two bends or a bend and a bar's end leave a straight too short for the
// radius, the radius shrinks until they meet; a corner whose bend would shrink below MinRadius
// stays sharp.
void BendCorners(const std::vector<TTocka3D>& Corners, double Radius, double MinRadius,
                 TModelBar& Bar);

// The model of a designed beam, calculated at Calculated.
TBeamModel BuildBeamModel(const TBrenvik& Beam, const TLocalTime& Calculated);

} // namespace brenvik
