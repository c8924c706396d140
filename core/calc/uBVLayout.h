// The rules the stages of a design share: counts, laps and legs, layer pitches, stock lengths,
// and the anchorage of the tie (EC2 8.4, 8.7).
#pragma once

#include "calc/uBVCalc.h"

namespace brenvik {

// Whole counts: a ceiling with an allowance so that a quotient that is whole up to noise is not
// raised. Counts stay in double until they are known to be small.
double CeilCount(double X);

// The leg of a U-bar that laps with the bars it continues: the lap rounded up to 50 mm where
// that still fits the room up to the opposite bar's leg, else the room rounded down to 10 mm.
double LapLeg(double Required, double Room);

// The least pitch of the tie layers: the clear distance of bars (EC2 8.2), or, where each layer
// carries its loop one diameter up, that of laps side by side (EC2 8.7.2(3)); a tie lapped
// along its length has a piece lying one diameter up on its partner as well.
double LayerPitchMin(int Dia, bool Loops, bool Lapped, double Dg);

// Whether a straight run of this length is longer than a stock bar.
bool LongerThanStock(const TBVUlaz& In, double Run);

// The straight anchorage of tie bars of a diameter that provide an area: the choice of the bars
// asks whether they need loops before it fixes their pitch, and the layout keeps the same.
struct TAnchorTerms {
    double SigmaSd = 0, LbRqd = 0, LbMin = 0, Lbd = 0;
    bool NeedLoops = false;
};
TAnchorTerms AnchorTerms(const TMaterials& Mat, const TModel& Model, int Dia, double Provided);

} // namespace brenvik
