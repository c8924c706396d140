// One beam from input to every view: the whole result, or the refusal with nothing beside it.
#include "beamdraw/uBVDraw.h"
#include "drawing/uDrawing.h"
#include "export/uDxf.h"
#include "export/uIfc.h"
#include "pipeline/uDesignRun.h"
#include "report/uBVReport.h"
#include "report/uSchedule.h"

#include <gtest/gtest.h>

using namespace brenvik;

namespace {

TEST(DesignRun, DesignedBeamComesWithItsReportDrawingsAndListing) {
    TBVUlaz in;
    in.Gk = 55;
    TProjectInfo project;
    project.Project = "Zgrada A";
    const TDesignRun run = DesignBeam(in, project);
    ASSERT_TRUE(run.Ok) << run.Beam.ErrorText;
    EXPECT_EQ(run.Beam.Input.Gk, 55);
    EXPECT_EQ(run.Beam.Project.Project, "Zgrada A");
    // Every view is the one its own builder makes of the designed beam.
    TReport report;
    WriteReport(run.Beam, report);
    EXPECT_EQ(run.Report.RenderText(), report.RenderText());
    TDrawing plan;
    DrawReinforcementPlan(run.Beam, plan);
    EXPECT_EQ(BuildDxf(run.Plan), BuildDxf(plan));
    TDrawing system;
    DrawStaticSystem(run.Beam, system);
    EXPECT_EQ(BuildDxf(run.System), BuildDxf(system));
    EXPECT_EQ(run.Schedule, ScheduleLines(run.Beam));
    EXPECT_FALSE(run.Schedule.empty());
}

TEST(DesignRun, RefusalCarriesTheReasonAndNoViews) {
    TBVUlaz in;
    in.Ln = 20000; // main bars above the top cover
    in.H = 800;
    const TDesignRun run = DesignBeam(in);
    EXPECT_FALSE(run.Ok);
    EXPECT_NE(run.Beam.ErrorText.find("Glavna armatura ne stane u visinu nosača"),
              std::string::npos);
    EXPECT_EQ(run.Beam.Input.Ln, 20000);          // the input as asked, for the message and JSON
    EXPECT_TRUE(run.Beam.Detailing.Bars.empty()); // never results of another input beside it
    EXPECT_EQ(run.Report.Count(), 0);
    EXPECT_EQ(run.Plan.Count(), 0);
    EXPECT_EQ(run.System.Count(), 0);
    EXPECT_TRUE(run.Schedule.empty());
}

// What a calculation shows comes without the 3-D model; the model made when a file asks for it
// is the one the design would have made, stamped with the design's time, down to the IFC bytes.
TEST(DesignRun, ModelMadeWhenAskedIsTheDesignsOwn) {
    TBVUlaz in;
    in.Gk = 55;
    TDesignRun shown = DesignBeam(in, {}, dvShown);
    ASSERT_TRUE(shown.Ok);
    EXPECT_EQ(shown.Views, static_cast<unsigned>(dvShown));
    EXPECT_TRUE(shown.Model.Bars.empty());
    const std::string plan = BuildDxf(shown.Plan);
    shown.Calculated = TLocalTime{2026, 11, 30, 23, 59, 58}; // the design's time, not the file's
    AddViews(shown, dvModel | dvPlan);
    EXPECT_EQ(shown.Views, static_cast<unsigned>(dvAll));
    EXPECT_EQ(BuildDxf(shown.Plan), plan); // a view it had stays as it was
    TDesignRun whole = DesignBeam(in);
    whole.Model = BuildBeamModel(whole.Beam, shown.Calculated);
    const TIfcTime at{};
    const auto ifc = [&](const TDesignRun& Run) {
        std::string text;
        StreamIfc(Run.Model, "g.ifc", at, TIfcSchema::Ifc2x3,
                  [&](std::string_view Piece) { text += Piece; });
        return text;
    };
    EXPECT_FALSE(shown.Model.Bars.empty());
    EXPECT_EQ(ifc(shown), ifc(whole));
    // A view whose making fails is not counted as made: it is made when next asked for.
    TDesignRun broken = DesignBeam(in, {}, dvShown);
    const int pos = broken.Beam.Detailing.Bars.front().Pos;
    broken.Beam.Detailing.Bars.front().Pos = 999; // no such position: the model cannot be made
    EXPECT_ANY_THROW(AddViews(broken, dvModel));
    EXPECT_EQ(broken.Views & dvModel, 0u);
    broken.Beam.Detailing.Bars.front().Pos = pos;
    AddViews(broken, dvModel);
    EXPECT_EQ(broken.Model.Bars.size(), broken.Beam.Detailing.Bars.size());
    // A refused design gains nothing.
    TBVUlaz refused;
    refused.Ln = 20000;
    refused.H = 800;
    TDesignRun none = DesignBeam(refused, {}, dvShown);
    AddViews(none, dvAll);
    EXPECT_EQ(none.Views, 0u);
    EXPECT_TRUE(none.Model.Bars.empty());
    EXPECT_EQ(none.Plan.Count(), 0);
}

} // namespace
