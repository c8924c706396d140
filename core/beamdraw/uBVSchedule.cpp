// Bar schedule table of the reinforcement plan: one row per position with a sketch of the
// bar, totals per diameter, the grand total and the notes.
#include "beamdraw/uBVDraw.h"

#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "report/uSchedule.h"

#include <algorithm>
#include <string>
#include <vector>

namespace brenvik {

namespace {

// Row heights in paper mm. Each block below centres its text half a row down and then lowers the
// cursor by the same constant, so text and rules stay together when a height changes.
constexpr double HeadRow = 9;
constexpr double PosRow = 14;
constexpr double SumRow = 7;

// Turns the paper column widths into drawing x positions once, so that cells, rules and column
// lines all share the same edges. It keeps a reference to the drawing, which must outlive it.
class TableWriter {
  public:
    // A running sum: each edge is the previous one plus that column's width. The edges are not
    // recomputed later, so the drawing's scale must be final before the writer is built.
    TableWriter(TDrawing& D, double X) : d_(D) {
        edges_[0] = X;
        for (std::size_t j = 0; j < ScheduleColWidths.size(); ++j) {
            edges_[j + 1] = edges_[j] + D.Paper(ScheduleColWidths[j]);
        }
    }

    // J runs from 0 to the number of columns inclusive, the last being the right border. The index
    // is not checked.
    double Edge(std::size_t J) const { return edges_[J]; }
    double Right() const { return edges_.back(); }

    // A centred, middle-aligned text in column J.
    void Cell(std::size_t J, double Yc, const std::string& Text, double Height = 2.5) {
        d_.AddText(Text, lyIskaz, (edges_[J] + edges_[J + 1]) / 2, Yc, Height, THAlign::Centre,
                   TVAlign::Middle)
            .Role = prFixed;
    }

    void Rule(double Y, std::uint8_t Weight) {
        d_.AddLine(lyIskaz, Weight, edges_.front(), Y, edges_.back(), Y);
    }

  private:
    TDrawing& d_;
    // One entry more than there are columns, because column j lies between edges j and j + 1.
    std::array<double, ScheduleColWidths.size() + 1> edges_{};
};

// Draws the bar shape between x2 and x3, the edges of the sketch column, centred on yc. The shape
// has a fixed paper size and is not to scale; only the texts carry the real dimensions. The
// offsets must stay within half of PosRow, 7 mm either way.
void DrawSketch(TDrawing& d, const TPozicija& p, double x2, double x3, double yc) {
    const double mm = d.Scale;
    // The U lies on its side, open to the right: both legs of length A run horizontally and the
    // side B stands at the left.
    if (p.Shape == shU) {
        d.AddPolyline({Pt(x3 - 8 * mm, yc + 2.5 * mm), Pt(x2 + 14 * mm, yc + 2.5 * mm),
                       Pt(x2 + 14 * mm, yc - 3.5 * mm), Pt(x3 - 8 * mm, yc - 3.5 * mm)},
                      lyIskazSkice, 2, false, false);
        // Middle of the legs, not of the column: the insets of 14 and 8 mm put it 3 mm right of
        // the column's centre.
        const double xm = (x2 + 14 * mm + x3 - 8 * mm) / 2;
        d.AddText(DimText(p.A), lyIskaz, xm, yc + 3.3 * mm, 2.2, THAlign::Centre,
                  TVAlign::Baseline);
        d.AddText(DimText(p.A), lyIskaz, xm, yc - 2.7 * mm, 2.2, THAlign::Centre,
                  TVAlign::Baseline);
        // Ends 1.2 mm left of side B, at its mid-height: halfway between +2.5 and -3.5 is -0.5.
        d.AddText(DimText(p.B), lyIskaz, x2 + 12.8 * mm, yc - 0.5 * mm, 2.2, THAlign::Right,
                  TVAlign::Middle);
        return;
    }
    // Every shape other than shU falls through to here and is shown as a straight bar with A as
    // its only dimension.
    d.AddLine(lyIskazSkice, 2, x2 + 10 * mm, yc - 1.5 * mm, x3 - 10 * mm, yc - 1.5 * mm);
    d.AddText(DimText(p.A), lyIskaz, (x2 + x3) / 2, yc - 0.5 * mm, 2.2, THAlign::Centre,
              TVAlign::Baseline);
}

} // namespace

// X, Y is the top left corner of the table frame. The heading sits above Y, the rows grow
// downwards from it, and the notes hang below wherever the last row ends.
void DrawScheduleTable(const TBrenvik& Beam, TDrawing& Drawing, double X, double Y) {
    TDrawing& d = Drawing;
    TableWriter t(d, X);
    auto mm = [&d](double v) { return d.Paper(v); };

    const std::string steel = SteelGradeName(Beam.Input.Fyk);
    d.AddText("ISKAZ ARMATURE - " + steel, lyIskaz, X, Y + mm(3), 3.5, THAlign::Left,
              TVAlign::Baseline)
        .Role = prFixed;
    t.Rule(Y, 1);
    // Cell also reads the edge after its column, so there must be no more titles than column
    // widths.
    for (std::size_t j = 0; j < ScheduleColTitles.size(); ++j) {
        t.Cell(j, Y - mm(HeadRow / 2), ScheduleColTitles[j], 2.2);
    }
    t.Rule(Y - mm(HeadRow), 1);

    // Cursor holding the bottom of the last finished row. In paper mm below Y it starts at 9; the
    // first position row is then centred at 16 and ends at 23.
    double yt = Y - mm(HeadRow);
    for (const TPozicija& p : Beam.Detailing.Positions) {
        const double yc = yt - mm(PosRow / 2);
        t.Cell(0, yc, std::to_string(p.Number));
        t.Cell(1, yc, std::to_string(p.Dia));
        t.Cell(3, yc, std::to_string(p.Count));
        // From mm to m: a length of 2450 is shown as 2.45.
        t.Cell(4, yc, FormatNum(p.Length / 1000, 2));
        t.Cell(5, yc, FormatNum(PositionLength(p), 2));
        t.Cell(6, yc, FormatNum(BarMass(p.Dia), 3));
        t.Cell(7, yc, FormatNum(PositionMass(p), 2));
        // Column 2 gets no text cell above, as the sketch fills it.
        DrawSketch(d, p, t.Edge(2), t.Edge(3), yc);
        yt -= mm(PosRow);
        t.Rule(yt, 0);
    }
    // Kept before the summary rows move the cursor on, because some column lines have to stop at
    // this height.
    const double positionsBottom = yt;

    for (const TDiaTotal& total : DiameterTotals(Beam)) {
        const double yc = yt - mm(SumRow / 2);
        // Left-aligned from edge 2 instead of centred in a cell, since the label is wider than one
        // column and runs on towards column 5.
        d.AddText("Ukupno " + DiaLabel(total.Dia), lyIskaz, t.Edge(2) + mm(2), yc, 2.5,
                  THAlign::Left, TVAlign::Middle)
            .Role = prFixed;
        t.Cell(5, yc, FormatNum(total.Length, 2));
        t.Cell(6, yc, FormatNum(BarMass(total.Dia), 3));
        t.Cell(7, yc, FormatNum(total.Mass, 2));
        yt -= mm(SumRow);
        t.Rule(yt, 0);
    }

    {
        const double yc = yt - mm(SumRow / 2);
        d.AddText("UKUPNO ARMATURA " + steel, lyIskaz, t.Edge(2) + mm(2), yc, 2.8, THAlign::Left,
                  TVAlign::Middle)
            .Role = prFixed;
        // Taken from the detailing result, not added up from the rows above, so it can differ in
        // the last digit from the sum of the rounded row values.
        t.Cell(7, yc, FormatNum(Beam.Detailing.SteelMass, 2), 2.8);
        yt -= mm(SumRow);
        t.Rule(yt, 1);
    }
    const double yb = yt;

    // The frame's sides and the column lines come last because the table's bottom is known only
    // after all rows are placed.
    d.AddLine(lyIskaz, 1, X, Y, X, yb);
    d.AddLine(lyIskaz, 1, t.Right(), Y, t.Right(), yb);
    for (std::size_t j = 1; j < ScheduleColWidths.size(); ++j) {
        // Columns 0, 1 and 2 to 4 merge below the position rows to hold the summary labels.
        const bool full = j == 2 || j >= 5;
        // Edges 1, 3 and 4 stop under the positions; edge 2 and those from 5 on reach the bottom
        // and separate the label from the totals.
        d.AddLine(lyIskaz, 0, t.Edge(j), Y, t.Edge(j), full ? yb : positionsBottom);
    }

    const double volume = Beam.Detailing.ConcreteVolume;
    // Steel per cubic metre of concrete, for example 85 kg in 1.7 m3 gives 50. Without a volume it
    // is shown as 0 instead of dividing by zero.
    const double consumption = volume > 0 ? Beam.Detailing.SteelMass / volume : 0;
    d.AddText(std::string("Beton: ") + ConcreteName(Beam.Input.ConcreteClass) +
                  ",  V = " + FormatNum(volume, 3) +
                  " m~3;   Oplata: " + FormatNum(Beam.Detailing.FormworkArea, 2) + " m~2;   " +
                  "Potrošnja armature: " + FormatNum(consumption, 1) + " kg/m~3",
              lyTekst, X, yb - mm(7), 2.5, THAlign::Left, TVAlign::Baseline)
        .Role = prFixed;
    d.AddText("Armatura: " + steel +
                  ";   zaštitni sloj c_{nom} = " + FormatNum(Beam.Input.Cnom, 0) +
                  " mm;   mjere u iskazu su vanjske mjere šipki u cm.",
              lyTekst, X, yb - mm(12), 2.5, THAlign::Left, TVAlign::Baseline)
        .Role = prFixed;
    // The optional last note takes the third line, 5 mm below the second, so leaving it out shifts
    // nothing else.
    if (const std::string note = LapScheduleNote(Beam); !note.empty()) {
        d.AddText(note, lyTekst, X, yb - mm(17), 2.5, THAlign::Left, TVAlign::Baseline).Role =
            prFixed;
    }
}

} // namespace brenvik
