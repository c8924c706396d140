// One beam from input to every view: the whole result, or the refusal with nothing beside it.
#include "beamdraw/uBVDraw.h"
#include "drawing/uDrawing.h"
#include "export/uDxf.h"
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

} // namespace
