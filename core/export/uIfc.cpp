// IFC model of designed deep beams: the header, the fixed part (people, units, context, the
// spatial structure, the styles), then each concrete beam with its closing relations.
#include "export/uIfc.h"

#include "base/uFileOut.h"
#include "base/uText.h"
#include "base/uVersion.h"
#include "export/uIfcWriter.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <utility>

namespace brenvik {

namespace {

// Pads with a zero to at least two digits: 7 gives "07", 12 stays "12". A longer number keeps its
// digits, up to the seven characters the buffer holds.
std::string Two(int V) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", V);
    return buf;
}

// The form is ISO 8601 without a zone, since the time is local. Nine hours, five minutes and no
// seconds come out as "T09:05:00" after the date.
std::string TimeStamp(const TIfcTime& T) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%s-%sT%s:%s:%s", T.Year, Two(T.Month).c_str(),
                  Two(T.Day).c_str(), Two(T.Hour).c_str(), Two(T.Minute).c_str(),
                  Two(T.Second).c_str());
    return buf;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's civil algorithm).
long long DaysFromCivil(int y, int m, int d) {
    // January and February count as the last months of the year before, so that a leap day falls
    // at the end of the counted year.
    y -= m <= 2 ? 1 : 0;
    // Integer division truncates towards zero, so a negative year is first lowered by 399 to round
    // down: year -1 gives -400 / 400 = -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Months count from March as 0, and (153 * month + 2) / 5 is the number of days before the
    // month: 0 for March, 31 for April, 61 for May.
    const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For the first day of 1970, y is 1969, era 4, yoe 369,
    // doy 306 and doe 135080, so the sum is 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// The local time counted as if it were UTC, in whole seconds since 1970.
long long LocalSeconds(const TIfcTime& T) {
    // The long long factors keep the products in 64 bits, so that times beyond the range of a
    // 32-bit count don't overflow. One day and one hour after the start of 1970 gives 86400 + 3600
    // = 90000.
    return DaysFromCivil(T.Year, T.Month, T.Day) * 86400LL + T.Hour * 3600LL + T.Minute * 60LL +
           T.Second;
}

// A free text of the project as a quoted string, or $ when empty.
std::string OptionalText(const std::string& Plain) {
    // In a STEP file $ marks an attribute as not given, which differs from a given but empty
    // string.
    return Plain.empty() ? std::string("$") : StepPlain(Plain);
}

// The project's long name: its name with the client's.
std::string ProjectLongName(const TModelProject& P) {
    // Without a client the long name would only repeat the project's name, so it stays empty and
    // OptionalText writes $. Project "A" with client "B" gives "A, investitor: B".
    if (P.Client.empty()) {
        return "";
    }
    return (P.Project.empty() ? std::string() : P.Project + ", ") + "investitor: " + P.Client;
}

// The project's phase: the revision and the date of the documents.
std::string ProjectPhase(const TModelProject& P) {
    // The separator appears only when both parts are there: revision 2 with a date gives "revizija
    // 2, " and the date, while either one alone stands without a comma.
    std::string phase = P.Revision.empty() ? std::string() : "revizija " + P.Revision;
    if (!P.Date.empty()) {
        phase += (phase.empty() ? "" : ", ") + P.Date;
    }
    return phase;
}

// Strings are built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + temporary.
std::string Join(std::initializer_list<std::string_view> Parts) {
    // The views may point into temporaries such as ref(...), which live until the caller's whole
    // expression ends. The result is a string of its own, so nothing refers to them afterwards.
    std::string s;
    for (const std::string_view p : Parts) {
        s += p;
    }
    return s;
}

// The first of a project's beams, once the list is known to make a file: some beam, and no two
// whose ids would be the same, those of one project and mark.
const TBeamModel& FirstOfProject(std::span<const TBeamModel* const> Models) {
    if (Models.empty()) {
        throw std::invalid_argument("an IFC model needs at least one beam");
    }
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const TBeamModel* m : Models) {
        if (m == nullptr) {
            throw std::invalid_argument("an IFC model's beam is missing");
        }
        if (!seen.emplace(m->Project.Project, m->Project.Mark).second) {
            throw std::invalid_argument("two beams of the IFC model have the mark " +
                                        m->Project.Mark);
        }
    }
    return *Models.front();
}

// The room left along x between one beam's end and the next one's start, mm.
constexpr double BeamGap = 1000;

} // namespace

TIfcWriter::TIfcWriter(std::span<const TBeamModel* const> Models, TIfcSchema Schema,
                       std::string& Out, const TChunkSink* Spill)
    : Models(Models), Ifc4(Schema == TIfcSchema::Ifc4), M(&FirstOfProject(Models)),
      Ids(M->Project.Project, M->Project.Mark), W(Out, Spill) {}

// Opens an entity with its GlobalId and owner history and leaves the bracket open: the caller adds
// the remaining attributes and the ")". Owner already carries a comma on both sides, and it is set
// in FixedPart, so no rooted entity may be written before that.
std::string TIfcWriter::Rooted(std::string_view Entity, const TGuidChars& Id) const {
    return Join({Entity, "(", TStepWriter::GuidText(Id), Owner});
}

void TIfcWriter::AddRooted(std::string_view Entity, const TGuidChars& Id) {
    W.Text.Add(Entity);
    W.Text.Add('(');
    W.Guid(Id);
    W.Text.Add(Owner);
}

int TIfcWriter::Relation(std::string_view Entity, const TGuidChars& Id,
                         const std::vector<int>& Objects, int One, bool OneFirst) {
    const int n = W.Begin();
    AddRooted(Entity, Id);
    W.Text.Add("$,$,");
    if (OneFirst) {
        W.Ref(One);
        W.Text.Add(',');
        W.RefList(Objects);
    } else {
        W.RefList(Objects);
        W.Text.Add(',');
        W.Ref(One);
    }
    W.Text.Add(')');
    W.End();
    return n;
}

int TIfcWriter::Set(std::string_view Entity, const TGuidChars& Id, std::string_view Name,
                    std::string_view Between, const std::vector<int>& Items) {
    const int n = W.Begin();
    AddRooted(Entity, Id);
    W.Text.Add(StepQuoted(TMarkupView(Name)));
    W.Text.Add(Between);
    W.RefList(Items);
    W.Text.Add(')');
    W.End();
    return n;
}

void TIfcWriter::Header(const std::string& FileName, const TIfcTime& Now) {
    const auto line = [this](std::string_view s) {
        W.Text.Add(s);
        W.Text.Add("\r\n");
    };
    const std::string name = std::filesystem::path(FileName).filename().string();
    // The author is the engineer; the organisation, as in the owner history, the designer's.
    const std::string& engineer = M->Project.Engineer;
    const std::string author = engineer.empty() ? "''" : StepPlain(engineer);
    line("ISO-10303-21;");
    line("HEADER;");
    line(Ifc4 ? "FILE_DESCRIPTION(('ViewDefinition [ReferenceView_V1.2]'),'2;1');"
              : "FILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');");
    line(Join({"FILE_NAME(", StepPlain(name), ",'", TimeStamp(Now), "',(", author,
               "),('Projektant'),'Brenvik',", StepPlain(std::string("Brenvik ") + ProgramVersion),
               ",'');"}));
    line(Ifc4 ? "FILE_SCHEMA(('IFC4'));" : "FILE_SCHEMA(('IFC2X3'));");
    line("ENDSEC;");
    line("DATA;");
}

// Colour parts run from 0 to 1, and a transparency of 0 is opaque. The returned number is what an
// IFCSTYLEDITEM may refer to in the chosen schema, so callers need not tell the two apart.
int TIfcWriter::SurfaceStyle(std::string_view Name, double Red, double Green, double Blue,
                             double Transparency) {
    const auto ref = TStepWriter::RefText;
    const int colour = W.AddEntity(Join({"IFCCOLOURRGB($,", FormatFixed(Red, 3), ",",
                                         FormatFixed(Green, 3), ",", FormatFixed(Blue, 3), ")"}));
    const int rendering =
        W.AddEntity(Join({"IFCSURFACESTYLERENDERING(", ref(colour), ",",
                          FormatFixed(Transparency, 2), ",$,$,$,$,$,$,.NOTDEFINED.)"}));
    const int style = W.AddEntity(Join(
        {"IFCSURFACESTYLE(", StepQuoted(TMarkupView(Name)), ",.BOTH.,(", ref(rendering), "))"}));
    // IFC4 styles an item with the surface style itself; IFC 2x3 through an assignment.
    return Ifc4 ? style : W.AddEntity(Join({"IFCPRESENTATIONSTYLEASSIGNMENT((", ref(style), "))"}));
}

void TIfcWriter::FixedPart(const TIfcTime& Now) {
    const auto ref = TStepWriter::RefText;
    // The owner history's person is the beam's engineer when the project names one.
    const std::string& engineer = M->Project.Engineer;
    const int person = W.AddEntity(
        engineer.empty() ? std::string("IFCPERSON($,$,'',$,$,$,$,$)")
                         : Join({"IFCPERSON($,", StepPlain(engineer), ",$,$,$,$,$,$)"}));
    const int organization = W.AddEntity("IFCORGANIZATION($,'Projektant',$,$,$)");
    const int user = W.AddEntity(
        Join({"IFCPERSONANDORGANIZATION(", ref(person), ",", ref(organization), ",$)"}));
    const int application =
        W.AddEntity(Join({"IFCAPPLICATION(", ref(organization), ",", StepQuoted(ProgramVersion),
                          ",'Brenvik','Brenvik')"}));
    R.OwnerHistory =
        W.AddEntity(Join({"IFCOWNERHISTORY(", ref(user), ",", ref(application), ",$,.ADDED.,$,$,$,",
                          std::to_string(LocalSeconds(Now)), ")"}));
    Owner = Join({",", ref(R.OwnerHistory), ","});
    const int length = W.AddEntity("IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)");
    // Square millimetres: the bars' cross-sections are written in mm².
    const int area = W.AddEntity("IFCSIUNIT(*,.AREAUNIT.,.MILLI.,.SQUARE_METRE.)");
    const int volume = W.AddEntity("IFCSIUNIT(*,.VOLUMEUNIT.,$,.CUBIC_METRE.)");
    const int angle = W.AddEntity("IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.)");
    const int units = W.AddEntity(
        Join({"IFCUNITASSIGNMENT(", TStepWriter::RefsText({length, area, volume, angle}), ")"}));
    const int origin = W.AddPoint(0, 0, 0);
    R.Up = W.AddEntity("IFCDIRECTION((0.,0.,1.))");
    R.Along = W.AddEntity("IFCDIRECTION((1.,0.,0.))");
    R.World = W.AddEntity(
        Join({"IFCAXIS2PLACEMENT3D(", ref(origin), ",", ref(R.Up), ",", ref(R.Along), ")"}));
    const std::string world = ref(R.World);
    R.BodyContext =
        W.AddEntity(Join({"IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,", world, ",$)"}));
    const TModelProject& p = M->Project;
    const std::string projectName =
        p.Project.empty() ? StepPlain("Brenvik " + p.Mark) : StepPlain(p.Project);
    const int project =
        W.AddEntity(Join({Rooted("IFCPROJECT", Ids.Shared("IfcProject")), projectName, ",$,$,",
                          OptionalText(ProjectLongName(p)), ",", OptionalText(ProjectPhase(p)), ",",
                          TStepWriter::RefsText({R.BodyContext}), ",", ref(units), ")"}));
    const int sitePlacement = W.AddEntity(Join({"IFCLOCALPLACEMENT($,", world, ")"}));
    const int site = W.AddEntity(Join({Rooted("IFCSITE", Ids.Shared("IfcSite")), "'Lokacija',$,$,",
                                       ref(sitePlacement), ",$,$,.ELEMENT.,$,$,$,$,$)"}));
    const int buildingPlacement =
        W.AddEntity(Join({"IFCLOCALPLACEMENT(", ref(sitePlacement), ",", world, ")"}));
    const int building =
        W.AddEntity(Join({Rooted("IFCBUILDING", Ids.Shared("IfcBuilding")), StepQuoted("Građevina"),
                          ",$,$,", ref(buildingPlacement), ",$,$,.ELEMENT.,$,$,$)"}));
    R.StoreyPlacement =
        W.AddEntity(Join({"IFCLOCALPLACEMENT(", ref(buildingPlacement), ",", world, ")"}));
    R.Storey = W.AddEntity(
        Join({Rooted("IFCBUILDINGSTOREY", Ids.Shared("IfcBuildingStorey")), StepQuoted("Etaža"),
              ",$,$,", ref(R.StoreyPlacement), ",$,$,.ELEMENT.,0.)"}));
    int aggregate = 0;
    for (const auto& [whole, part] :
         {std::pair{project, site}, {site, building}, {building, R.Storey}}) {
        W.AddEntity(Join({Rooted("IFCRELAGGREGATES", Ids.Shared("IfcRelAggregates", {++aggregate})),
                          "$,$,", ref(whole), ",", TStepWriter::RefsText({part}), ")"}));
    }
}

// The concrete body. IFC4: the beam's section extruded along its axis (x). IFC 2x3: the
// rectangle of its plan extruded upwards by its height, as it always was.
int TIfcWriter::BeamBody() {
    const auto ref = TStepWriter::RefText;
    const TModelBody& b = M->Body;
    const int corner = W.AddPoint(0, 0, 0);
    int profile = 0;
    int solid = 0;
    if (Ifc4) {
        const int centre = W.AddEntity(Join({"IFCCARTESIANPOINT((", FormatFixed(b.Width / 2, 2),
                                             ",", FormatFixed(b.Height / 2, 2), "))"}));
        const int profilePlacement =
            W.AddEntity(Join({"IFCAXIS2PLACEMENT2D(", ref(centre), ",$)"}));
        profile = W.AddEntity(Join({"IFCRECTANGLEPROFILEDEF(.AREA.,$,", ref(profilePlacement), ",",
                                    FormatFixed(b.Width, 2), ",", FormatFixed(b.Height, 2), ")"}));
        // The section's x across the thickness, its y upwards, its normal along the beam.
        const int across = W.AddEntity("IFCDIRECTION((0.,1.,0.))");
        const int solidPlacement = W.AddEntity(
            Join({"IFCAXIS2PLACEMENT3D(", ref(corner), ",", ref(R.Along), ",", ref(across), ")"}));
        solid = W.AddEntity(Join({"IFCEXTRUDEDAREASOLID(", ref(profile), ",", ref(solidPlacement),
                                  ",", ref(R.Up), ",", FormatFixed(b.Length, 2), ")"}));
    } else {
        const int centre = W.AddEntity(Join({"IFCCARTESIANPOINT((", FormatFixed(b.Length / 2, 2),
                                             ",", FormatFixed(b.Width / 2, 2), "))"}));
        const int profilePlacement =
            W.AddEntity(Join({"IFCAXIS2PLACEMENT2D(", ref(centre), ",$)"}));
        profile = W.AddEntity(Join({"IFCRECTANGLEPROFILEDEF(.AREA.,$,", ref(profilePlacement), ",",
                                    FormatFixed(b.Length, 2), ",", FormatFixed(b.Width, 2), ")"}));
        const int solidPlacement =
            W.AddEntity(Join({"IFCAXIS2PLACEMENT3D(", ref(corner), ",$,$)"}));
        solid = W.AddEntity(Join({"IFCEXTRUDEDAREASOLID(", ref(profile), ",", ref(solidPlacement),
                                  ",", ref(R.Up), ",", FormatFixed(b.Height, 2), ")"}));
    }
    W.AddEntity(
        Join({"IFCSTYLEDITEM(", ref(solid), ",", TStepWriter::RefsText({R.ConcreteStyle}), ",$)"}));
    const int shape =
        W.AddEntity(Join({"IFCSHAPEREPRESENTATION(", ref(R.BodyContext), ",'Body','SweptSolid',",
                          TStepWriter::RefsText({solid}), ")"}));
    return W.AddEntity(
        Join({"IFCPRODUCTDEFINITIONSHAPE($,$,", TStepWriter::RefsText({shape}), ")"}));
}

void TIfcWriter::Beam(int Product) {
    const auto ref = TStepWriter::RefText;
    const TModelBody& b = M->Body;
    const std::string mark = StepPlain(M->Project.Mark);
    // A failing design says so wherever the beam is looked at, never only in its sets.
    std::string desc = "Brenvik " + FormatFixed(b.Length, 0) + "x" + FormatFixed(b.Width, 0) + "x" +
                       FormatFixed(b.Height, 0) + " mm";
    if (!M->Design.Warning.empty()) {
        desc += ", " + M->Design.Warning;
    }
    R.Beam = W.AddEntity(
        Join({Rooted("IFCBEAM", Ids.Own("IfcBeam")), mark, ",", StepQuoted(TMarkupView(desc)),
              Ifc4 ? ",$," : ",'Brenvik',", ref(R.BeamPlacement), ",", ref(Product), ",", mark,
              Ifc4 ? ",.BEAM.)" : ")"}));
    const std::string concrete = StepQuoted(TMarkupView("Beton " + M->Materials.Concrete));
    const int material =
        W.AddEntity(Join({"IFCMATERIAL(", concrete, Ifc4 ? ",$,'concrete')" : ")"}));
    W.AddEntity(Join({Rooted("IFCRELASSOCIATESMATERIAL", Ids.Own("IfcRelAssociatesMaterial", {1})),
                      "$,$,", TStepWriter::RefsText({R.Beam}), ",", ref(material), ")"}));
}

void TIfcWriter::BeamWithBars(bool First, double X) {
    const auto ref = TStepWriter::RefText;
    // The first beam stands on the storey's own axes, as a beam's own file has it.
    int axes = R.World;
    if (!First) {
        const int corner = W.AddPoint(X, 0, 0);
        axes = W.AddEntity(
            Join({"IFCAXIS2PLACEMENT3D(", ref(corner), ",", ref(R.Up), ",", ref(R.Along), ")"}));
    }
    R.BeamPlacement =
        W.AddEntity(Join({"IFCLOCALPLACEMENT(", ref(R.StoreyPlacement), ",", ref(axes), ")"}));
    Beam(BeamBody());

    const std::vector<int> bars = Bars();
    std::vector<int> contained{R.Beam};
    if (!bars.empty()) {
        const int material =
            W.AddEntity(Join({"IFCMATERIAL(", StepQuoted(TMarkupView(M->Materials.Steel)),
                              Ifc4 ? ",$,'steel')" : ")"}));
        Relation("IFCRELASSOCIATESMATERIAL", Ids.Own("IfcRelAssociatesMaterial", {2}), bars,
                 material);
        if (Ifc4) {
            // The bars are parts of the beam they reinforce, and lie in the storey through it.
            Relation("IFCRELAGGREGATES", Ids.Own("IfcRelAggregates"), bars, R.Beam, true);
            BarTypes(bars);
        } else {
            contained.insert(contained.end(), bars.begin(), bars.end());
        }
    }
    // Each beam brings its own relation to the storey, under its own id: so a beam keeps in the
    // project's file the ids and relations of its own file.
    Relation("IFCRELCONTAINEDINSPATIALSTRUCTURE", Ids.Own("IfcRelContainedInSpatialStructure"),
             contained, R.Storey);
    PropertySets(bars);
}

void TIfcWriter::Write(const std::string& FileName, const TIfcTime& Now) {
    Header(FileName, Now);
    FixedPart(Now);
    R.ConcreteStyle = SurfaceStyle("Beton", 0.75, 0.75, 0.72, 0.6);
    R.SteelStyle = SurfaceStyle("Armatura", 0.8, 0.1, 0.1, 0.0);
    // The beams in a row along x, a gap between each and the next.
    double x = 0;
    for (std::size_t i = 0; i < Models.size(); ++i) {
        M = Models[i];
        Ids = TIfcIds(M->Project.Project, M->Project.Mark);
        BeamWithBars(i == 0, x);
        x += M->Body.Length + BeamGap;
    }
    W.Text.Add("ENDSEC;\r\nEND-ISO-10303-21;\r\n");
    W.Text.Finish();
}

TIfcTime IfcLocalNow() {
    return LocalTimeNow();
}

std::string BuildProjectIfc(std::span<const TBeamModel* const> Models, const std::string& FileName,
                            const TIfcTime& Now, TIfcSchema Schema) {
    // The whole text in one buffer, with room for all of it: about 1500 bytes a bar besides the
    // fixed part and each beam's sets.
    std::size_t room = 65536;
    for (const TBeamModel* m : Models) {
        room += m == nullptr ? 0 : 16384 + m->Bars.size() * 1500;
    }
    std::string out;
    out.reserve(room);
    {
        TIfcWriter writer(Models, Schema, out, nullptr);
        writer.Write(FileName, Now);
    }
    return out;
}

void StreamProjectIfc(std::span<const TBeamModel* const> Models, const std::string& FileName,
                      const TIfcTime& Now, TIfcSchema Schema, const TChunkSink& Sink) {
    std::string out;
    out.reserve(TTextOut::SpillRoom);
    TIfcWriter writer(Models, Schema, out, &Sink);
    writer.Write(FileName, Now);
}

void SaveProjectIfc(std::span<const TBeamModel* const> Models, const std::string& FileName,
                    TIfcSchema Schema) {
    const TIfcTime now = IfcLocalNow();
    // Written as it is made: a large model is on disk soon after its last bar.
    WriteFileAtomic(FileName, [&](const TChunkSink& Sink) {
        StreamProjectIfc(Models, FileName, now, Schema, Sink);
    });
}

std::string BuildIfc(const TBeamModel& Model, const std::string& FileName, const TIfcTime& Now,
                     TIfcSchema Schema) {
    const TBeamModel* const one[] = {&Model};
    return BuildProjectIfc(one, FileName, Now, Schema);
}

void StreamIfc(const TBeamModel& Model, const std::string& FileName, const TIfcTime& Now,
               TIfcSchema Schema, const TChunkSink& Sink) {
    const TBeamModel* const one[] = {&Model};
    StreamProjectIfc(one, FileName, Now, Schema, Sink);
}

void SaveIfc(const TBeamModel& Model, const std::string& FileName, TIfcSchema Schema) {
    const TBeamModel* const one[] = {&Model};
    SaveProjectIfc(one, FileName, Schema);
}

} // namespace brenvik
