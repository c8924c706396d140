// IFC model of a designed deep beam: every bar as a swept disk along its centre line with its
// bends, and in IFC4 the bar types of the positions.
#include "base/uText.h"
#include "export/uIfcWriter.h"

namespace brenvik {

namespace {

const char* RoleName(TBarRole BarRole) {
    switch (BarRole) {
    case TBarRole::Main:
        return ".MAIN.";
    case TBarRole::Mesh:
        return ".SHEAR.";
    case TBarRole::Edge:
        break;
    }
    return ".EDGE.";
}

std::string PositionName(const TModelPosition& P) {
    return "Poz. " + std::to_string(P.Number) + " " + DiaLabel(P.Dia);
}

// A bend's angle, and the parameter of a composite curve, to a millionth of a radian.
constexpr int AngleDecimals = 6;

// How many directions are kept for reuse: the bars of a beam bend about a few axes only.
constexpr std::size_t KeptDirections = 64;

} // namespace

int TIfcWriter::Direction(const TTocka3D& D) {
    for (const TKnownDirection& k : directions_) {
        if (k.Direction.X == D.X && k.Direction.Y == D.Y && k.Direction.Z == D.Z) {
            return k.Number;
        }
    }
    const int n = W.AddEntity("IFCDIRECTION((" + StepDirection(D.X) + "," + StepDirection(D.Y) +
                              "," + StepDirection(D.Z) + "))");
    if (directions_.size() < KeptDirections) {
        directions_.push_back({D, n});
    }
    return n;
}

// IFC 2x3: a straight bar's centre line is a polyline; a bent one a composite curve of its
// straights and of circles trimmed to its bends. End is the curve's last parameter: one per
// straight, the angle of each bend.
int TIfcWriter::BarCurve2x3(const TModelBar& Bar, double& End) {
    TTextOut& out = W.Text;
    const auto polyline = [&](std::size_t First, std::size_t Last) {
        int first = 0;
        for (std::size_t i = First; i <= Last; ++i) {
            const TTocka3D& p = Bar.Path[i];
            const int n = W.AddPoint(p.X, p.Y, p.Z);
            first = first == 0 ? n : first;
        }
        const int line = W.Begin();
        out.Add("IFCPOLYLINE((");
        for (std::size_t i = First; i <= Last; ++i) {
            if (i > First) {
                out.Add(',');
            }
            W.Ref(first + static_cast<int>(i - First));
        }
        out.Add("))");
        W.End();
        return line;
    };
    if (Bar.Bends.empty()) {
        End = Bar.Path.empty() ? 0.0 : static_cast<double>(Bar.Path.size() - 1);
        return Bar.Path.empty() ? polyline(0, 0) : polyline(0, Bar.Path.size() - 1);
    }
    std::vector<int>& pieces = pieces_;
    pieces.clear();
    End = 0;
    std::size_t bend = 0;
    for (std::size_t s = 0; s < Bar.Segments.size();) {
        if (!Bar.Segments[s].Arc) {
            // Straights in a row make one polyline.
            std::size_t last = s;
            while (last + 1 < Bar.Segments.size() && !Bar.Segments[last + 1].Arc) {
                ++last;
            }
            pieces.push_back(polyline(Bar.Segments[s].First, Bar.Segments[last].First + 1));
            End += static_cast<double>(last - s + 1);
            s = last + 1;
            continue;
        }
        const TModelBend& b = Bar.Bends[bend++];
        const int axis = Direction(b.Axis);
        const int ref = Direction(b.RefDir);
        const int centre = W.AddPoint(b.Centre.X, b.Centre.Y, b.Centre.Z);
        const int placement = W.Begin();
        out.Add("IFCAXIS2PLACEMENT3D(");
        W.Ref(centre);
        out.Add(',');
        W.Ref(axis);
        out.Add(',');
        W.Ref(ref);
        out.Add(')');
        W.End();
        const int circle = W.Begin();
        out.Add("IFCCIRCLE(");
        W.Ref(placement);
        out.Add(',');
        out.Fixed(b.Radius, 2);
        out.Add(')');
        W.End();
        const int arc = W.Begin();
        out.Add("IFCTRIMMEDCURVE(");
        W.Ref(circle);
        out.Add(",(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(");
        out.Fixed(b.Angle, AngleDecimals);
        out.Add(")),.T.,.PARAMETER.)");
        W.End();
        pieces.push_back(arc);
        End += b.Angle;
        ++s;
    }
    std::vector<int>& segments = segments_;
    segments.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Straights and bends meet tangentially; an open curve's last segment ends it.
        const int n = W.Begin();
        out.Add(i + 1 < pieces.size() ? "IFCCOMPOSITECURVESEGMENT(.CONTSAMEGRADIENT.,.T.,"
                                      : "IFCCOMPOSITECURVESEGMENT(.DISCONTINUOUS.,.T.,");
        W.Ref(pieces[i]);
        out.Add(')');
        W.End();
        segments.push_back(n);
    }
    const int curve = W.Begin();
    out.Add("IFCCOMPOSITECURVE(");
    W.RefList(segments);
    out.Add(",.F.)");
    W.End();
    return curve;
}

// IFC4: the centre line as an indexed poly curve, its bends as arcs through their middles.
int TIfcWriter::BarCurve4(const TModelBar& Bar) {
    TTextOut& out = W.Text;
    const int points = W.Begin();
    out.Add("IFCCARTESIANPOINTLIST3D((");
    for (std::size_t i = 0; i < Bar.Path.size(); ++i) {
        out.Add(i > 0 ? ",(" : "(");
        W.Coordinates(Bar.Path[i].X, Bar.Path[i].Y, Bar.Path[i].Z);
        out.Add(')');
    }
    out.Add("))");
    W.End();
    const int curve = W.Begin();
    out.Add("IFCINDEXEDPOLYCURVE(");
    W.Ref(points);
    if (Bar.Bends.empty()) {
        out.Add(",$,.F.)"); // a polyline through all its points
    } else {
        out.Add(",(");
        for (std::size_t s = 0; s < Bar.Segments.size(); ++s) {
            const TModelSegment& seg = Bar.Segments[s];
            const auto first = static_cast<long long>(seg.First) + 1; // the list counts from 1
            out.Add(s > 0 ? "," : "");
            out.Add(seg.Arc ? "IFCARCINDEX((" : "IFCLINEINDEX((");
            out.Int(first);
            out.Add(',');
            out.Int(first + 1);
            if (seg.Arc) {
                out.Add(',');
                out.Int(first + 2);
            }
            out.Add("))");
        }
        out.Add("),.F.)");
    }
    W.End();
    return curve;
}

// The swept disk along a bar's centre line. IFC 2x3 asks for the parameters of its ends; IFC4
// sweeps the whole curve when they are left out.
int TIfcWriter::BarSolid(const TModelBar& Bar) {
    TTextOut& out = W.Text;
    double end = 0;
    const int curve = Ifc4 ? BarCurve4(Bar) : BarCurve2x3(Bar, end);
    const int solid = W.Begin();
    out.Add("IFCSWEPTDISKSOLID(");
    W.Ref(curve);
    out.Add(',');
    out.Fixed(Bar.Dia / 2.0, 2);
    if (Ifc4) {
        out.Add(",$,$,$)");
    } else {
        out.Add(",$,0.,");
        out.Fixed(end, Bar.Bends.empty() ? 1 : AngleDecimals);
        out.Add(')');
    }
    W.End();
    return solid;
}

// Writes one bar and returns the number of its IFCREINFORCINGBAR.
int TIfcWriter::Bar(const TModelBar& Bar, const std::vector<std::string>& Heads,
                    const std::vector<std::string>& Tails) {
    TTextOut& out = W.Text;
    const int solid = BarSolid(Bar);
    W.Begin();
    out.Add("IFCSTYLEDITEM(");
    W.Ref(solid);
    out.Add(",(");
    W.Ref(R.SteelStyle);
    out.Add("),$)");
    W.End();
    const int shape = W.Begin();
    out.Add("IFCSHAPEREPRESENTATION(");
    W.Ref(R.BodyContext);
    out.Add(",'Body','AdvancedSweptSolid',(");
    W.Ref(solid);
    out.Add("))");
    W.End();
    const int product = W.Begin();
    out.Add("IFCPRODUCTDEFINITIONSHAPE($,$,(");
    W.Ref(shape);
    out.Add("))");
    W.End();
    // Placed relative to the beam.
    const int placement = W.Begin();
    out.Add("IFCLOCALPLACEMENT(");
    W.Ref(R.BeamPlacement);
    out.Add(',');
    W.Ref(R.World);
    out.Add(')');
    W.End();
    const auto pos = static_cast<std::size_t>(Bar.Pos);
    const int bar = W.Begin();
    out.Add("IFCREINFORCINGBAR(");
    W.Guid(Ids.Own("IfcReinforcingBar", {M->Positions[pos].Number, Bar.Ordinal}));
    out.Add(Heads[pos]);
    W.Ref(placement);
    out.Add(',');
    W.Ref(product);
    out.Add(Tails[pos]);
    W.End();
    return bar;
}

std::vector<int> TIfcWriter::Bars() {
    // What a bar repeats of its position, escaped once for all its bars: what comes after the
    // GlobalId up to the placement, and what follows the product shape.
    const std::string steel = StepQuoted(TMarkupView(M->Materials.Steel));
    std::vector<std::string> heads;
    std::vector<std::string> tails;
    for (const TModelPosition& p : M->Positions) {
        heads.push_back(Owner + StepQuoted(TMarkupView(PositionName(p))) + "," +
                        StepQuoted(TMarkupView(p.Desc)) + ",$,");
        std::string tail = "," + StepPlain(std::to_string(p.Number));
        if (Ifc4) {
            // Steel grade, diameter, area, length, role and surface belong to the bar's type.
            tail += ",$,$,$,$,$,$)";
        } else {
            tail += "," + steel + "," + FormatFixed(p.Dia, 1) + "," + FormatFixed(p.Area, 2) + "," +
                    FormatFixed(p.Length, 1) + "," + RoleName(p.BarRole) + ",.TEXTURED.)";
        }
        tails.push_back(std::move(tail));
    }
    std::vector<int> bars;
    bars.reserve(M->Bars.size());
    for (const TModelBar& b : M->Bars) {
        bars.push_back(Bar(b, heads, tails));
    }
    return bars;
}

// IFC4: one bar type per position, with its bending shape code and parameters (the schedule's
// A, and for a bent bar B and the mandrel's diameter), and its bars as its occurrences.
void TIfcWriter::BarTypes(const std::vector<int>& Bars) {
    std::vector<std::vector<int>> occurrences(M->Positions.size());
    for (std::size_t i = 0; i < M->Bars.size(); ++i) {
        occurrences[static_cast<std::size_t>(M->Bars[i].Pos)].push_back(Bars[i]);
    }
    const auto length = [](double V) { return "IFCLENGTHMEASURE(" + FormatFixed(V, 1) + ")"; };
    for (std::size_t i = 0; i < M->Positions.size(); ++i) {
        if (occurrences[i].empty()) {
            continue;
        }
        const TModelPosition& p = M->Positions[i];
        std::string parameters = length(p.A);
        if (p.Mandrel > 0) {
            parameters += "," + length(p.B) + "," + length(p.Mandrel);
        }
        const int type = W.AddEntity(
            Rooted("IFCREINFORCINGBARTYPE", Ids.Own("IfcReinforcingBarType", {p.Number})) +
            StepQuoted(TMarkupView(PositionName(p))) + "," + StepQuoted(TMarkupView(p.Desc)) +
            ",$,$,$," + StepPlain(std::to_string(p.Number)) + ",$," + RoleName(p.BarRole) + "," +
            FormatFixed(p.Dia, 1) + "," + FormatFixed(p.Area, 2) + "," + FormatFixed(p.Length, 1) +
            ",.TEXTURED.," + StepQuoted(TMarkupView(p.ShapeCode)) + ",(" + parameters + "))");
        Relation("IFCRELDEFINESBYTYPE", Ids.Own("IfcRelDefinesByType", {p.Number}), occurrences[i],
                 type);
    }
}

} // namespace brenvik
