// Designing a list of beams from a CSV file.
#include "cli/uBatch.h"

#include "base/uFileName.h"
#include "base/uFileOut.h"
#include "base/uText.h"
#include "calc/uBVInput.h"
#include "export/uBeamList.h"
#include "export/uCsv.h"
#include "pipeline/uDesignRun.h"
#include "report/uStatus.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

namespace brenvik {

namespace {

namespace fs = std::filesystem;

// A list larger than this is refused unread.
constexpr std::size_t MaxListBytes = 64 * 1024 * 1024;

const char* const SummaryName = "summary.csv";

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

// The longest suffix a row's file has: every stem leaves room for it, whichever files are
// asked for, so that a row's names are the same in every run.
std::size_t LongestSuffix(std::span<const TOutput> Outputs) {
    std::size_t longest = 0;
    for (const TOutput& o : Outputs) {
        if (o.Batch) {
            longest = std::max(longest, o.Suffix.size());
        }
    }
    return longest;
}

std::string ReadList(const std::string& File) {
    std::string text = ReadFileUpTo(File, MaxListBytes);
    if (text.size() > MaxListBytes) {
        throw std::runtime_error("Datoteka " + File + " veća je od 64 MB.");
    }
    // A byte-order mark, as spreadsheets write one before UTF-8, is no part of the header.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    } else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        throw std::runtime_error("Datoteka " + File +
                                 " zapisana je u UTF-16; popis mora biti u UTF-8.");
    }
    return text;
}

// The largest utilisation in percent ("-" when no check has one); a check without one fails
// and is named in the summary anyway.
std::string LargestUtilisationText(const TBrenvik& Beam) {
    const std::optional<double> largest = LargestUtilisation(Beam);
    return largest ? FormatNum(*largest * 100, 0) : std::string("-");
}

// Writes the row's files into the folder; a row that fails leaves none of them. A file that
// would take the list's own name is refused, so that the list is never overwritten.
void WriteOutputs(const TDesignRun& Run, const TOutputFolder& Folder, const std::string& Stem,
                  const TBatchOutputs& Outputs, const std::optional<std::string>& ListName) {
    std::vector<std::string> written;
    try {
        for (const TOutput* o : Outputs.Wanted) {
            const std::string name = Stem + o->Suffix;
            if (name == ListName) {
                throw std::runtime_error("Datoteka " + name +
                                         " je popis koji se proračunava i ne prepisuje se.");
            }
            TOutputRequest request;
            request.Name = name;
            Folder.Write(name, OutputProducer(*o, Run, request));
            written.push_back(name);
        }
    } catch (...) {
        for (const std::string& name : written) {
            Folder.Remove(name);
        }
        throw;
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
        records = ParseCsvRecords(ReadList(CsvFile));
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
    std::vector<std::string> columns;
    try {
        columns = ListColumns(records.front().Fields);
    } catch (const EInputError& e) {
        Progress << "Datoteka " << CsvFile << ": " << e.what() << "\n";
        return 2;
    }

    std::error_code ec;
    fs::create_directories(OutDir, ec);
    std::optional<TOutputFolder> folder;
    try {
        folder.emplace(OutDir, TFolderSync::Once);
    } catch (const std::runtime_error& e) {
        if (ec) {
            Progress << "Mapa " << OutDir << " ne može se napraviti: " << SystemReason(ec.value())
                     << "\n";
        } else {
            Progress << e.what() << "\n";
        }
        return 1;
    }
    // The list inside the folder under the summary's name would be lost to it.
    const std::optional<std::string> listName = folder->NameOf(CsvFile);
    if (listName == SummaryName) {
        Progress << "Datoteka " << CsvFile << " je u mapi izlaza pod imenom sažetka ("
                 << SummaryName
                 << ") i bila bi prepisana; premjestite popis ili odaberite drugu mapu.\n";
        return 2;
    }

    std::string summary = CsvRecord(SummaryHeader);
    TUniqueStems stems(LongestSuffix(Outputs.All));
    const bool files = !Outputs.Wanted.empty();
    const std::size_t total = records.size() - 1;
    bool refused = false;
    bool writeFailed = false;
    for (std::size_t r = 1; r < records.size(); ++r) {
        TBeamFile row = Base;
        std::string status;
        std::string note;
        std::string bars;
        std::string mass;
        std::string largest;
        std::string stem;
        // The row's own mark names it in the summary even when another of its cells is bad.
        const std::string mark = ListRowMark(columns, records[r], Base);
        try {
            ApplyListRow(columns, records[r], row);
            const TDesignRun run = DesignBeam(row.Input, row.Project);
            const TBrenvik& beam = run.Beam;
            if (!run.Ok) {
                status = StatusRefused;
                note = beam.ErrorText;
            } else {
                const TCheck* failing = beam.FirstFailing();
                status = failing ? StatusFailing : StatusDesigned;
                note = failing ? failing->Name : "";
                bars = std::to_string(2 * beam.Layout.MainLayers) + " Ø" +
                       std::to_string(beam.Layout.MainDia);
                mass = FormatNum(beam.Detailing.SteelMass, 1);
                largest = LargestUtilisationText(beam);
                if (files) {
                    try {
                        stem = stems.Take(beam.Input.Mark);
                        WriteOutputs(run, *folder, stem, Outputs, listName);
                    } catch (const std::exception& e) {
                        status = StatusWriteError;
                        note = e.what();
                        stem.clear(); // none of its files is there
                        writeFailed = true;
                    }
                }
            }
        } catch (const EInputError& e) {
            status = StatusInvalid;
            note = e.what();
        }
        refused = refused || status == StatusRefused || status == StatusInvalid;
        // Cells of the user's text never reach a spreadsheet as formulas.
        summary += CsvRecord({std::to_string(r), SpreadsheetText(mark), status, bars, mass, largest,
                              SpreadsheetText(note), SpreadsheetText(stem)});
        ShowProgress(Progress, Tty, r, total, mark, status);
    }
    try {
        // The rows' files reach the disk in one sync, before the summary that names them.
        folder->SyncAll();
        folder->Write(SummaryName, summary);
        folder->SyncAll();
    } catch (const std::exception& e) {
        Progress << "Greška: " << e.what() << "\n";
        return 1;
    }
    return refused ? 2 : writeFailed ? 1 : 0;
}

} // namespace brenvik
