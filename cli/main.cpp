// brenvik-cli: designs one deep beam without a window and writes the chosen outputs.
#include "beamdraw/uBVDraw.h"
#include "calc/uBVCalc.h"
#include "calc/uBVInput.h"
#include "calc/uSchedule.h"
#include "calc/uStatus.h"
#include "cli/uCliPdf.h"
#include "cli/uCliPictures.h"
#include "cli/uJson.h"
#include "drawing/uDrawing.h"
#include "drawing/uRender.h"
#include "export/uDxf.h"
#include "export/uFileOut.h"
#include "export/uIfc.h"
#include "export/uWordBeam.h"
#include "report/uReport.h"
#include "report/uText.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace brenvik;

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitRefused = 2;

const char* const Usage =
    "Upotreba: brenvik-cli [polja] [izlazi]\n"
    "Polja (jedinice kao u prozoru): --mark TEXT --ln M --h M --b CM --t CM --cnom CM\n"
    "  --gk KN_M --qk KN_M --load top|bottom --concrete C30/37 --dg MM\n"
    "  --gamma-c X --gamma-s X --gamma-g X --gamma-q X --psi2 X --wk 0.2|0.3|0.4\n"
    "Izlazi: --report --schedule --json [--bars]\n"
    "  --dxf DATOTEKA   (plan armature, DXF R12)   --ifc DATOTEKA   (IFC 2x3 model)\n"
    "  --system DATOTEKA --plan DATOTEKA [--width PX]   (crteži: .png .svg .pdf .emf;\n"
    "  širina 1800 za shemu i 2600 za plan)\n"
    "  --docx DATOTEKA   (izvještaj s oba crteža)\n"
    "  --pdf DATOTEKA   (oblikovani izvještaj s oba crteža, kao PDF iz prozora)\n";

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

// Reads the command line into the beam's input and the output choices.
// Throws EInputError for a bad value, std::invalid_argument for a bad option.
void ParseArgs(int argc, char** argv, TBVUlaz& in, Options& opt) {
    std::map<std::string, const TNumField*> numeric;
    for (const TNumField& f : NumFields()) {
        numeric[std::string("--") + f.Key] = &f;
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
        if (auto it = numeric.find(arg); it != numeric.end()) {
            in.*(it->second->Field) = ReadField(*it->second, value());
        } else if (arg == "--mark") {
            in.Mark = ReadMark(value());
        } else if (arg == "--load") {
            const std::string v = value();
            if (v != "top" && v != "bottom") {
                throw EInputError("Neispravna vrijednost: položaj opterećenja");
            }
            in.LoadAtBottom = v == "bottom";
        } else if (arg == "--wk") {
            in.Wk = ReadCrackWidth(value());
        } else if (arg == "--concrete") {
            const std::string v = value();
            int found = -1;
            for (int k = 0; k < ConcreteClassCount; ++k) {
                if (v == ConcreteName(k)) {
                    found = k;
                }
            }
            if (found < 0) {
                throw EInputError("Neispravna vrijednost: beton");
            }
            in.ConcreteClass = found;
        } else if (arg == "--help" || arg == "-h") {
            opt.Help = true;
        } else if (arg == "--docx") {
            opt.Docx = fileName();
        } else if (arg == "--pdf") {
            if (!ReportPdfAvailable()) {
                throw std::invalid_argument("Ova izvedba ne piše PDF izvještaj.");
            }
            opt.Pdf = fileName();
        } else if (arg == "--report") {
            opt.Report = true;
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
            opt.DxfFile = fileName();
        } else if (arg == "--ifc") {
            opt.IfcFile = fileName();
        } else {
            throw std::invalid_argument("Nepoznata opcija: " + arg);
        }
    }
}

int Run(int argc, char** argv) {
    TBrenvik beam;
    Options opt;
    try {
        ParseArgs(argc, argv, beam.Input, opt);
    } catch (const EInputError& e) {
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
    if (const std::string domain = InputDomainError(beam.Input); !domain.empty()) {
        std::cerr << domain << "\n";
        return ExitRefused;
    }
    const bool ok = beam.Calculate();
    if (opt.Json) {
        std::cout << BeamJson(beam, ok, opt.Bars) << "\n";
    }
    if (!ok) {
        std::cerr << beam.ErrorText << "\n";
        return ExitRefused;
    }
    if (opt.Report) {
        TReport report;
        beam.WriteReport(report);
        for (const std::string& line : report.RenderText()) {
            std::cout << line << "\n";
        }
    }
    if (opt.Schedule) {
        for (const std::string& line : ScheduleLines(beam)) {
            std::cout << line << "\n";
        }
    }
    // Files are written after the design succeeded; a write failure ends with its reason.
    if (!opt.DxfFile.empty()) {
        TDrawing plan;
        DrawReinforcementPlan(beam, plan);
        SaveDxf(plan, opt.DxfFile);
        if (!opt.Json) {
            std::cout << "Spremljeno: " << opt.DxfFile << "\n";
        }
    }
    if (!opt.IfcFile.empty()) {
        SaveIfc(beam, opt.IfcFile);
        if (!opt.Json) {
            std::cout << "Spremljeno: " << opt.IfcFile << "\n";
        }
    }
    const bool needQt = [&] {
        for (const std::string* file : {&opt.SystemFile, &opt.PlanFile}) {
            if (!file->empty() && PictureKindOf(*file) != TPictureKind::Emf) {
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
        TDrawing drawing;
        if (system) {
            DrawStaticSystem(beam, drawing);
        } else {
            DrawReinforcementPlan(beam, drawing);
        }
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
        const std::filesystem::path target = std::filesystem::absolute(*opt.Docx);
        // The metafiles serve only this document: a folder of their own, gone afterwards.
        const TPrivateFolder pictures;
        ExportBeamToWord(beam, target.string(), pictures.Path());
        if (!opt.Json) {
            std::cout << "Spremljeno: " << target.string() << "\n";
        }
    }
    if (opt.Pdf) {
        const std::string target = std::filesystem::absolute(*opt.Pdf).string();
        SaveReportPdfFile(beam, target);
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
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "Greška: " << e.what() << "\n";
        return ExitFailure;
    }
}
