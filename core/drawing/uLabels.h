// Placement of the texts of a finished drawing so that no label covers another text, a
// dimension or a leader.
#pragma once

#include <functional>

namespace brenvik {

class TDrawing;
struct TExtents;
struct TPrim;
struct TPt;

// The box a label needs to stay legible: generous where TextBox is the drawing's estimate of
// its extents (about a text height per character, a little room all round).
TExtents LabelBox(const TPrim& Text);
// The same were the text standing at At instead of its own point.
TExtents LabelBox(const TPrim& Text, const TPt& At);

// Runs once a drawing is built. Texts are taken in drawing order; one whose box (LabelBox)
// overlaps an earlier text, a line of the drawing or of a dimension or leader other than its
// own, or whose leader crosses another leader, a dimension or a support (a hatched area), is
// moved to the first free place of a short list: above or below, then left or right, then
// farther along its leader (or with a leader line added from where it stood). Only where no
// place off the drawing's lines is found anywhere may it stand on them. A dimension text longer
// than the room between its extension lines goes outside, beyond the end nearer the drawing's
// edge. Titles and a table's cells (fixed texts) never move. Where a label finds no place off
// every line, placement starts again with the labels that fell short first, a few times, and
// keeps the best outcome. No text is moved beyond the drawing's extents, and a drawing without
// such a collision is left exactly as it was. Returns the drawing's extents as it is left
// (GetExtents), found without walking all of it again.
TExtents PlaceLabels(TDrawing& Drawing);
// The same, where AddLast, given the extents of the drawing as it stands, adds its last fixed
// primitives first (a title block set by all the rest): the one walk over the drawing serves
// both.
TExtents PlaceLabels(TDrawing& Drawing, const std::function<void(const TExtents&)>& AddLast);

} // namespace brenvik
