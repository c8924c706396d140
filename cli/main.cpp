// brenvik-cli: designs one deep beam without a window and writes the chosen outputs.
#include "base/uFileOut.h"
#include "base/uSignalCleanup.h"
#include "base/uText.h"
#include "calc/uBVCalc.h"
#include "calc/uBVInput.h"
#include "cli/uBatch.h"
#include "cli/uCliPdf.h"
#include "cli/uCliPictures.h"
#include "cli/uJson.h"
#include "cli/uOutputs.h"
#include "drawing/uDrawing.h"
#include "drawing/uRender.h"
#include "export/uBeamFile.h"
#include "export/uDxf.h"
#include "export/uIfc.h"
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"
#include "report/uReport.h"
#include "report/uStatus.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace brenvik;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitRefused = 2;

const char* const Usage =
    "Upotreba: brenvik-cli [polja] [izlazi]\n"
    "Polja (jedinice kao u prozoru): --mark TEXT --ln M --h M --b CM --t CM --cnom CM\n"
    "  --gk KN_M --qk KN_M --load top|bottom --concrete C30/37 --exposure XC1 --dg MM\n"
    "  --gamma-c X --gamma-s X --gamma-g X --gamma-q X --psi2 X --wk 0.2|0.3|0.4 --stock M\n"
    "  --main-dia MM --main-layers N --main-pitch MM --hmesh MM/MM --vmesh MM/MM\n"
    "  (armatura: auto za izbor programa; mreža promjer/razmak, npr. 10/200 ili 10/auto)\n"
    "  --project TEXT --client TEXT --engineer TEXT --revision TEXT --date TEXT\n"
    "  --open DATOTEKA.brenvik   (polja iz datoteke nosača; gornje opcije ih mijenjaju)\n"
    "Izlazi: --report --schedule --json [--bars]   --save DATOTEKA.brenvik\n"
    "  --dxf DATOTEKA   (plan armature, DXF R12)   --ifc DATOTEKA   (IFC 2x3 model)\n"
    "  --ifc4 DATOTEKA   (IFC4 model: tipovi šipki s oblikom savijanja)\n"
    "  --system DATOTEKA --plan DATOTEKA [--width PX]   (crteži: .png .svg .pdf .emf;\n"
    "  širina 1800 za shemu i 2600 za plan)\n"
    "  --docx DATOTEKA   (izvještaj s oba crteža)\n"
    "  --pdf DATOTEKA   (oblikovani izvještaj s oba crteža, kao PDF iz prozora)\n"
    "Skupni proračun: --batch POPIS.csv --out MAPA [--report --dxf --ifc --ifc4 --docx --save]\n"
    "  (zaglavlje: imena opcija bez crtica, npr. mark,ln,h,gk; izlazi bez imena datoteka,\n"
    "  imenovani po oznaci; summary.csv s ishodom svakog retka)\n";

struct Options {
    bool Report = false;
    std::optional<std::string> Docx; // report document with both drawings
    std::optional<std::string> Pdf;  // the formatted report as PDF pages
    std::string SystemFile;          // picture of the static system, kind by extension
    std::string PlanFile;            // picture of the reinforcement plan
    int Width = 0;                   // picture width in pixels; 0: each drawing's own default
    bool Schedule = false;
    bool Json = false;
    bool Bars = false;
    bool Help = false;
    std::string DxfFile;
    std::string IfcFile;
    std::string Ifc4File;
    std::string OpenFile; // beam file read before the field options
    std::string SaveFile; // beam file written with the input as read
    // A list of beams: its file, the output folder and the outputs of every row.
    std::string BatchFile;
    std::string OutDir;
    TBatchOutputs BatchOutputs;
};

// Picture widths: the defaults suit a page; the limit keeps a typing slip from asking for
// gigabytes of raster.
constexpr int SystemWidth = 1800;
constexpr int PlanWidth = 2600;
constexpr int MaxWidth = 10000;

int ReadWidth(const std::string& text) {
    std::size_t used = 0;
    int width = 0;
    try {
        width = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || width < 1 || width > MaxWidth) {
        throw EInputError("Neispravna vrijednost: širina slike (1 do " + std::to_string(MaxWidth) +
                          " piksela)");
    }
    return width;
}

// Reads the command line into the beam's input and project and the output choices. A beam file
// named by --open is read first, so that field options override it wherever they stand. In a
// batch the outputs name no file.
// Throws EInputError for a bad value, EBeamFileError for a bad beam file,
// std::invalid_argument for a bad option.
void ParseArgs(int argc, char** argv, TBeamFile& beam, Options& opt) {
    const bool batch = std::any_of(argv + 1, argv + argc,
                                   [](const char* a) { return std::strcmp(a, "--batch") == 0; });
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--open") == 0) {
            if (!opt.OpenFile.empty()) {
                throw std::invalid_argument("--open se može zadati samo jednom");
            }
            opt.OpenFile = argv[i + 1];
            if (opt.OpenFile.empty()) {
                throw EInputError("Neispravna vrijednost: prazno ime datoteke za --open");
            }
            ++i;
        }
    }
    if (!opt.OpenFile.empty()) {
        beam = ReadBeamFile(opt.OpenFile);
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::invalid_argument("Nedostaje vrijednost za " + arg);
            }
            return argv[++i];
        };
        // An empty name would otherwise mean "no file" and write nothing, silently.
        auto fileName = [&]() -> std::string {
            std::string name = value();
            if (name.empty()) {
                throw EInputError("Neispravna vrijednost: prazno ime datoteke za " + arg);
            }
            return name;
        };
        // In a batch the outputs are switches; alone they name their file.
        auto output = [&](bool& InBatch, std::string& File) {
            if (batch) {
                InBatch = true;
            } else {
                File = fileName();
            }
        };
        if (arg.starts_with("--") && IsInputField(std::string_view(arg).substr(2))) {
            ApplyInputField(std::string_view(arg).substr(2), value(), beam.Input, beam.Project);
        } else if (arg == "--help" || arg == "-h") {
            opt.Help = true;
        } else if (arg == "--open") {
            ++i; // read before every other option
        } else if (arg == "--save") {
            output(opt.BatchOutputs.Save, opt.SaveFile);
        } else if (arg == "--batch") {
            opt.BatchFile = fileName();
        } else if (arg == "--out") {
            opt.OutDir = fileName();
        } else if (arg == "--docx") {
            std::string file;
            output(opt.BatchOutputs.Docx, file);
            if (!batch) {
                opt.Docx = file;
            }
        } else if (arg == "--pdf") {
            if (!ReportPdfAvailable()) {
                throw std::invalid_argument("Ova izvedba ne piše PDF izvještaj.");
            }
            opt.Pdf = fileName();
        } else if (arg == "--report") {
            opt.Report = true;
            opt.BatchOutputs.Report = true;
        } else if (arg == "--system" || arg == "--plan") {
            const std::string file = fileName();
            const std::optional<TPictureKind> kind = PictureKindOf(file);
            if (!kind) {
                throw std::invalid_argument("Nepoznata vrsta slike (.png, .svg, .pdf, .emf): " +
                                            file);
            }
            if (!PictureKindAvailable(*kind)) {
                throw std::invalid_argument("Ova izvedba piše samo .emf slike: " + file);
            }
            (arg == "--system" ? opt.SystemFile : opt.PlanFile) = file;
        } else if (arg == "--width") {
            opt.Width = ReadWidth(value());
        } else if (arg == "--schedule") {
            opt.Schedule = true;
        } else if (arg == "--json") {
            opt.Json = true;
        } else if (arg == "--bars") {
            opt.Bars = true;
        } else if (arg == "--dxf") {
            output(opt.BatchOutputs.Dxf, opt.DxfFile);
        } else if (arg == "--ifc") {
            output(opt.BatchOutputs.Ifc, opt.IfcFile);
        } else if (arg == "--ifc4") {
            output(opt.BatchOutputs.Ifc4, opt.Ifc4File);
        } else {
            throw std::invalid_argument("Nepoznata opcija: " + ShownInput(arg));
        }
    }
    if (batch) {
        if (opt.OutDir.empty()) {
            throw std::invalid_argument("Skupni proračun traži mapu za izlaze: --out MAPA");
        }
        if (opt.Json || opt.Schedule || opt.Bars || !opt.SystemFile.empty() ||
            !opt.PlanFile.empty() || opt.Pdf) {
            throw std::invalid_argument("U skupnom proračunu izlazi su --report, --dxf, --ifc, "
                                        "--ifc4, --docx i --save.");
        }
    } else if (!opt.OutDir.empty()) {
        throw std::invalid_argument("--out ide samo uz --batch");
    }
}

int Run(int argc, char** argv) {
    TBeamFile input;
    Options opt;
    try {
        ParseArgs(argc, argv, input, opt);
    } catch (const EInputError& e) {
        std::cerr << e.what() << "\n";
        return ExitRefused;
    } catch (const EBeamFileError& e) {
        std::cerr << e.what() << "\n";
        return ExitRefused;
    } catch (const std::invalid_argument& e) {
        std::cerr << e.what() << "\n" << Usage;
        return ExitRefused;
    }
    if (opt.Help) {
        std::cout << Usage;
        return ExitOk;
    }
    if (const std::string domain = InputDomainError(input.Input); !domain.empty()) {
        std::cerr << domain << "\n";
        return ExitRefused;
    }
    if (!opt.BatchFile.empty()) {
        return RunBatch(opt.BatchFile, opt.OutDir, input, opt.BatchOutputs, std::cerr,
                        isatty(STDERR_FILENO) != 0);
    }
    if (!opt.SaveFile.empty()) {
        SaveBeamFile(opt.SaveFile, input);
        if (!opt.Json) {
            std::cout << "Spremljeno: " << opt.SaveFile << "\n";
        }
    }
    const TDesignRun run = DesignBeam(input.Input, input.Project);
    const TBrenvik& beam = run.Beam;
    if (opt.Json) {
        std::cout << BeamJson(run, opt.Bars) << "\n";
    }
    if (!run.Ok) {
        std::cerr << beam.ErrorText << "\n";
        return ExitRefused;
    }
    if (opt.Report) {
        std::cout << ReportText(run.Report);
    }
    if (opt.Schedule) {
        for (const std::string& line : run.Schedule) {
            std::cout << line << "\n";
        }
    }
    // Files are written after the design succeeded; a write failure ends with its reason.
    if (!opt.DxfFile.empty()) {
        SaveDxf(run.Plan, opt.DxfFile);
        if (!opt.Json) {
            std::cout << "Spremljeno: " << opt.DxfFile << "\n";
        }
    }
    for (const auto& [file, schema] : {std::pair{&opt.IfcFile, TIfcSchema::Ifc2x3},
                                       std::pair{&opt.Ifc4File, TIfcSchema::Ifc4}}) {
        if (!file->empty()) {
            SaveIfc(run.Model, *file, schema);
            if (!opt.Json) {
                std::cout << "Spremljeno: " << *file << "\n";
            }
        }
    }
    const bool needQt = [&] {
        for (const std::string* file : {&opt.SystemFile, &opt.PlanFile}) {
            const std::optional<TPictureKind> kind = PictureKindOf(*file);
            if (!file->empty() && kind && PictureNeedsQt(*kind)) {
                return true;
            }
        }
        return false;
    }();
    const TPictureSession session(needQt);
    const std::pair<const std::string*, bool> pictures[] = {{&opt.SystemFile, true},
                                                            {&opt.PlanFile, false}};
    for (const auto& [file, system] : pictures) {
        if (file->empty()) {
            continue;
        }
        const TDrawing& drawing = system ? run.System : run.Plan;
        const int asked = opt.Width > 0 ? opt.Width : system ? SystemWidth : PlanWidth;
        if (const int width = SavePicture(session, drawing, *file, asked); width < asked) {
            std::cerr << "Slika " << *file << " smanjena je na širinu " << width
                      << " piksela: slika smije imati najviše "
                      << FormatNum(MaxRasterPixels / 1e6, 0) << " milijuna piksela.\n";
        }
        if (!opt.Json) {
            std::cout << "Spremljeno: " << *file << "\n";
        }
    }
    if (opt.Docx) {
        SaveBeamDocx(run, *opt.Docx);
        if (!opt.Json) {
            std::cout << "Spremljeno: " << std::filesystem::absolute(*opt.Docx).string() << "\n";
        }
    }
    if (opt.Pdf) {
        const std::string target = std::filesystem::absolute(*opt.Pdf).string();
        SaveReportPdfFile(run, target);
        if (!opt.Json) {
            std::cout << "Spremljeno: " << target << "\n";
        }
    }
    if (!opt.Json && !opt.Schedule && !opt.Report) {
        std::cout << StatusText(beam) << "\n";
    }
    return ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    // An interrupted run leaves no temporary file behind.
    const TSignalCleanup cleanup;
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "Greška: " << e.what() << "\n";
        return ExitFailure;
    }
}
