// DXF files read back by ezdxf (tests/readers/check_dxf.py): the reinforcement plan of the
// default beam, of a beam with U-loops, of beams with hostile marks, and a drawing with every
// kind of primitive. The reader compares layers, entity counts and texts with the drawing.
#include "base/uText.h"
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "drawing/uDrawing.h"
#include "export/uDxf.h"

#include "tests/common/BeamInputs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace brenvik;
namespace fs = std::filesystem;

namespace {

// Escapes what JSON forbids inside a string: quotes, backslashes and characters below 0x20. UTF-8
// bytes pass through unchanged. The cast to unsigned matters, because with a signed char the bytes
// from 0x80 up are negative and would be taken for control characters. The buffer holds the six
// characters of the escape and the end mark.
std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A text as a CAD program shows it: symbols as characters, control characters as blanks and
// characters beyond the Basic Multilingual Plane as the replacement character.
std::string ShownText(const std::string& text) {
    // Follows the same path as a drawn text: group marks are removed first, then symbol codes
    // become characters. The result is UTF-16, so characters beyond the basic plane arrive as two
    // units.
    const std::u16string w = MarkupToWide(TMarkupView(StripGroups(text)));
    std::string out;
    for (std::size_t i = 0; i < w.size(); ++i) {
        char32_t c = w[i];
        // A high surrogate stands for the whole pair: one replacement character is written and the
        // low half is skipped. Otherwise the single \U+FFFD in the file would be compared with two
        // characters.
        if (c >= 0xD800 && c <= 0xDBFF) {
            c = 0xFFFD;
            ++i;
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
            c = ' ';
        }
        Utf8Append(out, c);
    }
    return out;
}

// Repeats the writer's choice of entity so the counts can be compared; a change there must be made
// here too. A line of weight 2 counts as a POLYLINE, and a solid with fewer than three points
// returns null because nothing is written for it.
const char* DxfType(const TPrim& p) {
    switch (p.Kind) {
    case pkLine:
        return p.Weight == 2 ? "POLYLINE" : "LINE";
    case pkPolyline:
    case pkDot:
        return "POLYLINE";
    case pkCircle:
        return "CIRCLE";
    case pkText:
        return "TEXT";
    case pkSolid:
        return p.Pts.size() >= 3 ? "SOLID" : nullptr;
    }
    return nullptr;
}

// Writes the drawing and what the reader must find in it, then runs the reader.
void CheckWithEzdxf(const TDrawing& d, const std::string& name) {
    // One folder per process, shared by the drawings of a test, which is why each call needs a
    // different name.
    const fs::path dir =
        fs::temp_directory_path() / ("brenvik_dxf_reader_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path dxf = dir / (name + ".dxf");
    const fs::path json = dir / (name + ".json");
    SaveDxf(d, dxf.string());

    std::map<std::string, int> counts;
    std::string texts;
    std::string red;
    int dashed = 0;
    for (int i = 0; i < d.Count(); ++i) {
        const TPrim& p = d.GetPrim(i);
        // Primitives that write no entity are left out of both the counts and the dashed total.
        if (const char* type = DxfType(p)) {
            ++counts[std::string(LayerNames[static_cast<std::size_t>(p.Layer)]) + "|" + type];
            dashed += p.Dashed ? 1 : 0;
        }
        if (p.Kind == pkText) {
            texts += (texts.empty() ? "" : ",") + JsonString(ShownText(p.Text));
            // Alert texts are listed twice, among all texts and again here, so the reader can
            // check their colour separately.
            if (p.Alert) {
                red += (red.empty() ? "" : ",") + JsonString(ShownText(p.Text));
            }
        }
    }
    std::string layers;
    for (int i = 0; i < LayerCount; ++i) {
        // The inner loop stops at the first primitive found on the layer, so each used layer is
        // listed once, in layer order. Unused ones are left out, since the writer does not put
        // them in its table.
        for (int k = 0; k < d.Count(); ++k) {
            if (d.GetPrim(k).Layer == i) {
                layers += std::string(layers.empty() ? "" : ",") + "[" +
                          JsonString(LayerNames[static_cast<std::size_t>(i)]) + "," +
                          std::to_string(LayerDxfColors[static_cast<std::size_t>(i)]) + "," +
                          JsonString(i == lyOsi ? "DASHED" : "CONTINUOUS") + "]";
                break;
            }
        }
    }
    std::string dims;
    for (const TDimension& dim : d.Dimensions()) {
        std::string text;
        // A dimension does not hold its text; it is found through the group number that its
        // primitives share. If a group had several texts, the last would count.
        for (int k = 0; k < d.Count(); ++k) {
            if (d.GetPrim(k).Group == dim.Group && d.GetPrim(k).Kind == pkText) {
                text = ShownText(d.GetPrim(k).Text);
            }
        }
        // The absolute value makes the order of the two ends irrelevant, and only the measured
        // direction is taken: Y for a vertical dimension, X otherwise.
        const double measured =
            dim.Vertical ? std::fabs(dim.To.Y - dim.From.Y) : std::fabs(dim.To.X - dim.From.X);
        dims += std::string(dims.empty() ? "" : ",") + "[" + FormatFixed(measured, 6) + "," +
                JsonString(text) + "]";
    }
    const TExtents e = d.GetExtents();
    std::string counted;
    for (const auto& [key, n] : counts) {
        counted += (counted.empty() ? "" : ",") + JsonString(key) + ":" + std::to_string(n);
    }
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the reader opens the file. A named stream would have to be closed first.
    std::ofstream(json) << "{\"scale\":" << FormatFixed(d.Scale, 6) << ",\"extents\":["
                        << FormatFixed(e.MinX, 6) << "," << FormatFixed(e.MinY, 6) << ","
                        << FormatFixed(e.MaxX, 6) << "," << FormatFixed(e.MaxY, 6)
                        << "],\"dashed\":" << dashed << ",\"counts\":{" << counted
                        << "},\"texts\":[" << texts << "],\"red\":[" << red << "],\"layers\":["
                        << layers << "],\"dims\":[" << dims
                        << "],\"margin\":" << FormatFixed(d.Paper(DxfExtentsMarginMm), 6) << "}";

    // Error output is joined to normal output, so a Python traceback also appears in the failure
    // message. The single quotes keep blanks in the paths from splitting the arguments.
    const std::string cmd = "/usr/bin/python3 '" + std::string(BRENVIK_SOURCE_DIR) +
                            "/tests/readers/check_dxf.py' '" + dxf.string() + "' '" +
                            json.string() + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    std::size_t n = 0;
    // Reads until the reader closes its end. Calling pclose earlier could stop a script that still
    // has output to write and give a false failure.
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) {
        out.append(buf, n);
    }
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << name << ":\n" << out;
    // Setting the variable BRENVIK_KEEP leaves the DXF and JSON files in place for looking at them
    // by hand.
    if (std::getenv("BRENVIK_KEEP") == nullptr) {
        fs::remove_all(dir);
    }
}

TEST(DxfReader, ReinforcementPlans) {
    TBrenvik beam;
    ASSERT_TRUE(beam.Calculate());
    TDrawing plan;
    DrawReinforcementPlan(beam, plan);
    CheckWithEzdxf(plan, "default_plan");

    TBrenvik loops;
    loops.Input.T = 150;
    ASSERT_TRUE(loops.Calculate());
    // Makes sure the input really leads to U-loops. Without this, a change in the calculation
    // could quietly turn the case into a second ordinary plan.
    ASSERT_TRUE(loops.Layout.NeedLoops);
    DrawReinforcementPlan(loops, plan);
    CheckWithEzdxf(plan, "loop_plan");

    // Bars longer than a stock bar, in lapped pieces with their lap lengths dimensioned.
    TBrenvik lapped;
    brenvik::testing::FourteenMetres(lapped.Input);
    ASSERT_TRUE(lapped.Calculate());
    ASSERT_TRUE(lapped.Layout.TieLapped);
    DrawReinforcementPlan(lapped, plan);
    CheckWithEzdxf(plan, "lapped_plan");

    // A failing design: the plan carries the red note under its title.
    TBrenvik failing;
    failing.Input.T = 600;
    failing.Input.Gk = 350;
    failing.Input.Qk = 175;
    // Calculate returns true even though the design fails: it reports that the calculation could
    // be carried out, while AllChecksOk gives the verdict.
    ASSERT_TRUE(failing.Calculate());
    ASSERT_FALSE(failing.AllChecksOk());
    DrawReinforcementPlan(failing, plan);
    // Counts the primitives marked as alerts in the drawing itself, before the reader compares
    // them with the file; exactly one is expected.
    int notes = 0;
    for (int i = 0; i < plan.Count(); ++i) {
        notes += plan.GetPrim(i).Alert ? 1 : 0;
    }
    EXPECT_EQ(notes, 1);
    CheckWithEzdxf(plan, "failing_plan");

    // A beam with project data: the title block's texts reach CAD as typed.
    TBrenvik project;
    // The fields are filled by position, so the order here must follow the declaration. The tilde
    // and the percent sign are included because both have a special meaning on the way to the
    // file.
    project.Project = {"Most ~ Sava 100%", "Grad Zagreb", "Ana Horvat-Šarić", "B", "16.12.2026."};
    ASSERT_TRUE(project.Calculate());
    DrawReinforcementPlan(project, plan);
    CheckWithEzdxf(plan, "project_plan");
}

// A beam with two forces: its plates and dimensions on the plan, its arrows, struts and moment
// diagram on the static system.
TEST(DxfReader, BeamWithForces) {
    TBrenvik beam;
    beam.Input.Forces = {{1650, 800, 160, 300, 250}, {4500, 200, 100, 400, {}}};
    ASSERT_TRUE(beam.Calculate()) << beam.ErrorText;
    TDrawing plan;
    DrawReinforcementPlan(beam, plan);
    CheckWithEzdxf(plan, "forces_plan");
    TDrawing system;
    DrawStaticSystem(beam, system);
    // The header keeps $LTSCALE to a few decimals; the reader compares it exactly, so the
    // static system's fractional scale is made whole for the comparison.
    system.Scale = std::round(system.Scale);
    CheckWithEzdxf(system, "forces_system");
}

TEST(DxfReader, HostileMarks) {
    std::string longMark;
    // Utf8Length is compared, not size(), because "č" takes two bytes. Each round adds five
    // characters, so the mark ends at exactly 300 after 60 rounds.
    while (Utf8Length(longMark) < 300) {
        longMark += "Zid-č";
    }
    // A "%" shows as typed, even where it would start a control code ("%%c" is Ø).
    const std::string marks[] = {"O'1",
                                 "a\\b",
                                 "\"quoted\"",
                                 "prvi red\ndrugi red",
                                 "Ω",
                                 "中",
                                 longMark,
                                 "a\U0001F600",
                                 "50%",
                                 "%%c12",
                                 "%%%d%%p%",
                                 "A_{1}~a%",
                                 "x^{2}*{b}|c}~~"};
    int i = 0;
    for (const std::string& mark : marks) {
        // A new beam for each mark keeps the default input otherwise, so a failure can only come
        // from the mark. The running number goes into the file name because the marks themselves
        // are unfit for one.
        TBrenvik beam;
        beam.Input.Mark = mark;
        ASSERT_TRUE(beam.Calculate());
        TDrawing plan;
        DrawReinforcementPlan(beam, plan);
        CheckWithEzdxf(plan, "mark" + std::to_string(i++));
    }
}

TEST(DxfReader, EveryPrimitiveKind) {
    TDrawing d;
    d.Scale = 20;
    d.AddLine(0, 0, 0, 0, 100, 0);
    // Dashed and of weight 2, so it becomes a POLYLINE with its own line type, while the next line
    // on the same layer is a LINE that takes the layer's type.
    d.AddLine(5, 2, 0, 10, 100, 10, true);
    d.AddLine(5, 1, 0, 20, 100, 20);
    d.AddPolyline({Pt(0, 30), Pt(50, 40), Pt(100, 30)}, 1, 1);
    d.AddRect(2, 2, 0, 50, 100, 80);
    TPrim& c = d.NewPrim(pkCircle, 7);
    c.Pts = {Pt(50, 120)};
    c.Radius = 15;
    d.AddDot(4, 20, 120, 4);
    d.AddSolid({Pt(0, 150), Pt(10, 150), Pt(5, 160)}, 6);
    d.AddSolid({Pt(20, 150), Pt(30, 150), Pt(30, 160), Pt(20, 160)}, 6);
    // Has only two points, so it is a primitive of the drawing but not an entity in the file; the
    // reader's count for this layer must stay at two solids.
    d.AddSolid({Pt(0, 0), Pt(1, 1)}, 6);
    d.AddText("f_{ck} = 30 MPa, ~g_{c} ~O12 90~o ~a~b~D ~< ~>", 4, 0, 200, 2.5);
    d.AddText("Čelik šđžć ČĆŽŠĐ ~.~x", 4, 0, 260, 2.5, THAlign::Centre, TVAlign::Top, 90);
    // With no text given, the length of 100 mm is shown as "10" centimetres. The line lies below
    // the object, so its extension lines run downwards.
    d.AddDimH("", 0, 100, -40, 0);
    d.AddArrow(9, 1, 0, 300, 50, 350);
    d.AddLeader("Poz. 1", THAlign::Left, 10, 10, 60, 70);
    CheckWithEzdxf(d, "all_kinds");
}

} // namespace
