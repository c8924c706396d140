// Designing a list of beams from a CSV file.
#include "cli/uBatch.h"

#include "base/uFileName.h"
#include "base/uFileOut.h"
#include "base/uText.h"
#include "calc/uBVInput.h"
#include "export/uBeamList.h"
#include "export/uCsv.h"
#include "pipeline/uDesignRun.h"
#include "pipeline/uProject.h"
#include "report/uStatus.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

#include <sched.h>

namespace brenvik {

namespace {

namespace fs = std::filesystem;

// A list larger than this is refused unread.
constexpr std::size_t MaxListBytes = 64 * 1024 * 1024;

const char* const SummaryName = "summary.csv";

// Rows designed side by side at most; beyond the cores they only wait on each other.
constexpr std::size_t MaxRowThreads = 8;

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
        // One write a row: the error stream is unbuffered.
        Out << (std::to_string(Done) + "/" + std::to_string(Total) + " " + Mark + ": " + Status +
                "\n");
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

// What a row came to, for its line of the summary.
struct TRowOutcome {
    std::string Mark;
    std::string Status;
    std::string Note;
    std::string Bars;
    std::string Mass;
    std::string Largest;
    std::string Stem;
};

// What every row reads, and the stems, which rows take one after another in their order so
// that a row's names are those of a run row by row.
struct TRowContext {
    const TBatchRows& Rows;
    const TBatchOutputs& Outputs;
    const TOutputFolder& Folder;
    const std::optional<std::string>& ListName;
    TUniqueStems Stems;
    unsigned Views;
    // Where each row's beam goes when the rows make a project (by row, from 0), or nullptr.
    std::vector<std::optional<TBeamFile>>* Collected;
};

// Hands out the turns to take a stem, row after row.
class TStemTurns {
  public:
    // Waits until every earlier row has had its turn, then runs Take.
    template <class F> void InTurn(std::size_t Row, F&& Take) {
        std::unique_lock lock(mutex_);
        turn_.wait(lock, [&] { return next_ == Row; });
        try {
            Take();
        } catch (...) {
            Pass();
            throw;
        }
        Pass();
    }

  private:
    std::mutex mutex_;
    std::condition_variable turn_;
    std::size_t next_ = 1;

    void Pass() {
        ++next_;
        turn_.notify_all();
    }
};

// A row's turn to take its stem, passed on however the row ends (a row without files, a
// refused one or one that throws), so that the rows after it never wait for it in vain.
class TRowTurn {
  public:
    TRowTurn(TStemTurns& Turns, std::size_t Row) : turns_(Turns), row_(Row) {}
    ~TRowTurn() {
        if (!taken_) {
            turns_.InTurn(row_, [] {});
        }
    }
    TRowTurn(const TRowTurn&) = delete;
    TRowTurn& operator=(const TRowTurn&) = delete;
    template <class F> void Take(F&& Take) {
        taken_ = true;
        turns_.InTurn(row_, Take);
    }

  private:
    TStemTurns& turns_;
    std::size_t row_;
    bool taken_ = false;
};

// Designs row r and writes its files, its stem taken in its turn.
TRowOutcome DesignRow(std::size_t R, TRowContext& C, TStemTurns& Turns) {
    TRowOutcome o;
    TRowTurn turn(Turns, R);
    // The row's own mark names it in the summary even when another of its cells is bad.
    o.Mark = C.Rows.Mark(R);
    try {
        const TBeamFile row = C.Rows.Beam(R);
        if (C.Collected != nullptr) {
            (*C.Collected)[R - 1] = row;
        }
        const TDesignRun run = DesignBeam(row.Input, row.Project, C.Views);
        const TBrenvik& beam = run.Beam;
        if (!run.Ok) {
            o.Status = StatusRefused;
            o.Note = beam.ErrorText;
        } else {
            const TCheck* failing = beam.FirstFailing();
            o.Status = failing ? StatusFailing : StatusDesigned;
            o.Note = failing ? failing->Name : "";
            o.Bars = MainBarsText(beam);
            o.Mass = FormatNum(beam.Detailing.SteelMass, 1);
            o.Largest = LargestUtilisationText(beam);
            if (!C.Outputs.Wanted.empty()) {
                turn.Take([&] { o.Stem = C.Stems.Take(beam.Input.Mark); });
                try {
                    WriteOutputs(run, C.Folder, o.Stem, C.Outputs, C.ListName);
                } catch (const std::exception& e) {
                    o.Status = StatusWriteError;
                    o.Note = e.what();
                    o.Stem.clear(); // none of its files is there
                }
            }
        }
    } catch (const EInputError& e) {
        o.Status = StatusInvalid;
        o.Note = e.what();
    }
    return o;
}

// The cores this process may run on (its affinity, which a container or taskset narrows).
unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

// Rows are designed side by side only when every output is made by the core alone: the
// pictures module and its Qt are asked from one thread.
unsigned Parallel(const TBatchOutputs& Outputs, std::size_t Rows) {
    const bool alone = std::all_of(Outputs.Wanted.begin(), Outputs.Wanted.end(),
                                   [](const TOutput* o) { return o->Concurrent; });
    const unsigned cores = UsableCores();
    return alone ? static_cast<unsigned>(std::min<std::size_t>({cores, MaxRowThreads, Rows})) : 1u;
}

// Designs rows 1 ... of Records on Threads threads (the caller's among them) and calls Done
// for each row in their order as soon as it and every row before it are done: the thread that
// ends a row calls it for every row whose turn has come, so no thread waits only to do that. A
// row's unexpected failure stops the rest and is thrown from here.
template <class F>
void ForEachRow(TRowContext& C, std::vector<TRowOutcome>& Outcomes, unsigned Threads, F&& Done) {
    const std::size_t total = C.Rows.Count;
    TStemTurns turns;
    if (Threads <= 1) {
        for (std::size_t r = 1; r <= total; ++r) {
            Outcomes[r - 1] = DesignRow(r, C, turns);
            Done(r);
        }
        return;
    }
    std::mutex mutex;
    std::vector<char> ready(total, 0);
    std::size_t reported = 0; // rows handed to Done
    std::exception_ptr failure;
    std::atomic<std::size_t> next{1};
    std::atomic<bool> stop{false};
    auto work = [&] {
        for (;;) {
            const std::size_t r = next.fetch_add(1);
            if (r > total || stop.load()) {
                return;
            }
            std::exception_ptr error;
            TRowOutcome o;
            try {
                o = DesignRow(r, C, turns);
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            Outcomes[r - 1] = std::move(o);
            ready[r - 1] = 1;
            try {
                while (!error && !failure && reported < total && ready[reported] != 0) {
                    Done(++reported);
                }
            } catch (...) {
                error = std::current_exception();
            }
            if (error && !failure) {
                failure = error;
                stop.store(true);
            }
        }
    };
    {
        std::vector<std::jthread> threads;
        for (unsigned k = 1; k < Threads; ++k) {
            threads.emplace_back(work);
        }
        work();
    } // joined
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace

namespace {

// Designs the rows and writes their outputs and the summary into OutDir; Source is the file the
// rows come from, which no output may replace. Each row's beam goes to Collected where given.
int RunRows(const TBatchRows& Rows, const std::string& Source, const std::string& OutDir,
            const TBatchOutputs& Outputs, std::ostream& Progress, bool Tty,
            std::vector<std::optional<TBeamFile>>* Collected) {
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
    const std::optional<std::string> listName = folder->NameOf(Source);
    if (listName == SummaryName) {
        Progress << "Datoteka " << Source << " je u mapi izlaza pod imenom sažetka (" << SummaryName
                 << ") i bila bi prepisana; premjestite popis ili odaberite drugu mapu.\n";
        return 2;
    }

    TRowContext context{Rows,
                        Outputs,
                        *folder,
                        listName,
                        TUniqueStems(LongestSuffix(Outputs.All)),
                        ViewsNeeded(Outputs.Wanted),
                        Collected};
    const std::size_t total = Rows.Count;
    std::vector<TRowOutcome> outcomes(total);
    std::string summary = CsvRecord(SummaryHeader);
    bool refused = false;
    bool writeFailed = false;
    // The summary and the progress follow the rows' order, whichever row is done first.
    ForEachRow(context, outcomes, Parallel(Outputs, total), [&](std::size_t r) {
        const TRowOutcome& o = outcomes[r - 1];
        refused = refused || o.Status == StatusRefused || o.Status == StatusInvalid;
        writeFailed = writeFailed || o.Status == StatusWriteError;
        // Cells of the user's text never reach a spreadsheet as formulas.
        summary += CsvRecord({std::to_string(r), SpreadsheetText(o.Mark), o.Status, o.Bars, o.Mass,
                              o.Largest, SpreadsheetText(o.Note), SpreadsheetText(o.Stem)});
        ShowProgress(Progress, Tty, r, total, o.Mark, o.Status);
    });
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

// A mark of its own for each beam of a project made from a list: a mark met again gets
// " (2)", " (3)" ...
void UniqueMarks(std::vector<TBVUlaz>& Beams) {
    std::unordered_set<std::string> taken;
    for (TBVUlaz& in : Beams) {
        in.Mark = FreeMark(in.Mark, taken);
        taken.insert(in.Mark);
    }
}

} // namespace

int RunBatch(const std::string& CsvFile, const std::string& OutDir, const TBeamFile& Base,
             const TBatchOutputs& Outputs, std::ostream& Progress, bool Tty,
             const std::string& ProjectFile) {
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

    TBatchRows rows;
    rows.Count = records.size() - 1;
    rows.Mark = [&](std::size_t R) { return ListRowMark(columns, records[R], Base); };
    rows.Beam = [&](std::size_t R) {
        TBeamFile row = Base;
        ApplyListRow(columns, records[R], row);
        return row;
    };
    std::vector<std::optional<TBeamFile>> collected(ProjectFile.empty() ? 0 : rows.Count);
    const int code = RunRows(rows, CsvFile, OutDir, Outputs, Progress, Tty,
                             ProjectFile.empty() ? nullptr : &collected);
    if (ProjectFile.empty() || code == 1) {
        return code;
    }
    // The rows that could be read, in the list's order; the project's data are the first's.
    TProjectFile project;
    project.Defaults = Base.Input;
    for (const std::optional<TBeamFile>& row : collected) {
        if (row) {
            if (project.Beams.empty()) {
                project.Project = row->Project;
            }
            project.Beams.push_back(row->Input);
        }
    }
    if (project.Beams.empty()) {
        Progress << "Projekt " << ProjectFile << " nije spremljen: nijedan redak nije ispravan.\n";
        return 2;
    }
    UniqueMarks(project.Beams);
    try {
        SaveProjectFile(ProjectFile, project);
    } catch (const std::exception& e) {
        Progress << "Greška: " << e.what() << "\n";
        return 1;
    }
    Progress << "Spremljen projekt: " << ProjectFile << " (" << project.Beams.size()
             << " nosača)\n";
    return code;
}

int RunProject(const TProjectFile& Project, const std::string& ProjectPath,
               const std::function<void(TBeamFile&)>& Override, const std::string& OutDir,
               const TBatchOutputs& Outputs, std::ostream& Progress, bool Tty) {
    TBatchRows rows;
    rows.Count = Project.Beams.size();
    rows.Mark = [&](std::size_t R) { return Project.Beams[R - 1].Mark; };
    rows.Beam = [&](std::size_t R) {
        TBeamFile beam{Project.Beams[R - 1], Project.Project};
        Override(beam);
        if (const std::string domain = InputDomainError(beam.Input); !domain.empty()) {
            throw EInputError(domain);
        }
        return beam;
    };
    return RunRows(rows, ProjectPath, OutDir, Outputs, Progress, Tty, nullptr);
}

} // namespace brenvik
