// One beam from input to report, drawings and listing.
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
        return run;
    }
    WriteReport(run.Beam, run.Report);
    DrawStaticSystem(run.Beam, run.System);
    DrawReinforcementPlan(run.Beam, run.Plan);
    run.Schedule = ScheduleLines(run.Beam);
    return run;
}

} // namespace brenvik
