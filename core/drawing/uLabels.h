// Placement of the texts of a finished drawing so that no label covers another text, a
// dimension or a leader.
#pragma once

namespace brenvik {

class TDrawing;
struct TExtents;
struct TPrim;

// The box a label needs to stay legible: generous where TextBox is the drawing's estimate of
// its extents (about a text height per character, a little room all round).
TExtents LabelBox(const TPrim& Text);

// Runs once a drawing is built. Texts are taken in drawing order; one whose box (LabelBox)
// overlaps an earlier text, or a line of a dimension or leader other than its own, is
// moved to the first free place of a short list: above or below, then left or right, then
// farther along its leader (or with a leader line added from where it stood). A dimension text
// longer than the room between its extension lines goes outside, beyond the end nearer the
// drawing's edge. No text is moved beyond the drawing's extents, and a drawing without such an
// overlap is left exactly as it was.
void PlaceLabels(TDrawing& Drawing);

} // namespace brenvik
