// brenvik-cli: designs one deep beam without a window and writes the chosen outputs.
#include "calc/uBVCalc.h"
#include "calc/uBVInput.h"
#include "calc/uSchedule.h"
#include "calc/uStatus.h"
#include "cli/uJson.h"
#include "export/uWordBeam.h"
#include "report/uReport.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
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
    "  --gamma-c X --gamma-s X --gamma-g X --gamma-q X\n"
    "Izlazi: --report --schedule --json [--bars] --docx DATOTEKA\n";

struct Options {
    bool Report = false;
    std::optional<std::string> Docx; // report document; its two metafiles go beside it
    bool Schedule = false;
    bool Json = false;
    bool Bars = false;
    bool Help = false;
};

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
            opt.Docx = value();
        } else if (arg == "--report") {
            opt.Report = true;
        } else if (arg == "--schedule") {
            opt.Schedule = true;
        } else if (arg == "--json") {
            opt.Json = true;
        } else if (arg == "--bars") {
            opt.Bars = true;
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
    if (opt.Docx) {
        const std::filesystem::path target = std::filesystem::absolute(*opt.Docx);
        ExportBeamToWord(beam, target.string(), target.parent_path());
    }
    if (!opt.Json && !opt.Schedule && !opt.Report) {
        if (!opt.Docx) {
            std::cout << StatusText(beam) << "\n";
        } else {
            std::cout << "Spremljeno: " << std::filesystem::absolute(*opt.Docx).string() << "\n";
        }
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
