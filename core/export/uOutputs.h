// Every output of a designed beam in one table: its command-line option, file-dialog filter,
// batch file name and window command, and how it is written. The command line, the batch and
// the window all read the table, so a new output is one new entry.
#pragma once

#include "base/uFileOut.h"
#include "pipeline/uDesignRun.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik {

class TReport;
struct TDesignRun;

// How an output's command-line option takes its target.
enum class TOutputTarget : std::uint8_t {
    File,   // "--dxf FILE": the option names the file
    Stream, // "--report": a switch; the text goes to standard output (in a batch, to a file)
};

// What a single write of an output is asked for.
struct TOutputRequest {
    std::string Name;  // the file's name as given; the IFC header shows it
    int Width = 0;     // pictures: pixels, 0 for the drawing's own width
    bool Bars = false; // JSON: every bar's geometry as well
};

// The text of an output, handed to the sink piece by piece as it is made.
using TOutputProduce =
    std::function<void(const TDesignRun& Run, const TOutputRequest& Request, const TChunkSink&)>;
// Writes an output's file itself, where another layer makes the file (pictures and PDF pages
// through Qt). Throws std::runtime_error with the reason.
using TOutputWrite =
    std::function<void(const TDesignRun& Run, const std::string& Path, const TOutputRequest&)>;
// Refuses a target before anything is designed: throws std::invalid_argument with the reason,
// or std::runtime_error where what would write it is unfit (a module of another build).
using TOutputCheck = std::function<void(const std::string& Path)>;

struct TOutput {
    std::string Id;         // names the entry to the code that binds or finds it
    std::string Option;     // command-line option without "--"; "" for none
    std::string Help;       // what the option writes, for the usage text
    std::string Filter;     // the window's file-dialog filter
    std::string Suffix;     // the file's name after the beam's mark: "_armatura.dxf"
    bool Batch = false;     // a batch writes it for every row, named by Suffix
    std::string Caption;    // the window's command ("&" before its accelerator); "" for none
    bool Button = false;    // the window's input panel has a button for it too
    std::string ButtonText; // the button's own shorter text; "" for the caption
    std::string SavedText;  // the window's status text before the file's name
    TOutputTarget Target = TOutputTarget::File;
    bool BeforeDesign = false; // written also when the design refuses the beam
    bool Machine = false;      // text for programs: nothing else goes to standard output
    TOutputProduce Produce;    // the text; empty where Write makes the file
    TOutputWrite Write;        // the file made elsewhere; empty where Produce gives the text
    TOutputCheck Check;        // a target refused up front; empty to accept every name
    unsigned Needs = dvAll;    // the views of the design it reads (TDesignView)
    // Made by the core alone, so that beams of a batch may be written side by side; what
    // another layer binds (Qt's pictures and pages) is written from one thread.
    bool Concurrent = false;
    // Words the window adds after the file's name in its status text.
    std::function<std::string(const TDesignRun&)> SavedNote;

    // Whether this build can write it.
    bool Writable() const { return static_cast<bool>(Produce) || static_cast<bool>(Write); }
};

using TOutputs = std::vector<TOutput>;

// The outputs in the order a single run writes them. The formatted report's PDF pages, the
// plan's drawing sheet and the drawings' PNG, SVG and PDF pictures need Qt: their entries come
// without a writer, which the window and the command line bind from what they have.
TOutputs StandardOutputs();

// The entry of an id, or nullptr.
const TOutput* FindOutput(const TOutputs& Outputs, std::string_view Id);
TOutput* FindOutput(TOutputs& Outputs, std::string_view Id);

// Writes the output to Path: through Write where the entry has one, else Produce's text
// replacing the file only once it is whole (WriteFileAtomic).
void WriteOutput(const TOutput& Output, const TDesignRun& Run, const std::string& Path,
                 const TOutputRequest& Request);

// The output's text as a producer for the safe writers (TOutputFolder).
TFileProducer OutputProducer(const TOutput& Output, const TDesignRun& Run,
                             const TOutputRequest& Request);

// The views of the design that the outputs read.
unsigned ViewsNeeded(std::span<const TOutput* const> Outputs);

// The extension of the output's files, without the dot: "dxf".
std::string OutputExtension(const TOutput& Output);

// A caption without its accelerator mark: "Izvještaj nosača u PDF…".
std::string PlainCaption(std::string_view Caption);

// The calculation report in its plain-text layout, one line per line.
std::string ReportText(const TReport& Report);

} // namespace brenvik
