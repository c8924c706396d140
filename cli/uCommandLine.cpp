// brenvik-cli's command line from the field and output tables.
#include "cli/uCommandLine.h"

#include "base/uText.h"
#include "base/uVersion.h"
#include "calc/uBVInput.h"
#include "cli/uBatch.h"
#include "pipeline/uDesignRun.h"
#include "report/uStatus.h"

#include <algorithm>
#include <stdexcept>

namespace brenvik {

namespace {

// A picture wider than this is a typing slip, not gigabytes of raster to be made.
constexpr int MaxWidth = 10000;

// Options that modify outputs and steer the run; the fields and outputs come from their tables.
constexpr std::string_view OptOpen = "--open";
constexpr std::string_view OptBeam = "--beam";
constexpr std::string_view OptAll = "--all";
constexpr std::string_view OptSaveProject = "--save-project";
constexpr std::string_view OptBatch = "--batch";
constexpr std::string_view OptOut = "--out";
constexpr std::string_view OptWidth = "--width";
constexpr std::string_view OptBars = "--bars";

int ReadWidth(const std::string& Text) {
    std::size_t used = 0;
    int width = 0;
    try {
        width = std::stoi(Text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != Text.size() || width < 1 || width > MaxWidth) {
        throw EInputError("Neispravna vrijednost: širina slike (1 do " + std::to_string(MaxWidth) +
                          " piksela)");
    }
    return width;
}

// The output whose option Arg is, by its index in the table.
std::optional<std::size_t> OutputOfOption(const TOutputs& Outputs, std::string_view Arg) {
    if (!Arg.starts_with("--")) {
        return std::nullopt;
    }
    const std::string_view name = Arg.substr(2);
    for (std::size_t k = 0; k < Outputs.size(); ++k) {
        if (!Outputs[k].Option.empty() && Outputs[k].Option == name) {
            return k;
        }
    }
    return std::nullopt;
}

// "--save, --report ... i --ifc4": the outputs a batch writes, Between them and Last before the
// last one.
std::string BatchOptionList(const TOutputs& Outputs, std::string_view Between,
                            std::string_view Last) {
    std::vector<std::string> names;
    for (const TOutput& o : Outputs) {
        if (o.Batch && !o.Option.empty() && o.Writable()) {
            names.push_back("--" + o.Option);
        }
    }
    std::string list;
    for (std::size_t k = 0; k < names.size(); ++k) {
        list += k == 0 ? std::string_view() : k + 1 == names.size() ? Last : Between;
        list += names[k];
    }
    return list;
}

// The value the usage shows after a field's option.
std::string FieldHint(const TInputField& F) {
    switch (F.Kind) {
    case TFieldKind::Project:
    case TFieldKind::Mark:
        return "TEKST";
    case TFieldKind::Flag:
        return std::string(F.Words[0]) + "|" + F.Words[1];
    case TFieldKind::Choice:
        return "RAZRED";
    case TFieldKind::Width: {
        std::string hint;
        for (double w : CrackWidths) {
            hint += (hint.empty() ? "" : "|") + FormatFixed(w, 1);
        }
        return hint;
    }
    case TFieldKind::MeshPair:
        return "MM/MM";
    case TFieldKind::Forces:
    case TFieldKind::Number:
    case TFieldKind::AutoInt:
    case TFieldKind::AutoNumber:
        break;
    }
    return F.Hint;
}

// "10, 12, 14" or, for a run of whole numbers, "1 do 40".
std::string ValueList(std::span<const int> Values) {
    bool run = Values.size() > 2;
    for (std::size_t k = 1; run && k < Values.size(); ++k) {
        run = Values[k] == Values[k - 1] + 1;
    }
    if (run) {
        return std::to_string(Values.front()) + " do " + std::to_string(Values.back());
    }
    std::string list;
    for (int v : Values) {
        list += (list.empty() ? "" : ", ") + std::to_string(v);
    }
    return list;
}

// What the usage says of a field.
std::string FieldHelp(const TInputField& F) {
    const std::string name = F.Name;
    const std::string any = std::string(" ili ") + std::string(AutoWord) + ")";
    switch (F.Kind) {
    case TFieldKind::Choice:
        return name + " (" + F.NameOf(0) + " … " + F.NameOf(F.Count - 1) + ")";
    case TFieldKind::AutoInt:
        return name + " (" + ValueList(F.Values) + any;
    case TFieldKind::AutoNumber:
        return name + " (" + FormatNum(F.Min, 0) + " do " + FormatNum(F.Max, 0) + any;
    case TFieldKind::MeshPair:
        return name + " (promjer/razmak, npr. 10/200 ili 10/" + std::string(AutoWord) + ")";
    case TFieldKind::Forces:
        return "koncentrirana sila na gornjem rubu: x od lijevog kraja [m], G_k i Q_k [kN], "
               "duljina a i širina b_w ležaja [cm]; ponavlja se, najviše " +
               std::to_string(MaxForces);
    default:
        return name;
    }
}

// One line of the usage: the option and its value in a column, then what it does.
void UsageLine(std::string& Text, const std::string& Option, const std::string& Help) {
    constexpr std::size_t column = 26;
    std::string line = "  " + Option;
    line += line.size() < column ? std::string(column - line.size(), ' ') : std::string(" ");
    Text += line + Help + "\n";
}

} // namespace

std::string UsageText(const TOutputs& Outputs) {
    std::string text = "Upotreba: brenvik-cli [polja] [izlazi]\n"
                       "         brenvik-cli --batch POPIS.csv --out MAPA [polja] [izlazi]\n"
                       "Polja (jedinice kao u prozoru; auto ostavlja izbor armature programu):\n";
    for (const TInputField& f : InputFields()) {
        if (*f.Key != '\0') {
            UsageLine(text, "--" + std::string(f.Key) + " " + FieldHint(f), FieldHelp(f));
        }
    }
    UsageLine(text, std::string(OptOpen) + " DATOTEKA",
              "polja iz datoteke nosača (.brenvik); polja zadana uz nju ih mijenjaju");
    UsageLine(text, std::string(OptBeam) + " OZNAKA",
              "uz --open: nosač projekta na koji se odnose polja i izlazi");
    text += "Izlazi:\n";
    for (const TOutput& o : Outputs) {
        if (o.Option.empty() || !o.Writable()) {
            continue;
        }
        const bool file = o.Target == TOutputTarget::File;
        UsageLine(text, "--" + o.Option + (file ? " DATOTEKA" : ""), o.Help);
        if (o.Id == "json") {
            UsageLine(text, std::string(OptBars), "uz --json: i svaka šipka modela");
        }
    }
    UsageLine(text, std::string(OptWidth) + " PX",
              "širina slika u pikselima (1 do " + std::to_string(MaxWidth) + ")");
    text += "Skupni proračun: " + std::string(OptBatch) + " POPIS.csv " + std::string(OptOut) +
            " MAPA [" + BatchOptionList(Outputs, " ", " ") +
            "]\n"
            "  (zaglavlje: imena opcija bez crtica, npr. mark,ln,h,gk; izlazi bez imena datoteka,\n"
            "  imenovani po oznaci; summary.csv s ishodom svakog retka;\n"
            "  " +
            std::string(OptSaveProject) +
            " DATOTEKA: ispravni retci i kao projekt)\n"
            "Svi nosači projekta: " +
            std::string(OptOpen) + " PROJEKT " + std::string(OptAll) + " " + std::string(OptOut) +
            " MAPA [izlazi kao u skupnom proračunu]\n"
            "Ostalo: --help (ovaj tekst), --version (inačica programa)\n";
    return text;
}

std::string VersionText() {
    return std::string("brenvik-cli ") + ProgramVersion + "\n";
}

TCommandLine ReadCommandLine(std::span<const std::string> Args, const TOutputs& Outputs) {
    TCommandLine c;
    c.Chosen.resize(Outputs.size());
    c.All = std::find(Args.begin(), Args.end(), OptAll) != Args.end();
    // Every beam of a project is written as the rows of a batch are: outputs are switches.
    const bool batch = c.All || std::find(Args.begin(), Args.end(), OptBatch) != Args.end();
    bool beamGiven = false;
    for (std::size_t i = 0; i + 1 < Args.size(); ++i) {
        if (Args[i] == OptOpen) {
            if (!c.OpenFile.empty()) {
                throw std::invalid_argument("--open se može zadati samo jednom");
            }
            c.OpenFile = Args[++i];
            if (c.OpenFile.empty()) {
                throw EInputError("Neispravna vrijednost: prazno ime datoteke za --open");
            }
        } else if (Args[i] == OptBeam) {
            c.BeamMark = Args[++i];
            beamGiven = true;
        }
    }
    if (!c.OpenFile.empty()) {
        c.Project = ReadProjectFile(c.OpenFile);
        c.Beam.Project = c.Project.Project;
        const std::vector<TBVUlaz>& beams = c.Project.Beams;
        if (beamGiven) {
            const auto it = std::find_if(beams.begin(), beams.end(),
                                         [&](const TBVUlaz& b) { return b.Mark == c.BeamMark; });
            if (it == beams.end()) {
                throw EBeamFileError("Datoteka " + c.OpenFile + " nema nosača s oznakom " +
                                     ShownInput(c.BeamMark) + ".");
            }
            c.Beam.Input = *it;
        } else if (beams.size() == 1 || c.All) {
            c.Beam.Input = beams.front();
        } else {
            throw EBeamFileError("Datoteka " + c.OpenFile + " je projekt od " +
                                 std::to_string(beams.size()) +
                                 " nosača: odaberite jedan s --beam OZNAKA ili sve s --all.");
        }
    } else if (beamGiven) {
        throw std::invalid_argument("--beam ide samo uz --open");
    }
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= Args.size()) {
                throw std::invalid_argument("Nedostaje vrijednost za " + ShownInput(arg));
            }
            return Args[++i];
        };
        // An empty name would otherwise mean "no file" and write nothing, silently.
        auto fileName = [&]() -> std::string {
            std::string name = value();
            if (name.empty()) {
                throw EInputError("Neispravna vrijednost: prazno ime datoteke za " + arg);
            }
            return name;
        };
        if (arg.starts_with("--") && IsInputField(std::string_view(arg).substr(2))) {
            const std::string& text = value();
            ApplyInputField(std::string_view(arg).substr(2), text, c.Beam.Input, c.Beam.Project);
            c.FieldOptions.emplace_back(arg.substr(2), text);
        } else if (const std::optional<std::size_t> k = OutputOfOption(Outputs, arg)) {
            const TOutput& o = Outputs[*k];
            if (!o.Writable()) {
                throw std::invalid_argument("Ova izvedba ne piše " + o.Help + " (" + arg + ").");
            }
            // In a batch the outputs are switches; alone a file output names its file.
            std::string file;
            if (!batch && o.Target == TOutputTarget::File) {
                file = fileName();
                if (o.Check) {
                    o.Check(file);
                }
            }
            c.Chosen[*k] = file;
        } else if (arg == "--help" || arg == "-h") {
            c.Help = true;
        } else if (arg == "--version") {
            c.Version = true;
        } else if (arg == OptOpen || arg == OptBeam) {
            ++i; // read before every other option
        } else if (arg == OptAll) {
            // read before every other option
        } else if (arg == OptSaveProject) {
            c.SaveProject = fileName();
        } else if (arg == OptBatch) {
            c.BatchFile = fileName();
        } else if (arg == OptOut) {
            c.OutDir = fileName();
        } else if (arg == OptWidth) {
            c.Request.Width = ReadWidth(value());
        } else if (arg == OptBars) {
            c.Request.Bars = true;
        } else {
            throw std::invalid_argument("Nepoznata opcija: " + ShownInput(arg));
        }
    }
    if (c.All && (c.OpenFile.empty() || !c.BatchFile.empty() || beamGiven)) {
        throw std::invalid_argument("--all ide uz --open PROJEKT, bez --batch i --beam");
    }
    if (!c.SaveProject.empty() && c.BatchFile.empty()) {
        throw std::invalid_argument("--save-project ide samo uz --batch");
    }
    if (batch) {
        if (c.OutDir.empty()) {
            throw std::invalid_argument("Skupni proračun traži mapu za izlaze: --out MAPA");
        }
        bool other = c.Request.Bars;
        for (std::size_t k = 0; k < Outputs.size(); ++k) {
            other = other || (c.Chosen[k] && !Outputs[k].Batch);
        }
        if (other) {
            throw std::invalid_argument("U skupnom proračunu izlazi su " +
                                        BatchOptionList(Outputs, ", ", " i ") + ".");
        }
    } else if (!c.OutDir.empty()) {
        throw std::invalid_argument("--out ide samo uz --batch ili --all");
    }
    return c;
}

int RunCommandLine(std::span<const std::string> Args, const TOutputs& Outputs, std::ostream& Out,
                   std::ostream& Err, bool Tty) {
    TCommandLine c;
    try {
        c = ReadCommandLine(Args, Outputs);
    } catch (const EInputError& e) {
        Err << e.what() << "\n";
        return ExitRefused;
    } catch (const EBeamFileError& e) {
        Err << e.what() << "\n";
        return ExitRefused;
    } catch (const std::invalid_argument& e) {
        Err << e.what() << "\n" << UsageText(Outputs);
        return ExitRefused;
    }
    if (c.Help) {
        Out << UsageText(Outputs);
        return ExitOk;
    }
    if (c.Version) {
        Out << VersionText();
        return ExitOk;
    }
    if (const std::string domain = InputDomainError(c.Beam.Input); !domain.empty()) {
        Err << domain << "\n";
        return ExitRefused;
    }
    if (!c.BatchFile.empty() || c.All) {
        TBatchOutputs batch{Outputs, {}};
        for (std::size_t k = 0; k < Outputs.size(); ++k) {
            if (c.Chosen[k]) {
                batch.Wanted.push_back(&Outputs[k]);
            }
        }
        if (c.All) {
            // The options given set the same fields of every beam, and the project's data.
            const auto over = [&c](TBeamFile& Beam) {
                for (const auto& [name, value] : c.FieldOptions) {
                    TProjectInfo ignored;
                    ApplyInputField(name, value, Beam.Input, ignored);
                }
                Beam.Project = c.Beam.Project;
            };
            return RunProject(c.Project, c.OpenFile, over, c.OutDir, batch, Err, Tty);
        }
        return RunBatch(c.BatchFile, c.OutDir, c.Beam, batch, Err, Tty, c.SaveProject);
    }

    std::vector<const TOutput*> chosen;
    for (std::size_t k = 0; k < Outputs.size(); ++k) {
        if (c.Chosen[k]) {
            chosen.push_back(&Outputs[k]);
        }
    }
    const TDesignRun run = DesignBeam(c.Beam.Input, c.Beam.Project, ViewsNeeded(chosen));
    // Text for programs stands alone on standard output.
    bool machine = false;
    bool streamed = false;
    for (std::size_t k = 0; k < Outputs.size(); ++k) {
        machine = machine || (c.Chosen[k] && Outputs[k].Machine);
        streamed = streamed || (c.Chosen[k] && Outputs[k].Target == TOutputTarget::Stream);
    }
    // In the table's order; what needs the design comes after the outputs that do not.
    for (std::size_t k = 0; k < Outputs.size(); ++k) {
        const TOutput& o = Outputs[k];
        if (!c.Chosen[k]) {
            continue;
        }
        if (!run.Ok && !o.BeforeDesign) {
            break;
        }
        TOutputRequest request = c.Request;
        request.Name = *c.Chosen[k];
        if (o.Target == TOutputTarget::Stream) {
            o.Produce(run, request, [&Out](std::string_view Piece) { Out << Piece; });
            continue;
        }
        // A write failure ends the run with its reason.
        WriteOutput(o, run, request.Name, request);
        if (!machine) {
            Out << "Spremljeno: " << request.Name << "\n";
        }
    }
    if (!run.Ok) {
        Err << run.Beam.ErrorText << "\n";
        return ExitRefused;
    }
    if (!machine && !streamed) {
        Out << StatusText(run.Beam) << "\n";
    }
    return ExitOk;
}

} // namespace brenvik
