// Label placement: texts moved off other texts, dimensions and leaders, long dimension texts put
// outside, nothing moved where nothing collides, and a seeded sweep over both beam drawings.
#include "base/uText.h"
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "drawing/uLabels.h"
#include "export/uDxf.h"

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

// Whether two boxes share an area.
bool Overlap(const TExtents& a, const TExtents& b) {
    // Strict comparisons, so boxes that only touch do not count: one ending at x = 10 and one
    // starting there share no area.
    return a.MinX < b.MaxX && b.MinX < a.MaxX && a.MinY < b.MaxY && b.MinY < a.MaxY;
}

// Whether a segment enters a box, found by walking along it in small steps.
bool Enters(const TPt& a, const TPt& b, const TExtents& box) {
    // The step is 1/400 of the segment, so a 1000 mm line is tested every 2.5 mm. The two end
    // points themselves are not tested.
    const int steps = 400;
    for (int k = 1; k < steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        const double x = a.X + (b.X - a.X) * t;
        const double y = a.Y + (b.Y - a.Y) * t;
        // A line running exactly along an edge of the box stays outside it, as in Overlap.
        if (x > box.MinX && x < box.MaxX && y > box.MinY && y < box.MaxY) {
            return true;
        }
    }
    return false;
}

// The pairs of texts whose boxes overlap, as "a / b".
std::vector<std::string> TextOverlaps(const TDrawing& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.Count(); ++i) {
        const TPrim& a = d.GetPrim(i);
        if (a.Kind != pkText) {
            continue;
        }
        // Starting at i + 1 gives each pair once, with the earlier primitive named first, and
        // keeps a text from being compared with itself.
        for (int j = i + 1; j < d.Count(); ++j) {
            const TPrim& b = d.GetPrim(j);
            // A table lays out its own cells.
            const bool cells = a.Role == prFixed && b.Role == prFixed;
            if (b.Kind == pkText && !cells && Overlap(LabelBox(a), LabelBox(b))) {
                out.push_back(a.Text + " / " + b.Text);
            }
        }
    }
    return out;
}

// Texts crossed by a line of another dimension or leader.
std::vector<std::string> TextsOnForeignLines(const TDrawing& d) {
    std::vector<std::string> out;
    for (int i = 0; i < d.Count(); ++i) {
        const TPrim& t = d.GetPrim(i);
        if (t.Kind != pkText) {
            continue;
        }
        for (int j = 0; j < d.Count(); ++j) {
            const TPrim& l = d.GetPrim(j);
            // Plain lines may cross a text freely. A text with a group ignores the lines of that
            // same group, so a dimension never counts against its own figure. Group 0 means no
            // group, so for such a text every dimension or leader line is foreign.
            if (l.Kind == pkLine && l.Role != prPlain && (t.Group == 0 || l.Group != t.Group) &&
                Enters(l.Pts[0], l.Pts[1], LabelBox(t))) {
                out.push_back(t.Text);
                // One crossing line is enough: a text is listed once however many lines cross it.
                break;
            }
        }
    }
    return out;
}

// Every stroke of a primitive as a segment: lines and outlines, and a dot or circle as its two
// diameters.
std::vector<std::pair<TPt, TPt>> Strokes(const TPrim& p) {
    std::vector<std::pair<TPt, TPt>> out;
    const std::size_t n = p.Pts.size();
    if (p.Kind == pkCircle || p.Kind == pkDot) {
        const TPt c = p.Pts[0];
        out.push_back({Pt(c.X - p.Radius, c.Y), Pt(c.X + p.Radius, c.Y)});
        out.push_back({Pt(c.X, c.Y - p.Radius), Pt(c.X, c.Y + p.Radius)});
    } else if (p.Kind != pkText) {
        for (std::size_t k = 0; k + 1 < n; ++k) {
            out.push_back({p.Pts[k], p.Pts[k + 1]});
        }
        if (n > 2 && (p.Closed || p.Kind == pkSolid)) {
            out.push_back({p.Pts[n - 1], p.Pts[0]});
        }
    }
    return out;
}

// Texts that a line runs through, other than their own dimension's or leader's, as the drawing
// itself estimates a text's box (a table's cells lay out their own lines).
std::vector<std::string> TextsOnLines(const TDrawing& d,
                                      TExtents (*BoxOf)(const TPrim&) = TextBox) {
    std::vector<std::string> out;
    for (int i = 0; i < d.Count(); ++i) {
        const TPrim& t = d.GetPrim(i);
        if (t.Kind != pkText || t.Role == prFixed) {
            continue;
        }
        const TExtents box = BoxOf(t);
        for (int j = 0; j < d.Count(); ++j) {
            const TPrim& l = d.GetPrim(j);
            if (t.Group != 0 && l.Group == t.Group) {
                continue;
            }
            const auto strokes = Strokes(l);
            if (std::any_of(strokes.begin(), strokes.end(),
                            [&](const auto& s) { return Enters(s.first, s.second, box); })) {
                out.push_back(t.Text + " on primitive " + std::to_string(j));
                break;
            }
        }
    }
    return out;
}

bool Cross(const TPt& a, const TPt& b, const TPt& c, const TPt& e) {
    auto side = [](const TPt& p, const TPt& q, const TPt& r) {
        return (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X);
    };
    const double d1 = side(c, e, a);
    const double d2 = side(c, e, b);
    const double d3 = side(a, b, c);
    const double d4 = side(a, b, e);
    return d1 * d2 < 0 && d3 * d4 < 0;
}

// Leader lines that cross another leader, a dimension's line or a support (a hatched area).
std::vector<std::string> LeadersCrossing(const TDrawing& d) {
    std::vector<TExtents> supports;
    bool open = false;
    for (int i = 0; i < d.Count(); ++i) {
        const TPrim& p = d.GetPrim(i);
        const bool hatch = p.Kind == pkLine && p.Layer == lySrafura;
        if (hatch) {
            const TExtents b{std::min(p.Pts[0].X, p.Pts[1].X), std::min(p.Pts[0].Y, p.Pts[1].Y),
                             std::max(p.Pts[0].X, p.Pts[1].X), std::max(p.Pts[0].Y, p.Pts[1].Y)};
            if (!open) {
                supports.push_back(b);
            }
            TExtents& s = supports.back();
            s = {std::min(s.MinX, b.MinX), std::min(s.MinY, b.MinY), std::max(s.MaxX, b.MaxX),
                 std::max(s.MaxY, b.MaxY)};
        }
        open = hatch;
    }
    std::vector<std::string> out;
    for (int i = 0; i < d.Count(); ++i) {
        const TPrim& a = d.GetPrim(i);
        if (a.Kind != pkLine || a.Role != prLeader) {
            continue;
        }
        for (int j = 0; j < d.Count(); ++j) {
            const TPrim& b = d.GetPrim(j);
            if (b.Kind == pkLine && b.Role != prPlain && b.Group != a.Group &&
                Cross(a.Pts[0], a.Pts[1], b.Pts[0], b.Pts[1])) {
                out.push_back("leader " + std::to_string(i) + " x line " + std::to_string(j));
            }
        }
        for (const TExtents& s : supports) {
            if (Enters(a.Pts[0], a.Pts[1], s)) {
                out.push_back("leader " + std::to_string(i) + " x support");
            }
        }
    }
    return out;
}

// Compares without any tolerance, because a primitive that was not moved must keep its exact
// numbers. Role and Group take no part in the comparison.
bool SamePrim(const TPrim& a, const TPrim& b) {
    if (a.Kind != b.Kind || a.Layer != b.Layer || a.Text != b.Text ||
        a.Pts.size() != b.Pts.size() || a.HAlign != b.HAlign || a.VAlign != b.VAlign ||
        a.Height != b.Height || a.Angle != b.Angle || a.Radius != b.Radius ||
        a.Weight != b.Weight) {
        return false;
    }
    // The sizes were compared above, so one index is valid in both point lists.
    for (std::size_t k = 0; k < a.Pts.size(); ++k) {
        if (a.Pts[k].X != b.Pts[k].X || a.Pts[k].Y != b.Pts[k].Y) {
            return false;
        }
    }
    return true;
}

// Finds the first match in drawing order. The text has to be given as the drawing stores it: a
// dimension added as "h_{t}=6" is found as "ht=6". A missing label throws, which fails the test
// instead of letting it go on with some other primitive.
const TPrim& TextOf(const TDrawing& d, const std::string& text) {
    for (int i = 0; i < d.Count(); ++i) {
        if (d.GetPrim(i).Kind == pkText && d.GetPrim(i).Text == text) {
            return d.GetPrim(i);
        }
    }
    throw std::runtime_error("no text " + text);
}

TEST(Labels, LaterOfTwoOverlappingTextsMovesAboveOrBelow) {
    TDrawing d;
    d.Scale = 10;
    // The frame is primitive 0, so the three texts are 1 to 3. It also makes the drawing's extents
    // far larger than the texts, which leaves room to move them.
    d.AddRect(0, 0, -500, -500, 1500, 1000);
    d.AddText("first label", 4, 0, 0, 2.5);
    d.AddText("second label", 4, 100, 5, 2.5);
    d.AddText("far away", 4, 900, 600, 2.5);
    PlaceLabels(d);
    EXPECT_EQ(d.GetPrim(1).Pts[0].X, 0);
    EXPECT_EQ(d.GetPrim(1).Pts[0].Y, 0);
    // One step is half the text height: 12,5 model mm.
    EXPECT_EQ(d.GetPrim(2).Pts[0].X, 100);
    // Has to be checked beside the step rule below: a text that had not moved gives fmod(0, 12.5)
    // = 0 and would pass that one. A move from 5 to 30 gives 25, two whole steps, and 12.5 is
    // exact in binary, so comparing with 0 is sound.
    EXPECT_NE(d.GetPrim(2).Pts[0].Y, 5);
    EXPECT_EQ(std::fmod(std::abs(d.GetPrim(2).Pts[0].Y - 5), 12.5), 0);
    EXPECT_EQ(d.GetPrim(3).Pts[0].Y, 600);
    EXPECT_TRUE(TextOverlaps(d).empty());
    EXPECT_EQ(d.Count(), 4); // nothing added
}

// Placement gives back the drawing's extents as it leaves it, whatever it moved or added, and
// for a drawing with nothing to move.
TEST(Labels, GivesTheExtentsItLeaves) {
    const std::vector<std::pair<const char*, std::function<void(TDrawing&)>>> cases = {
        {"lines alone", [](TDrawing& d) { d.AddRect(0, 0, -500, -500, 1500, 1000); }},
        {"texts that move",
         [](TDrawing& d) {
             d.AddRect(0, 0, -500, -500, 1500, 1000);
             d.AddText("first label", 4, 0, 0, 2.5);
             d.AddText("second label", 4, 100, 5, 2.5);
         }},
        {"a text at the edge and a dimension",
         [](TDrawing& d) {
             d.AddLine(0, 0, 0, 0, 1000, 0);
             d.AddDimH("", 0, 1000, -100, 0);
             d.AddText("beyond the lines", 4, 990, 5, 2.5);
         }},
        {"a leader over a text",
         [](TDrawing& d) {
             d.AddRect(0, 0, -500, -500, 1500, 1000);
             d.AddText("blocking text", 4, 200, 200, 2.5);
             d.AddLeader("leader text", THAlign::Left, 100, 0, 200, 195);
         }},
    };
    for (const auto& [name, build] : cases) {
        TDrawing d;
        d.Scale = 10;
        build(d);
        const TExtents given = PlaceLabels(d);
        const TExtents walked = d.GetExtents();
        EXPECT_EQ(given.MinX, walked.MinX) << name;
        EXPECT_EQ(given.MinY, walked.MinY) << name;
        EXPECT_EQ(given.MaxX, walked.MaxX) << name;
        EXPECT_EQ(given.MaxY, walked.MaxY) << name;
    }
}

// The last primitives may be set by the extents of all before them (a plan's title block): they
// are given the extents placement reads, and its labels keep clear of them as of any other.
TEST(Labels, LastPrimitivesStandByTheExtentsBeforeThem) {
    TDrawing d;
    d.Scale = 10;
    d.AddRect(0, 0, -500, -500, 1500, 1000);
    d.AddText("a label", 4, 0, 0, 2.5);
    const TExtents before = d.GetExtents();
    int fixed = -1;
    const TExtents given = PlaceLabels(d, [&](const TExtents& Rest) {
        EXPECT_EQ(Rest.MinX, before.MinX);
        EXPECT_EQ(Rest.MinY, before.MinY);
        EXPECT_EQ(Rest.MaxX, before.MaxX);
        EXPECT_EQ(Rest.MaxY, before.MaxY);
        // Right over the label: the label has to give way.
        d.AddText("a block", 4, Rest.MinX + 500, Rest.MinY + 500, 2.5).Role = prFixed;
        fixed = d.Count() - 1;
    });
    ASSERT_EQ(fixed, 2);
    EXPECT_EQ(d.GetPrim(fixed).Pts[0].X, 0);
    EXPECT_EQ(d.GetPrim(fixed).Pts[0].Y, 0);
    EXPECT_FALSE(Overlap(LabelBox(d.GetPrim(1)), LabelBox(d.GetPrim(fixed))));
    const TExtents walked = d.GetExtents();
    EXPECT_EQ(given.MinX, walked.MinX);
    EXPECT_EQ(given.MinY, walked.MinY);
    EXPECT_EQ(given.MaxX, walked.MaxX);
    EXPECT_EQ(given.MaxY, walked.MaxY);
}

TEST(Labels, TextsKeepOffOtherDimensionsButNotTheirOwn) {
    TDrawing d;
    d.Scale = 10;
    d.AddRect(0, 0, -500, -500, 1500, 1000);
    d.AddDimH("", 0, 1000, 0, -100); // its own text sits just above its own line
    d.AddText("on the line", 4, 300, -5, 2.5);
    // A copy, not a reference: PlaceLabels changes the drawing in place, and a reference would
    // compare the primitive with itself. It is second to last because the dimension adds its text
    // last and one more text follows.
    const TPrim dimText = d.GetPrim(d.Count() - 2);
    PlaceLabels(d);
    EXPECT_TRUE(SamePrim(d.GetPrim(d.Count() - 2), dimText));
    EXPECT_TRUE(TextsOnForeignLines(d).empty());
    EXPECT_NE(d.GetPrim(d.Count() - 1).Pts[0].Y, -5);
}

TEST(Labels, LeaderTextTakesItsLeaderAlong) {
    TDrawing d;
    d.Scale = 10;
    d.AddRect(0, 0, -500, -500, 1500, 1000);
    d.AddText("blocking text", 4, 200, 200, 2.5);
    d.AddLeader("leader text", THAlign::Left, 100, 0, 200, 195);
    PlaceLabels(d);
    const TPrim& line = d.GetPrim(d.Count() - 2);
    const TPrim& text = d.GetPrim(d.Count() - 1);
    // Confirms that the last two primitives really are the leader's line and text before their
    // points are compared.
    ASSERT_EQ(line.Role, prLeader);
    ASSERT_EQ(text.Role, prLeader);
    EXPECT_TRUE(TextOverlaps(d).empty());
    // The leader still ends where its text starts, and still starts at its dot.
    EXPECT_EQ(line.Pts[1].X, text.Pts[0].X);
    EXPECT_EQ(line.Pts[0].X, 100);
    EXPECT_EQ(line.Pts[0].Y, 0);
}

TEST(Labels, LongDimensionTextGoesOutsideTheOuterEndOfItsChain) {
    TDrawing d;
    d.Scale = 10;
    d.AddRect(0, 0, -800, -800, 3000, 3000);
    // A chain along the left edge: 0..60 (too short for its text), then 60..2000.
    d.AddDimV("h_{t}=6", 0, 60, -80, 0);
    // Shares the point 60 with the dimension before it, which makes the two a chain from 0 to
    // 2000. Its own length of 1940 mm reads "194" in centimetres, centred at (60 + 2000) / 2 =
    // 1030.
    d.AddDimV("", 60, 2000, -80, 0);
    PlaceLabels(d);
    const TPrim& ht = TextOf(d, "ht=6");
    EXPECT_EQ(ht.HAlign, THAlign::Right); // reads up to the chain's outer (lower) end
    EXPECT_LT(TextBox(ht).MaxY, 0);
    EXPECT_TRUE(TextOverlaps(d).empty());
    // A text that fits stays between its extension lines.
    EXPECT_EQ(TextOf(d, "194").Pts[0].Y, 1030);
}

TEST(Labels, NeverBeyondTheDrawing) {
    TDrawing d;
    d.Scale = 10;
    // No frame here, unlike the other tests: the extents are those of the two texts alone, so a
    // step up or down would enlarge them.
    d.AddText("one", 4, 0, 0, 2.5);
    d.AddText("two", 4, 0, 0, 2.5); // nowhere to go but outside: it stays
    const TExtents before = d.GetExtents();
    PlaceLabels(d);
    const TExtents after = d.GetExtents();
    EXPECT_EQ(after.MinX, before.MinX);
    EXPECT_EQ(after.MaxY, before.MaxY);
    EXPECT_EQ(d.GetPrim(1).Pts[0].Y, 0);
}

// A named input for the comparison of drawings. Change sets only the fields it cares about; the
// others keep the defaults of TBVUlaz.
struct Beam {
    const char* Name;
    std::function<void(TBVUlaz&)> Change;
};

// The change must come before Calculate, which works from Input. EXPECT is used because ASSERT
// returns without a value and cannot stand in a function that returns one.
TBrenvik Designed(const std::function<void(TBVUlaz&)>& change) {
    TBrenvik b;
    change(b.Input);
    EXPECT_TRUE(b.Calculate()) << b.ErrorText;
    return b;
}

TEST(BeamLabels, TallShortBeamKeepsItsModelLabelsApart) {
    const TBrenvik b = Designed([](TBVUlaz& in) {
        in.Ln = 2000;
        in.H = 8000;
    });
    TDrawing raw;
    DrawStaticSystem(b, raw, false);
    // Shows that the labels do collide when placement is switched off by the last argument;
    // without this the check on the placed drawing could pass with nothing to solve.
    EXPECT_FALSE(TextOverlaps(raw).empty()); // the fault as it was
    TDrawing system;
    DrawStaticSystem(b, system);
    EXPECT_TRUE(TextOverlaps(system).empty());
    TDrawing plan;
    DrawReinforcementPlan(b, plan);
    EXPECT_TRUE(TextOverlaps(plan).empty());
    // TextOf throws if either mark is absent, so this also proves that both are still in the plan.
    EXPECT_FALSE(Overlap(LabelBox(TextOf(plan, "2 - ~O8/200 obostrano")),
                         LabelBox(TextOf(plan, "3 - ~O8/200 obostrano"))));
}

TEST(BeamLabels, LongShallowBeamDimensionTextsApart) {
    const TBrenvik b = Designed([](TBVUlaz& in) {
        in.Ln = 12000;
        in.H = 2000;
    });
    TDrawing plan;
    DrawReinforcementPlan(b, plan);
    // The 12,54 m tie is lapped: its layers spaced for the pieces lying on them outgrow h_t.
    const TPrim& ht = TextOf(plan, "ht=31,3 (prošireno)");
    // The two dimensions share the beam's height: 31.3 + 168.7 = 200 cm, the 2000 mm set above.
    EXPECT_FALSE(Overlap(LabelBox(ht), LabelBox(TextOf(plan, "168,7"))));
    EXPECT_LT(LabelBox(ht).MaxY, 0); // below the beam, outside its dimension
    EXPECT_TRUE(TextOverlaps(plan).empty());
}

TEST(BeamLabels, MainTieMarkClearOfTheSectionMark) {
    const TBrenvik b = Designed([](TBVUlaz&) {});
    TDrawing plan;
    DrawReinforcementPlan(b, plan);
    const TExtents mark = LabelBox(TextOf(plan, "1 - 2~x4 ~O12"));
    // Goes through every "A" in the plan, since TextOf would return only the first.
    for (int i = 0; i < plan.Count(); ++i) {
        if (plan.GetPrim(i).Kind == pkText && plan.GetPrim(i).Text == "A") {
            EXPECT_FALSE(Overlap(mark, LabelBox(plan.GetPrim(i))));
        }
    }
}

// Drawings without a collision are left exactly as they were built, down to the DXF bytes; in
// those with one, only the moved texts (and the leader lines added for them) differ.
TEST(BeamLabels, NothingMovesWhereNothingCollides) {
    const Beam beams[] = {
        {"default", [](TBVUlaz&) {}},
        {"3,5 x 2,5 m",
         [](TBVUlaz& in) {
             in.Ln = 3500;
             in.H = 2500;
         }},
        {"4,5 x 3 m",
         [](TBVUlaz& in) {
             in.Ln = 4500;
             in.H = 3000;
         }},
        {"2 x 2,5 m",
         [](TBVUlaz& in) {
             in.Ln = 2000;
             in.H = 2500;
         }},
        {"3 x 2 m",
         [](TBVUlaz& in) {
             in.Ln = 3000;
             in.H = 2000;
         }},
    };
    const fs::path dir = fs::temp_directory_path() / ("brenvik_labels_" + std::to_string(getpid()));
    fs::create_directories(dir);
    int untouched = 0;
    for (const Beam& beam : beams) {
        const TBrenvik b = Designed(beam.Change);
        for (const bool system : {true, false}) {
            TDrawing raw;
            TDrawing placed;
            if (system) {
                DrawStaticSystem(b, raw, false);
                DrawStaticSystem(b, placed);
            } else {
                DrawReinforcementPlan(b, raw, false);
                DrawReinforcementPlan(b, placed);
            }
            const std::string at = std::string(beam.Name) + (system ? " system" : " plan");
            ASSERT_GE(placed.Count(), raw.Count()) << at;
            const bool collides = !TextOverlaps(raw).empty() ||
                                  !TextsOnLines(raw, LabelBox).empty() ||
                                  !LeadersCrossing(raw).empty();
            if (!collides) {
                ++untouched;
                ASSERT_EQ(placed.Count(), raw.Count()) << at;
                SaveDxf(raw, (dir / "raw.dxf").string());
                SaveDxf(placed, (dir / "placed.dxf").string());
                EXPECT_EQ(brenvik::testing::ReadAll(dir / "raw.dxf"),
                          brenvik::testing::ReadAll(dir / "placed.dxf"))
                    << at;
            }
            for (int i = 0; i < raw.Count(); ++i) {
                if (raw.GetPrim(i).Kind != pkText) {
                    const bool leaderEnd = raw.GetPrim(i).Role == prLeader;
                    EXPECT_TRUE(leaderEnd || SamePrim(raw.GetPrim(i), placed.GetPrim(i)))
                        << at << " primitive " << i;
                }
            }
        }
    }
    EXPECT_GE(untouched, 3);
    fs::remove_all(dir);
}

// Both drawings of seeded beams from l/h 0,5 to 3 and of the input domain's extremes: no two
// texts overlap, no text leaves the extents the drawing had before its labels were placed, and
// the plans pass ezdxf's audit.
TEST(BeamLabels, SweepLeavesNoTextOnAnother) {
    std::vector<std::function<void(TBVUlaz&)>> changes;
    std::mt19937 rng(14);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    for (int k = 0; k < 55; ++k) {
        const double h = std::round(uniform(500, 12000));
        const double t = std::round(uniform(50, 1000));
        const double ln = std::round(std::max(uniform(0.5, 3.0) * h - t, 500.0));
        const double b = std::round(uniform(120, 800));
        const double gk = std::round(std::pow(10, uniform(0.5, 3.3)));
        const bool bottom = uniform(0, 1) < 0.3;
        // Every third beam carries one or two columns on its top edge.
        const int forces = k % 3 == 2 ? 1 + k % 2 : 0;
        const double share = uniform(0.2, 0.5);
        changes.push_back([=](TBVUlaz& in) {
            in.H = h;
            in.T = t;
            in.Ln = ln;
            in.B = b;
            in.Gk = gk;
            in.LoadAtBottom = bottom;
            for (int f = 0; f < forces; ++f) {
                TForce force;
                force.X = t + ln * (f == 0 ? share : 1 - share / 2);
                force.Gk = std::round(gk * ln / 4000);
                force.Qk = std::round(force.Gk / 2);
                force.A = std::clamp(std::round(ln / 10), 50.0, 2000.0);
                in.Forces.push_back(force);
            }
        });
    }
    // The extremes: shortest and longest, shallowest and deepest, thinnest and thickest.
    changes.push_back([](TBVUlaz& in) {
        in.Ln = 500;
        in.H = 500;
        in.T = 50;
    });
    changes.push_back([](TBVUlaz& in) {
        in.Ln = 100000;
        in.H = 50000;
        in.T = 10000;
        in.B = 5000;
    });
    changes.push_back([](TBVUlaz& in) {
        in.Ln = 100000;
        in.H = 500;
    });
    changes.push_back([](TBVUlaz& in) {
        in.Ln = 500;
        in.H = 50000;
    });
    changes.push_back([](TBVUlaz& in) {
        in.B = 101;
        in.Cnom = 10;
        in.Gk = 1000;
    });
    const fs::path dir = fs::temp_directory_path() / ("brenvik_sweep_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string dxfs;
    int designed = 0;
    int crowded = 0;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        TBrenvik b;
        changes[k](b.Input);
        if (!b.Calculate()) {
            continue;
        }
        ++designed;
        for (const bool system : {true, false}) {
            TDrawing raw;
            TDrawing placed;
            if (system) {
                DrawStaticSystem(b, raw, false);
                DrawStaticSystem(b, placed);
            } else {
                DrawReinforcementPlan(b, raw, false);
                DrawReinforcementPlan(b, placed);
            }
            const TBVUlaz& in = b.Input;
            const std::string at = "beam " + std::to_string(k) + " (ln " + FormatNum(in.Ln, 0) +
                                   ", h " + FormatNum(in.H, 0) + ", b " + FormatNum(in.B, 0) +
                                   ", t " + FormatNum(in.T, 0) + ", gk " + FormatNum(in.Gk, 0) +
                                   (in.LoadAtBottom ? ", bottom)" : ")") +
                                   (system ? " system" : " plan");
            const std::vector<std::string> overlaps = TextOverlaps(placed);
            EXPECT_TRUE(overlaps.empty()) << at << ": " << overlaps.front();
            // A label finds no place off every line only in the tiniest beams, whose elevation
            // is enclosed by its dimension chains and crowded by labels wider than the beam
            // (two of these: a 0,5 m span on 41 cm supports, and 0,5 x 0,5 m).
            const std::vector<std::string> onLines = TextsOnLines(placed);
            if (!onLines.empty()) {
                ++crowded;
                EXPECT_LT(std::min(in.Ln, in.H), 600) << at << ": " << onLines.front();
            }
            const std::vector<std::string> crossing = LeadersCrossing(placed);
            EXPECT_TRUE(crossing.empty())
                << at << ": " << crossing.size() << ", " << crossing.front();
            const TExtents before = raw.GetExtents();
            const TExtents after = placed.GetExtents();
            EXPECT_TRUE(after.MinX >= before.MinX && after.MinY >= before.MinY &&
                        after.MaxX <= before.MaxX && after.MaxY <= before.MaxY)
                << at;
            if (!system && k % 5 == 0) {
                const fs::path file = dir / ("plan" + std::to_string(k) + ".dxf");
                SaveDxf(placed, file.string());
                dxfs += " '" + file.string() + "'";
            }
        }
    }
    EXPECT_GE(designed, 50);
    EXPECT_LE(crowded, 2);
    const auto audit = brenvik::testing::RunCommand(
        "/usr/bin/python3 -c 'import sys, ezdxf\n"
        "for f in sys.argv[1:]:\n"
        "    a = ezdxf.readfile(f).audit()\n"
        "    if a.has_errors or a.has_fixes: print(f, [e.message for e in a.errors + a.fixes])\n"
        "print(\"ok\", len(sys.argv) - 1)'" +
            dxfs,
        true);
    EXPECT_EQ(audit.Code, 0);
    EXPECT_EQ(audit.Out.rfind("ok ", 0), 0u) << audit.Out;
    fs::remove_all(dir);
}

} // namespace
