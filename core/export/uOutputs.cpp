// Every output of a designed beam in one table.
#include "export/uOutputs.h"

#include "export/uBeamFile.h"
#include "export/uDxf.h"
#include "export/uIfc.h"
#include "export/uJson.h"
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"
#include "report/uReport.h"

#include <algorithm>

namespace brenvik {

namespace {

// Builds the table of a beam's outputs and holds the functions that look entries up and write
// them. StandardOutputs fills one TOutput per entry, and where the core makes the text itself the
// entry gets a Produce function that feeds a chunk sink. WriteOutput prefers an entry's Write and
// otherwise sends Produce through OutputProducer into WriteFileAtomic. Entries added without
// either must be bound first, through the non-const FindOutput, or WriteOutput throws.
TOutputProduce Whole(std::string (*Text)(const TDesignRun&, const TOutputRequest&)) {
    // Text is captured by value, so the closure outlives this call. The whole text is built in
    // memory before the sink receives it in a single call.
    return [Text](const TDesignRun& Run, const TOutputRequest& Request, const TChunkSink& Sink) {
        Sink(Text(Run, Request));
    };
}

// The leading spaces part the note from the file name it follows. The count comes from the model,
// so an entry using this note needs dvModel.
std::string BarsNote(const TDesignRun& Run) {
    return "  (" + std::to_string(Run.Model.Bars.size()) + " šipki armature)";
}

// The suffixes differ so that a batch writing both schemas for one beam gets two files, not one
// overwritten.
TOutput Model(TIfcSchema Schema) {
    const bool ifc4 = Schema == TIfcSchema::Ifc4;
    TOutput o;
    o.Id = o.Option = ifc4 ? "ifc4" : "ifc";
    o.Help = ifc4 ? "IFC4 model: tipovi šipki s oblikom savijanja" : "IFC 2x3 model";
    o.Filter = ifc4 ? "IFC4 (*.ifc)" : "IFC 2x3 (*.ifc)";
    o.Suffix = ifc4 ? "_ifc4.ifc" : ".ifc";
    o.Batch = true;
    o.Needs = dvModel;
    o.Concurrent = true;
    o.Caption = ifc4 ? "Spremi IFC4…" : "Spremi model u IFC…";
    o.Button = true;
    o.SavedText = "Spremljeno: ";
    // Schema is copied into the closure, which lives on in the table after this function returns.
    // The time is read at each write, not when the table is built.
    o.Produce = [Schema](const TDesignRun& Run, const TOutputRequest& Request,
                         const TChunkSink& Sink) {
        StreamIfc(Run.Model, Request.Name, IfcLocalNow(), Schema, Sink);
    };
    o.SavedNote = BarsNote;
    return o;
}

// Leaves Produce and Write empty, so Writable() is false until a writer is bound. Batch and
// Concurrent keep their false defaults.
TOutput Picture(bool Plan) {
    TOutput o;
    o.Id = o.Option = Plan ? "plan" : "system";
    o.Help = Plan ? "nacrt armature kao slika (.png .svg .pdf .emf; širina 2600)"
                  : "statički sustav kao slika (.png .svg .pdf .emf; širina 1800)";
    o.Suffix = Plan ? "_nacrt.png" : "_shema.png";
    o.Needs = Plan ? dvPlan : dvSystem;
    return o;
}

} // namespace

TOutputs StandardOutputs() {
    TOutputs t;
    {
        // The input, written also for a beam the design refuses: it is the engineer's work.
        TOutput o;
        o.Id = o.Option = "save";
        o.Help = "ulazni podaci nosača";
        o.Filter = "Brenvik nosač (*.brenvik)";
        o.Suffix = BeamFileExtension;
        o.Batch = true;
        o.BeforeDesign = true;
        // Replaces the dvAll default: the text is made from Run.Beam alone, so no view has to be
        // computed.
        o.Needs = 0;
        o.Concurrent = true;
        o.Produce = Whole([](const TDesignRun& Run, const TOutputRequest&) {
            return BeamFileText(TBeamFile{Run.Beam.Input, Run.Beam.Project});
        });
        t.push_back(std::move(o));
    }
    {
        // For scripts: it says why a refused beam was refused, too.
        TOutput o;
        o.Id = o.Option = "json";
        o.Help = "ulaz, rezultati i provjere kao JSON";
        o.Target = TOutputTarget::Stream;
        o.BeforeDesign = true;
        o.Machine = true;
        // The mask is fixed per entry, so the model is asked for even when Request.Bars is false.
        o.Needs = dvModel;
        o.Concurrent = true;
        o.Produce = Whole([](const TDesignRun& Run, const TOutputRequest& Request) {
            return BeamJson(Run, Request.Bars) + "\n";
        });
        t.push_back(std::move(o));
    }
    {
        TOutput o;
        o.Id = o.Option = "report";
        o.Help = "izvještaj kao tekst";
        o.Needs = dvReport;
        o.Concurrent = true;
        // Used only when a batch sends this stream output to a file.
        o.Suffix = ".txt";
        o.Batch = true;
        o.Target = TOutputTarget::Stream;
        o.Produce = Whole(
            [](const TDesignRun& Run, const TOutputRequest&) { return ReportText(Run.Report); });
        t.push_back(std::move(o));
    }
    {
        TOutput o;
        o.Id = o.Option = "schedule";
        o.Help = "iskaz armature kao tekst";
        o.Needs = dvSchedule;
        o.Concurrent = true;
        o.Target = TOutputTarget::Stream;
        // Each line goes out with its own newline, the last one included; an empty schedule never
        // calls the sink.
        o.Produce = [](const TDesignRun& Run, const TOutputRequest&, const TChunkSink& Sink) {
            for (const std::string& line : Run.Schedule) {
                Sink(line);
                Sink("\n");
            }
        };
        t.push_back(std::move(o));
    }
    {
        TOutput o;
        o.Id = o.Option = "docx";
        o.Help = "izvještaj s oba crteža";
        o.Needs = dvReport | dvSystem | dvPlanFigure;
        o.Concurrent = true;
        o.Filter = "Word dokument (*.docx)";
        o.Suffix = ".docx";
        o.Batch = true;
        o.Caption = "Spremi izvještaj nosača kao .docx…";
        o.SavedText = "Izvještaj spremljen: ";
        o.Produce =
            Whole([](const TDesignRun& Run, const TOutputRequest&) { return BeamDocxBytes(Run); });
        t.push_back(std::move(o));
    }
    {
        // Qt's PDF pages: bound by the window and the command line.
        TOutput o;
        o.Id = o.Option = "pdf";
        o.Help = "oblikovani izvještaj s oba crteža, kao PDF iz prozora";
        o.Needs = dvReport | dvSystem | dvPlanFigure;
        o.Filter = "PDF dokument (*.pdf)";
        o.Suffix = ".pdf";
        o.Caption = "Izvještaj nosača u &PDF…";
        o.Button = true;
        o.ButtonText = "Izvještaj u PDF…"; // on the beam's own panel
        o.SavedText = "Izvještaj spremljen: ";
        t.push_back(std::move(o));
    }
    {
        // The plan's drawing sheet, a PDF page through Qt: bound by the window and the command
        // line.
        TOutput o;
        o.Id = o.Option = "sheet";
        o.Help = "Nacrt armature (list): pogled i presjeci u mjerilu na listu A4 do A0, PDF";
        o.Filter = "PDF dokument (*.pdf)";
        o.Suffix = "_list.pdf";
        o.Needs = 0; // drawn from the beam itself, at its own scales
        // A batch takes this entry too, so its writer must be bound before the batch runs.
        o.Batch = true;
        o.Caption = "Nacrt u PDF (list)…";
        o.SavedText = "Nacrt spremljen: ";
        t.push_back(std::move(o));
    }
    {
        TOutput o;
        o.Id = o.Option = "dxf";
        o.Help = "plan armature, DXF R12";
        o.Needs = dvPlan;
        o.Concurrent = true;
        o.Filter = "AutoCAD DXF (*.dxf)";
        o.Suffix = "_armatura.dxf";
        o.Batch = true;
        o.Caption = "Spremi nacrt u DXF…";
        o.Button = true;
        o.SavedText = "Spremljeno: ";
        o.Produce = [](const TDesignRun& Run, const TOutputRequest&, const TChunkSink& Sink) {
            StreamDxf(Run.Plan, Sink);
        };
        t.push_back(std::move(o));
    }
    t.push_back(Model(TIfcSchema::Ifc2x3));
    t.push_back(Model(TIfcSchema::Ifc4));
    t.push_back(Picture(false));
    t.push_back(Picture(true));
    return t;
}

// The pointer refers into the table and dangles once the vector reallocates or is destroyed. With
// duplicate ids the first entry wins.
const TOutput* FindOutput(const TOutputs& Outputs, std::string_view Id) {
    const auto it =
        std::find_if(Outputs.begin(), Outputs.end(), [&](const TOutput& o) { return o.Id == Id; });
    return it == Outputs.end() ? nullptr : &*it;
}

// Chosen for a non-const table, so that a caller can set Write or Produce on the entry in place.
TOutput* FindOutput(TOutputs& Outputs, std::string_view Id) {
    const auto it =
        std::find_if(Outputs.begin(), Outputs.end(), [&](const TOutput& o) { return o.Id == Id; });
    return it == Outputs.end() ? nullptr : &*it;
}

// Output and Run are held by reference and must outlive the returned producer; Request is copied,
// so a temporary will do. Output.Produce must be set, since calling an empty std::function throws
// std::bad_function_call.
TFileProducer OutputProducer(const TOutput& Output, const TDesignRun& Run,
                             const TOutputRequest& Request) {
    return [&Output, &Run, Request](const TChunkSink& Sink) { Output.Produce(Run, Request, Sink); };
}

void WriteOutput(const TOutput& Output, const TDesignRun& Run, const std::string& Path,
                 const TOutputRequest& Request) {
    // Write is tested first, so it wins where an entry has both.
    if (Output.Write) {
        Output.Write(Run, Path, Request);
    } else if (Output.Produce) {
        WriteFileAtomic(Path, OutputProducer(Output, Run, Request));
    } else {
        throw std::runtime_error("Ova izvedba ne piše " + Output.Help + ": " + Path);
    }
}

// The masks are joined by OR: a report and a DXF together give dvReport | dvPlan, and an empty
// list gives 0. An entry that never sets Needs brings in dvAll. The pointers must not be null.
unsigned ViewsNeeded(std::span<const TOutput* const> Outputs) {
    unsigned views = 0;
    for (const TOutput* o : Outputs) {
        views |= o->Needs;
    }
    return views;
}

// The last dot counts: in "_ifc4.ifc" it is at index 5, which leaves "ifc". A suffix without a
// dot, or an empty one, gives an empty string.
std::string OutputExtension(const TOutput& Output) {
    const std::size_t dot = Output.Suffix.rfind('.');
    return dot == std::string::npos ? std::string() : Output.Suffix.substr(dot + 1);
}

// Working byte by byte is sound for UTF-8 text, as '&' never occurs inside a multibyte character.
std::string PlainCaption(std::string_view Caption) {
    std::string plain;
    for (std::size_t i = 0; i < Caption.size(); ++i) {
        // "&&" stands for one ampersand.
        if (Caption[i] == '&' && i + 1 < Caption.size()) {
            // Drops the mark and lets the next character through unexamined: "u &PDF" becomes "u
            // PDF", and "A&&B" becomes "A&B". An ampersand at the very end has nothing to mark and
            // is kept.
            ++i;
        }
        plain += Caption[i];
    }
    return plain;
}

std::string ReportText(const TReport& Report) {
    std::string text;
    Report.RenderText(text);
    return text;
}

} // namespace brenvik
