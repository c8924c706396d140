// One beam from input to report, drawings, listing and model.
#include "pipeline/uDesignRun.h"

#include "beamdraw/uBVDraw.h"
#include "drawing/uRender.h"
#include "report/uBVReport.h"
#include "report/uReportStyle.h"
#include "report/uSchedule.h"

#include <optional>

namespace brenvik {

namespace {

// The size the report's figure shows the plan at, of the plan's extents.
double PlanShown(const TDrawing& Plan, const TExtents& Extents, bool Landscape) {
    const int width = FigurePictureWidth[1];
    const double widthCm = FigureLook(PictureSize(Extents, width).Aspect, Landscape).WidthCm;
    return PictureShown(Plan, Extents, width, widthCm);
}

} // namespace

void DrawPlanFigure(const TBrenvik& Beam, const TReport& Report, const TDrawing& Plan,
                    const TExtents& PlanExtents, TDrawing& Figure) {
    // The plan keeps room for every scale text it may say and frames all of it, so the figure
    // is the plan saying the size it is shown at, and measures as the plan does.
    Figure.CopyFrom(Plan);
    ShowPlanAt(Beam, Figure, PlanShown(Plan, PlanExtents, FigureLandscape(Report, 1)));
}

TDesignRun DesignBeam(const TBVUlaz& Input, const TProjectInfo& Project, unsigned Views) {
    TDesignRun run;
    run.Beam.Input = Input;
    run.Beam.Project = Project;
    run.Calculated = LocalTimeNow();
    run.Ok = run.Beam.Calculate();
    if (!run.Ok) {
        // A fresh beam has no results, so the input as asked can stand beside the refusal.
        run.Beam.Input = Input;
        return run;
    }
    AddViews(run, Views);
    return run;
}

TBeamModel ModelOf(const TDesignRun& Run) {
    return BuildBeamModel(Run.Beam, Run.Calculated);
}

void AddViews(TDesignRun& Run, unsigned Views) {
    if (!Run.Ok) {
        return;
    }
    if ((Views & dvPlanFigure) != 0) {
        Views |= dvReport | dvPlan;
    }
    // Only those not made yet, each counted as made once it is: a view whose builder throws is
    // built again when next asked for.
    Views &= dvAll & ~Run.Views;
    if ((Views & dvReport) != 0) {
        WriteReport(Run.Beam, Run.Report);
        Run.Views |= dvReport;
    }
    if ((Views & dvSystem) != 0) {
        DrawStaticSystem(Run.Beam, Run.System);
        Run.Views |= dvSystem;
    }
    std::optional<TExtents> planExtents; // known when the plan is drawn now
    if ((Views & dvPlan) != 0) {
        planExtents = DrawReinforcementPlan(Run.Beam, Run.Plan);
        Run.Views |= dvPlan;
    }
    if ((Views & dvPlanFigure) != 0) {
        DrawPlanFigure(Run.Beam, Run.Report, Run.Plan,
                       planExtents ? *planExtents : Run.Plan.GetExtents(), Run.PlanFigure);
        Run.Views |= dvPlanFigure;
    }
    if ((Views & dvSchedule) != 0) {
        Run.Schedule = ScheduleLines(Run.Beam);
        Run.Views |= dvSchedule;
    }
    if ((Views & dvModel) != 0) {
        Run.Model = ModelOf(Run);
        Run.Views |= dvModel;
    }
}

} // namespace brenvik
