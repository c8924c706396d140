// Designing a list of beams from a CSV file.
#include "cli/uBatch.h"

#include "base/uFileName.h"
#include "base/uFileOut.h"
#include "base/uText.h"
#include "calc/uBVInput.h"
#include "cli/uOutputs.h"
#include "export/uCsv.h"
#include "export/uDxf.h"
#include "export/uIfc.h"
#include "export/uWordBeam.h"
#include "pipeline/uDesignRun.h"
#include "report/uStatus.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace brenvik {

namespace {

namespace fs = std::filesystem;

// A list larger than this is refused unread.
constexpr std::size_t MaxListBytes = 64 * 1024 * 1024;

const std::vector<std::string> SummaryHeader{"redak",
                                             "oznaka",
                                             "stanje",
                                             "glavna armatura",
                                             "masa armature [kg]",
                                             "najveće iskorištenje [%]",
                                             "prva nezadovoljena provjera ili greška",
                                             "datoteke"};

const char* const StatusDesigned = "proračunat";
const char* const StatusFailing = "proračunat - ne zadovoljava";
const char* const StatusRefused = "odbijen";
const char* const StatusInvalid = "neispravan unos";
const char* const StatusWriteError = "greška pri spremanju";

std::string Trim(std::string_view S) {
    std::size_t b = 0;
    std::size_t e = S.size();
    while (b < e && (S[b] == ' ' || S[b] == '\t')) {
        ++b;
    }
    while (e > b && (S[e - 1] == ' ' || S[e - 1] == '\t')) {
        --e;
    }
    return std::string(S.substr(b, e - b));
}

std::string ReadList(const std::string& File) {
    std::string text = ReadFileUpTo(File, MaxListBytes);
    if (text.size() > MaxListBytes) {
        throw std::runtime_error("Datoteka " + File + " veća je od 64 MB.");
    }
    return text;
}

// The largest utilisation in percent ("-" when no check has one); a check without one fails
// and is named in the summary anyway.
std::string LargestUtilisationText(const TBrenvik& Beam) {
    const std::optional<double> largest = LargestUtilisation(Beam);
    return largest ? FormatNum(*largest * 100, 0) : std::string("-");
}

// The file stem of a row: its mark made safe, with " (2)", " (3)" ... where an earlier row of
// the list took that stem already.
std::string UniqueStem(const std::string& Mark, std::set<std::string>& Taken) {
    const std::string stem = SafeFileStem(Mark);
    std::string name = stem;
    for (int n = 2; !Taken.insert(name).second; ++n) {
        name = stem + " (" + std::to_string(n) + ")";
    }
    return name;
}

void WriteOutputs(const TDesignRun& Run, const fs::path& Dir, const std::string& Stem,
                  const TBatchOutputs& Outputs) {
    const auto file = [&](const std::string& Suffix) { return (Dir / (Stem + Suffix)).string(); };
    if (Outputs.Report) {
        WriteFileAtomic(file(".txt"), ReportText(Run.Report));
    }
    if (Outputs.Dxf) {
        SaveDxf(Run.Plan, file("_armatura.dxf"));
    }
    if (Outputs.Ifc) {
        SaveIfc(Run.Model, file(".ifc"));
    }
    if (Outputs.Ifc4) {
        SaveIfc(Run.Model, file("_ifc4.ifc"), TIfcSchema::Ifc4);
    }
    if (Outputs.Docx) {
        SaveBeamDocx(Run, file(".docx"));
    }
    if (Outputs.Save) {
        SaveBeamFile(file(BeamFileExtension), TBeamFile{Run.Beam.Input, Run.Beam.Project});
    }
}

void ShowProgress(std::ostream& Out, bool Tty, std::size_t Done, std::size_t Total,
                  const std::string& Mark, const std::string& Status) {
    if (!Tty) {
        Out << Done << "/" << Total << " " << Mark << ": " << Status << "\n";
        return;
    }
    constexpr std::size_t width = 30;
    const std::size_t filled = Total == 0 ? width : Done * width / Total;
    Out << "\r[" << std::string(filled, '#') << std::string(width - filled, '.') << "] " << Done
        << "/" << Total << std::flush;
    if (Done == Total) {
        Out << "\n";
    }
}

} // namespace

int RunBatch(const std::string& CsvFile, const std::string& OutDir, const TBeamFile& Base,
             const TBatchOutputs& Outputs, std::ostream& Progress, bool Tty) {
    std::vector<TCsvRecord> records;
    try {
        std::string text = ReadList(CsvFile);
        // A byte-order mark, as spreadsheets write one before UTF-8, is no part of the header.
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.erase(0, 3);
        }
        records = ParseCsvRecords(text);
    } catch (const std::runtime_error& e) {
        Progress << e.what() << "\n";
        return 2;
    }
    if (records.empty()) {
        Progress << "Datoteka " << CsvFile << " nema zaglavlja s imenima stupaca.\n";
        return 2;
    }
    if (!records.front().Error.empty()) {
        Progress << "Datoteka " << CsvFile << ": " << records.front().Error << "\n";
        return 2;
    }
    // The header names the columns; one that names no field would silently design every beam
    // without it, so the list is refused.
    std::vector<std::string> columns;
    for (const std::string& raw : records.front().Fields) {
        const std::string name = Trim(raw);
        if (!IsInputField(name)) {
            Progress << "Datoteka " << CsvFile << ": nepoznat stupac \"" << name << "\".\n";
            return 2;
        }
        if (std::find(columns.begin(), columns.end(), name) != columns.end()) {
            Progress << "Datoteka " << CsvFile << ": stupac \"" << name << "\" ponavlja se.\n";
            return 2;
        }
        columns.push_back(name);
    }

    const fs::path dir(OutDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) {
        Progress << "Mapa " << OutDir << " ne može se napraviti: " << ec.message() << "\n";
        return 1;
    }

    std::string summary = CsvRecord(SummaryHeader);
    std::set<std::string> stems;
    const std::size_t total = records.size() - 1;
    bool refused = false;
    bool writeFailed = false;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const std::vector<std::string>& cells = records[r].Fields;
        TBeamFile row = Base;
        std::string status;
        std::string note;
        std::string bars;
        std::string mass;
        std::string largest;
        std::string stem;
        // The row's own mark names it in the summary even when another of its cells is bad.
        std::string mark = MarkText(row.Input.Mark);
        for (std::size_t c = 0; c < cells.size() && c < columns.size(); ++c) {
            if (columns[c] == "mark" && !Trim(cells[c]).empty()) {
                mark = MarkText(cells[c]);
            }
        }
        try {
            if (!records[r].Error.empty()) {
                throw EInputError(records[r].Error);
            }
            if (cells.size() > columns.size()) {
                throw EInputError("redak ima " + std::to_string(cells.size()) +
                                  " polja, a zaglavlje " + std::to_string(columns.size()));
            }
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (!Trim(cells[c]).empty()) {
                    ApplyInputField(columns[c], cells[c], row.Input, row.Project);
                }
            }
            if (const std::string domain = InputDomainError(row.Input); !domain.empty()) {
                throw EInputError(domain);
            }
            const TDesignRun run = DesignBeam(row.Input, row.Project);
            const TBrenvik& beam = run.Beam;
            if (!run.Ok) {
                status = StatusRefused;
                note = beam.ErrorText;
            } else {
                const TCheck* failing = beam.FirstFailing();
                status = failing ? StatusFailing : StatusDesigned;
                note = failing ? failing->Name : "";
                bars = std::to_string(2 * beam.MainLayers) + " Ø" + std::to_string(beam.MainDia);
                mass = FormatNum(beam.SteelMass, 1);
                largest = LargestUtilisationText(beam);
                try {
                    stem = UniqueStem(beam.Input.Mark, stems);
                    WriteOutputs(run, dir, stem, Outputs);
                } catch (const std::exception& e) {
                    status = StatusWriteError;
                    note = e.what();
                    writeFailed = true;
                }
            }
        } catch (const EInputError& e) {
            status = StatusInvalid;
            note = e.what();
        }
        refused = refused || status == StatusRefused || status == StatusInvalid;
        summary += CsvRecord({std::to_string(r), mark, status, bars, mass, largest, note, stem});
        ShowProgress(Progress, Tty, r, total, mark, status);
    }
    try {
        WriteFileAtomic((dir / "summary.csv").string(), summary);
    } catch (const std::exception& e) {
        Progress << "Greška: " << e.what() << "\n";
        return 1;
    }
    return refused ? 2 : writeFailed ? 1 : 0;
}

} // namespace brenvik
