// One beam from input to report, drawings, listing and model.
#include "pipeline/uDesignRun.h"

#include "beamdraw/uBVDraw.h"
#include "report/uBVReport.h"
#include "report/uSchedule.h"

namespace brenvik {

TDesignRun DesignBeam(const TBVUlaz& Input, const TProjectInfo& Project) {
    TDesignRun run;
    run.Beam.Input = Input;
    run.Beam.Project = Project;
    run.Ok = run.Beam.Calculate();
    if (!run.Ok) {
        // A fresh beam has no results, so the input as asked can stand beside the refusal.
        run.Beam.Input = Input;
        return run;
    }
    WriteReport(run.Beam, run.Report);
    DrawStaticSystem(run.Beam, run.System);
    DrawReinforcementPlan(run.Beam, run.Plan);
    run.Schedule = ScheduleLines(run.Beam);
    run.Model = BuildBeamModel(run.Beam, LocalTimeNow());
    return run;
}

} // namespace brenvik
